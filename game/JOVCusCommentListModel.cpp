/*
 * Maps the keys of one listed comment to its fields through a table built on the first call and
 * then shared; "comment" fills a list of records, so the replies arrive nested in their comment.
 */
#include "game/JOVCusCommentListModel.h"

const RecordFields<JOVCusCommentListModel>& JOVCusCommentListModel::jsonFields()
{
    using R = JOVCusCommentListModel;
    static const RecordFields<R> fields {
        { "comment_count", &R::comment_count },
        { "content", &R::content },
        { "create_time", &R::create_time },
        { "follow_num", &R::follow_num },
        { "follow_status", &R::follow_status },
        { "head_img", &R::head_img },
        { "top_id", &R::top_id },
        { "total_num", &R::total_num },
        { "user_account", &R::user_account },
        { "user_id", &R::user_id },
        { "comment", &R::comment },
    };
    return fields;
}

/*
 * Ties each JSON key of a reply to the member it fills, in one table built on the first call and
 * shared afterwards.
 */
#include "game/CommentModel.h"

const RecordFields<CommentModel>& CommentModel::jsonFields()
{
    using R = CommentModel;
    static const RecordFields<R> fields {
        { "comment_account", &R::comment_account },
        { "comment_id", &R::comment_id },
        { "content", &R::content },
        { "user_account", &R::user_account },
        { "zi_id", &R::zi_id },
        { "top_id", &R::top_id },
        { "comment_level", &R::comment_level },
    };
    return fields;
}

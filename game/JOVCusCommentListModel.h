#pragma once

#include "foundation/store/RecordField.h"
#include "game/CommentModel.h"

#include <vector>

// One top-level comment of a game with the replies shown under it, as "game/get_all_comment" lists
// them. Counts and the time come formatted by the server and are shown as they are.
struct JOVCusCommentListModel {
    // The number of replies.
    Text comment_count {};
    Text content {};
    Text create_time {};
    // The number of likes.
    Text follow_num {};
    // "1" when the user has liked the comment.
    Text follow_status {};
    // The author's avatar address.
    Text head_img {};
    // The comment's id: liked and answered by it.
    Text top_id {};
    // How many comments the author has written in all.
    Text total_num {};
    Text user_account {};
    Text user_id {};
    // The replies, in the order received.
    std::vector<CommentModel> comment {};

    static const RecordFields<JOVCusCommentListModel>& jsonFields();
    friend bool operator==(const JOVCusCommentListModel&, const JOVCusCommentListModel&) = default;
};

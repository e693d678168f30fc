#pragma once

#include "foundation/store/RecordField.h"

// One reply under a game's comment: who wrote it, whom it answers and what it says.
struct CommentModel {
    // The account answered.
    Text comment_account {};
    // The comment or reply answered.
    Text comment_id {};
    Text content {};
    // The writer's account.
    Text user_account {};
    // The reply's own id, by which it is answered.
    Text zi_id {};
    // The top-level comment the reply stands under.
    Text top_id {};
    // "2" with comment_id equal to top_id: an answer to the top-level comment itself.
    Text comment_level {};

    static const RecordFields<CommentModel>& jsonFields();
    friend bool operator==(const CommentModel&, const CommentModel&) = default;
};

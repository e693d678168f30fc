#pragma once

#include "foundation/store/RecordField.h"

// A row of the search screen: a hot-list game, or a matching game, gift pack or article.
struct JOVSearchModel {
    Text game_id {};
    Text game_name {};
    Text gift_id {};
    Text giftbag_name {};
    Text article_id {};
    Text post_title {};
    Text sdk_version {};
    // "0" for a hot-list entry, "1" for a search result; the screen sets it before reading.
    Text is_search {};
    Text relation_game_name {};

    static const RecordFields<JOVSearchModel>& jsonFields();
    friend bool operator==(const JOVSearchModel&, const JOVSearchModel&) = default;
};

#pragma once

#include "foundation/store/RecordField.h"

// One banner of the feed's carousel, or an advert item of its hot and new lists.
struct JOVSlideScrollModel {
    // The picture's address; an advert item goes into its list only when there is one.
    Text data {};
    // AdvertTargetType: what a tap opens.
    Text type {};
    // The web page of type "0".
    Text title {};
    Text url {};
    // The game of type "1".
    Text game_id {};
    // Carried; no screen reads them.
    Text icon {};
    Text target {};

    static const RecordFields<JOVSlideScrollModel>& jsonFields();
    friend bool operator==(const JOVSlideScrollModel&, const JOVSlideScrollModel&) = default;
};

#pragma once

#include "foundation/store/RecordField.h"
#include "home/JOVSlideScrollModel.h"

#include <vector>

// The home index's banners and advert items ("adv").
struct JOVADVDicModel {
    // The carousel's banners, in order.
    std::vector<JOVSlideScrollModel> slide {};
    // An advert item the feed does not show.
    OptionalRecord<JOVSlideScrollModel> activeModel {};
    // The advert rows placed into the hot and the new games.
    OptionalRecord<JOVSlideScrollModel> hotModel {};
    OptionalRecord<JOVSlideScrollModel> newsModel {};

    static const RecordFields<JOVADVDicModel>& jsonFields();
    friend bool operator==(const JOVADVDicModel&, const JOVADVDicModel&) = default;
};

#pragma once

#include "foundation/store/RecordField.h"
#include "mine/JOVMyGameListModel.h"

#include <cstddef>

// One day of the user's collection: the day's text and its games, kept as the reply gave them and
// read as games one at a time when they are shown or chosen.
struct JOVMyCollectGameModel {
    Text date {};
    // The reply's "list" as it came; anything but an array holds no game.
    nlohmann::json listModel {};

    std::size_t gameCount() const;
    // The game at `index`, read afresh from its object; an element that is no object reads as a game
    // of absent fields. Out of range gives such a game too.
    JOVMyGameListModel gameAt(std::size_t index) const;

    static const RecordFields<JOVMyCollectGameModel>& jsonFields();
    friend bool operator==(const JOVMyCollectGameModel&, const JOVMyCollectGameModel&) = default;
};

#pragma once

#include "foundation/store/Text.h"

#include <cstddef>
#include <string>
#include <vector>

// What the user chose in the delete mode of a my-games page: one entry per game, grouped as the page
// groups its games (one group for a list, one per day for the collection). An entry is the game's
// record id while the game is chosen and "" while it is not. A game without a record id can never be
// chosen, so no empty id ever reaches the ids sent. Main thread only.
class MyGameChoices {
public:
    // Nothing chosen: one entry for each game of each group.
    void reset(const std::vector<std::size_t>& groupSizes);
    // Every game chosen, or none; `recordIds` gives the games' ids group by group.
    void fillAll(const std::vector<std::vector<Text>>& recordIds, bool chosen);
    // Chooses or unchooses one game; false, and nothing changed, outside the groups.
    bool choose(std::size_t group, std::size_t item, const Text& recordId, bool chosen);
    // Whether the game there is chosen as the game with that id.
    bool isChosen(std::size_t group, std::size_t item, const Text& recordId) const;
    // No entry left unchosen: what "全选" shows.
    bool noneUnchosen() const;
    // The chosen ids, group by group and in order within a group, with "," between them.
    std::string joinedIds() const;

    // Group by group, each game's entry.
    const std::vector<std::vector<std::string>>& entries() const { return m_entries; }

private:
    std::vector<std::vector<std::string>> m_entries;
};

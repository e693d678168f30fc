#pragma once

#include <cstddef>

namespace platform::ui {
class Label;
}
struct JOVRecGameListsModel;

// The line under a game's name in the feed's cards and rows: the genre, then " | " and the game's
// server with its opening time in orange. A line longer than its limit (UTF-16 units) cuts the
// server name and adds "...", unless that would leave no server name at all, in which case the line
// stays whole and long.
class GameTypeServerLine {
public:
    GameTypeServerLine() = delete;

    static constexpr char serverColor[] = "#FF7E00";

    // Fills the label; its own colour stays on the genre.
    static void show(platform::ui::Label& label, const JOVRecGameListsModel& game, std::size_t limit);
};

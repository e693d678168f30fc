#pragma once

#include "mine/JOVMyGameListModel.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class TableView;
}

class JOVBaseView;
class JOVMyDownloadCell;

// What the two table pages of my games share (cloud games, recently played): a white table without
// separators over the whole page, rows of 200 design pixels or the one empty row as tall as the
// table (unless the page says it may not show it now), and a row tap that opens the game's detail
// page. Main thread only.
class MyGamesTable {
public:
    MyGamesTable() = delete;

    struct Rows {
        // Called once for each row the table makes: to wire its buttons.
        std::function<void(JOVMyDownloadCell&)> wireNewRow;
        // Fills a game's row; the empty row is filled here.
        std::function<void(JOVMyDownloadCell&, const JOVMyGameListModel&, int row)> fillGameRow;
        // Whether a list without games shows the empty row now (none given: always).
        std::function<bool()> mayShowEmpty;
    };

    // The table, added to `page` and pinned to its edges; it lists `games`, which the page owns and
    // which outlives the table.
    static std::shared_ptr<platform::ui::TableView> addTo(JOVBaseView& page, const std::vector<JOVMyGameListModel>& games, Rows rows);
    // Pushes the game's detail page, animated, on the page's navigation controller.
    static void openGameDetail(JOVBaseView& page, const Text& gameId);
};

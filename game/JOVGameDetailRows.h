#pragma once

#include "foundation/store/Text.h"
#include "game/JOVGameDetailArticleModel.h"
#include "game/JOVGameDetailModel.h"
#include "game/JOVGameDetailServerModel.h"
#include "gift/JOVGiftDetailModel.h"
#include "platform/graphics/AttributedString.h"

#include <string>
#include <vector>

namespace platform::ui {
class View;
}
class JOVArticleTableViewCell;
class JOVGameDetailCell;
class JOVGiftTableViewCell;
class JOVServerTableViewCell;

// How a game's detail page fills, sizes and shapes the rows of its four tabs. The cells only hold
// their views; everything a row shows is written here, on every fill, so a reused cell never keeps
// what its last row showed. A tab whose list is empty has one row that shows only its grey line.
//
// Main thread only: sizes follow the device's screen.
class JOVGameDetailRows {
public:
    JOVGameDetailRows() = delete;

    // Heights in points.
    static double articleOrServerRowHeight();
    static double giftRowHeight();
    static double emptyRowHeight(double tableHeight);
    // The introduction row is as tall as the whole introduction, plus a margin; one without text
    // is as tall as its grey line.
    static double introductionRowHeight(const Text& introduction);

    // The introduction with its widened line spacing, as the row shows it.
    static platform::graphics::AttributedString introductionText(const Text& introduction);

    static void fillIntroduction(JOVGameDetailCell& cell, const Text& introduction);
    static void fillArticle(JOVArticleTableViewCell& cell, const std::vector<JOVGameDetailArticleModel>& list, int row);
    static void fillServer(JOVServerTableViewCell& cell, const std::vector<JOVGameDetailServerModel>& list, int row);
    static void fillGift(JOVGiftTableViewCell& cell, const std::vector<JOVGiftDetailModel>& list, int row);

    // Rounds the top corners of an article or server row's card, or its bottom corners, with a mask.
    static void changeLabelStyle(platform::ui::View& card, bool isBottom);

    // The share of codes left as the gift row prints it: "66.66%" for 2 of 3. Six decimals are cut to
    // five characters and printed again with two, so digits beyond the cut are dropped (66.66%,
    // 0.67% for 2 of 300). A pack with no codes at all, or an unreadable count, shows "0.00%".
    static std::string remainingShare(const Text& remain, const Text& novice);
    // The category label's background for a category name; clear for any name outside the table.
    static platform::graphics::Color categoryColor(const Text& categoryName);
    // Whether the logged-in user's VIP level is below the least level the pack asks for.
    static bool isBelowPackVip(const JOVGiftDetailModel& pack);
};

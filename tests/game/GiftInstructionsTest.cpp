/*
 * Shows a gift pack's instructions pop-up on the key window and checks its sections, row heights
 * and closing. A test passes a pack to show(), which builds the pop-up and lays out its table;
 * shown() then reads the table back as a flat list of titles and texts. The fixture keeps the
 * pop-up alive, so it can still be examined after it has left the window.
 */
#include "foundation/ui/DesignUnits.h"
#include "game/JOVGameDetailGiftView.h"
#include "game/JOVGiftDetailTableViewCell.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace platform::ui;
using design::h;
using design::w;

namespace {

// Unix seconds, as text, of noon on a local date.
std::string localNoon(int year, int month, int day)
{
    // std::tm counts years from 1900 and months from 0, so 20 January 2025 is 125, 0, 20. An isdst
    // of -1 lets mktime decide about summer time, and noon keeps the date the same should the hour
    // shift by one.
    std::tm calendar {};
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_mday = day;
    calendar.tm_hour = 12;
    calendar.tm_isdst = -1;
    return std::to_string(static_cast<long long>(std::mktime(&calendar)));
}

// The pop-up on the key window, as the gift row's instructions button leaves it.
class GiftInstructionsTest : public AppTest {
protected:
    GiftInstructionsTest() { ui.boot(std::make_shared<ViewController>()); }

    // The returned reference lasts until the next call, which replaces m_popUp. Close the current
    // pop-up before showing another, or the old one stays on the window.
    JOVGameDetailGiftView& show(const JOVGiftDetailModel& pack)
    {
        m_popUp = JOVGameDetailGiftView::initWithGiftData(pack);
        ui.window().addSubview(m_popUp);
        ui.pump();
        m_popUp->tableView->layoutIfNeeded();
        return *m_popUp;
    }

    // The section titles and row texts, top to bottom, as the list shows them.
    std::vector<std::string> shown()
    {
        std::vector<std::string> texts;
        auto& table = *m_popUp->tableView;
        for (int section = 0; section < table.sectionCount(); ++section) {
            for (const auto& text : ui.visibleTexts(table.headerViewForSection(section)))
                texts.push_back(text);
            // Each section is read as having one row. A missing cell, or one of another class,
            // becomes "(no row)", so the comparison fails with readable text.
            auto* cell = dynamic_cast<JOVGiftDetailTableViewCell*>(table.cellForRowAt({ section, 0 }));
            texts.push_back(cell ? cell->contentLab().attributedText()->text() : "(no row)");
        }
        return texts;
    }

    platform::testing::UiDriver ui { env };
    std::shared_ptr<JOVGameDetailGiftView> m_popUp;
};

} // namespace

TEST_F(GiftInstructionsTest, SectionsShowInTheirOrderOnlyWhenThePackHasThem)
{
    const std::string start = localNoon(2025, 1, 20);
    struct Case {
        const char* name;
        JOVGiftDetailModel pack;
        std::vector<std::string> texts;
    };
    // An end_time of "0" reads as 永久, but the validity section depends on the start: without one
    // it is left out, whatever the end.
    const Case cases[] = {
        { "everything", { .desribe = "进入游戏后兑换", .digest = "元宝×100", .end_time = "0", .start_time = start },
            { "礼包内容", "元宝×100", "使用说明", "进入游戏后兑换", "有效期", "2025年01月20日-永久" } },
        { "instructions only", { .desribe = "进入游戏后兑换", .end_time = "0" }, { "使用说明", "进入游戏后兑换" } },
        { "contents and validity", { .digest = "元宝×100", .end_time = localNoon(2025, 3, 1), .start_time = start },
            { "礼包内容", "元宝×100", "有效期", "2025年01月20日-2025年03月01日" } },
        { "an end without a start shows no validity", { .digest = "元宝×100", .end_time = "0", .start_time = "" },
            { "礼包内容", "元宝×100" } },
        { "nothing", {}, {} },
    };
    for (const auto& [name, pack, texts] : cases) {
        SCOPED_TRACE(name);
        auto& popUp = show(pack);
        EXPECT_EQ(shown(), texts);
        // Heights are kept per section, so the two arrays must stay equally long.
        EXPECT_EQ(popUp.cellHArr().size(), popUp.sectionMutArr().size());
        popUp.clickExitBtn();
    }
}

TEST_F(GiftInstructionsTest, EachRowIsAsTallAsItsTextAndTheNextHeaderStartsBelowIt)
{
    std::string longText;
    for (int line = 0; line < 12; ++line)
        longText += "每日登录游戏即可在活动页面领取奖励，";
    auto& popUp = show({ .desribe = longText, .digest = "元宝×100", .end_time = "0", .start_time = localNoon(2025, 1, 20) });
    auto& table = *popUp.tableView;
    // With all three parts present, section 0 is the contents, 1 the instructions and 2 the
    // validity.
    const double shortRow = table.rectForRow({ 0, 0 }).height();
    const double longRow = table.rectForRow({ 1, 0 }).height();
    EXPECT_GT(longRow, shortRow * 4);
    EXPECT_DOUBLE_EQ(popUp.cellHArr()[1], longRow);

    // The label holds the whole text inside its row, and the next section starts below the row.
    auto* cell = dynamic_cast<JOVGiftDetailTableViewCell*>(table.cellForRowAt({ 1, 0 }));
    ASSERT_NE(cell, nullptr);
    EXPECT_DOUBLE_EQ(cell->contentLab().frame().height() + h(20), longRow);
    EXPECT_DOUBLE_EQ(cell->contentLab().frame().x(), w(80));
    // Leaves only the last 20 points of the long row at the top, which brings the third section's
    // header into view so that the table has a view for it.
    table.setContentOffset({ 0, table.rectForRow({ 1, 0 }).maxY() - 20 });
    table.layoutIfNeeded();
    auto* nextHeader = table.headerViewForSection(2);
    ASSERT_NE(nextHeader, nullptr);
    EXPECT_GE(nextHeader->frame().y(), table.rectForRow({ 1, 0 }).maxY());
}

TEST_F(GiftInstructionsTest, OnlyTheCloseButtonRemovesThePopUp)
{
    auto& popUp = show({ .digest = "元宝×100" });
    EXPECT_EQ(popUp.frame(), (Rect { 0, 0, 375, 812 }));
    EXPECT_NE(ui.findText("礼包详情"), nullptr);
    // The dimmed area above and below the panel takes no tap, and lets none through.
    EXPECT_FALSE(ui.tapAt({ 20, 30 }));
    EXPECT_FALSE(ui.tapAt({ 187, 790 }));
    EXPECT_EQ(popUp.superview(), &ui.window());
    ASSERT_TRUE(ui.tapTextOrName("detalis_windows_btn_close"));
    EXPECT_EQ(m_popUp->superview(), nullptr);
}

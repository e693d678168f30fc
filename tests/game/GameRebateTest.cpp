/*
 * Opens the rebate page of one game with a canned reply and compares the sections, rows, headers
 * and footers it builds. The records are first read on their own, without a page; after that each
 * test sets the reply, pushes the page, lets the reply arrive and reads the table. One idea runs
 * through the cases: an offer that is incomplete or switched off leaves no trace, and when nothing
 * is left, whether from an empty reply or a failed one, the page shows the same single row.
 */
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "game/JOVGameRebateCell.h"
#include "game/JOVGameRebateModel.h"
#include "game/JOVGameRebateVC.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/support/AppTest.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using design::h;
using nlohmann::json;
using platform::testing::FakeReply;

namespace {

// The page pushed for game 1001 over a plain page, its offers answered by the server.
class GameRebateTest : public AppTest {
protected:
    // By the time this body runs the members declared further down exist, so the navigation can be
    // handed to the driver here.
    GameRebateTest() { ui.boot(navigation); }

    std::shared_ptr<JOVGameRebateVC> open(const FakeReply& reply)
    {
        // The route is set before the push because showing the page sends its request. The pump
        // then lets the reply in, and the layout pass builds the cells that the tests fetch by
        // row.
        env.server().route("game/get_game_welfare", reply);
        auto page = std::make_shared<JOVGameRebateVC>();
        page->setGame_id("1001");
        navigation->pushViewController(page, true);
        ui.pump();
        page->tableView->layoutIfNeeded();
        return page;
    }

    static FakeReply offers(json data, int code = 200) { return FakeReply::json({ { "code", code }, { "msg", "成功" }, { "data", std::move(data) } }); }

    // Each section's title and then its rows' texts, as the page shows them.
    static std::vector<std::string> shown(JOVGameRebateVC& page)
    {
        std::vector<std::string> texts;
        auto& table = *page.tableView;
        // The loop follows the page's own section titles, not the table's sections. With no offers
        // the table still has one section for its notice, yet this returns an empty list, which is
        // what the cases without offers expect.
        for (int section = 0; section < static_cast<int>(page.sectionArr().size()); ++section) {
            texts.push_back("[" + page.sectionArr()[static_cast<std::size_t>(section)] + "]");
            for (int row = 0; row < table.rowCount(section); ++row) {
                auto* cell = dynamic_cast<JOVGameRebateCell*>(table.cellForRowAt({ section, row }));
                texts.push_back(cell ? cell->titleLab().text() : "(no cell)");
            }
        }
        return texts;
    }

    std::shared_ptr<JOVBaseViewController> opener = std::make_shared<JOVBaseViewController>();
    // The opener must stay declared above this line, as members are initialised in the order of
    // declaration and the navigation takes it as its root.
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(opener);
    platform::testing::UiDriver ui { env };
};

} // namespace

TEST(GameRebateRecordsTest, OffersReadEveryFieldAndTheIdsFromTheKeyId)
{
    // The sample mixes the shapes a reply can have. Numbers become texts, so 9.5 is read as "9.5";
    // the id is taken from the key id, while the key rebate_id with its "x" is ignored; a list
    // entry that is no record is dropped; and an object in place of a list gives an empty list.
    const auto model = JsonRecord::read<JOVGameRebateModel>(json::parse(R"({
        "rebate_list": [{"id": 7001, "game_name": "剑侠风云", "money": "100/500", "ratio": "3/5", "status": 1, "type": "1", "rebate_id": "x"}],
        "welfare_list": [{"id": "7101", "first_status": "1", "first_discount": 8, "continue_status": "0", "continue_discount": 9.5,
                          "bind_first_status": "1", "relation_game_name": "剑侠风云"}, "not a record"],
        "balance_list": {"first_status": "1"}})"));
    ASSERT_EQ(model.rebate_list.size(), 1u);
    EXPECT_TRUE(model.rebate_list[0] == (JOVRebateListModel { .rebate_id = "7001", .game_name = "剑侠风云", .money = "100/500",
                                             .ratio = "3/5", .status = "1", .type = "1" }));
    ASSERT_EQ(model.welfare_list.size(), 1u);
    EXPECT_EQ(model.welfare_list[0].welfare_id, Text("7101"));
    EXPECT_EQ(model.welfare_list[0].first_discount, Text("8"));
    EXPECT_EQ(model.welfare_list[0].continue_discount, Text("9.5"));
    EXPECT_EQ(model.welfare_list[0].bind_first_status, Text("1"));
    EXPECT_EQ(model.welfare_list[0].relation_game_name, Text("剑侠风云"));
    EXPECT_TRUE(model.balance_list.empty());

    json every = json::object();
    // Each key gets its own name as its value, so all values differ. If a field were read from one
    // key and written to another, or lost, the written object would not equal the one read.
    for (const auto& field : JOVWelfareListModel::jsonFields())
        every[field.key()] = field.key();
    EXPECT_EQ(JsonRecord::write(JsonRecord::read<JOVWelfareListModel>(every)), every);
    EXPECT_EQ(JsonRecord::read<JOVWelfareListModel>(every).welfare_id, Text("id"));
}

TEST_F(GameRebateTest, AsksForTheGamesOffersOnceUnderItsTitle)
{
    auto page = open(offers(json::object()));
    const auto asked = env.server().requestsTo("game/get_game_welfare");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].field("game_id"), "1001");
    EXPECT_EQ(page->bTitleLab->text(), "折扣返利");
    EXPECT_FALSE(page->tableView->bounces());
    EXPECT_EQ(page->tableView->style(), TableViewStyle::grouped);
    EXPECT_DOUBLE_EQ(page->tableView->frame().height(), 812 - 44 - h(130) - 30);
}

TEST_F(GameRebateTest, TheSectionsComeFromTheFirstElementOfEachList)
{
    // The samples differ in the status that decides how they are read. Status "0" is one flat
    // percentage, status "1" pairs thresholds with percentages by position: 100 with 3 and 500
    // with 5. A discount needs the status "1" and a value, so the "0" and "2" of neither give no
    // rows.
    const json flat = { { "status", "0" }, { "ratio", "5" } };
    const json tiers = { { "status", "1" }, { "money", "100/500" }, { "ratio", "3/5" } };
    const json firstOnly = { { "first_status", "1" }, { "first_discount", "8" }, { "continue_status", "0" }, { "continue_discount", "9" } };
    const json both = { { "first_status", "1" }, { "first_discount", "8" }, { "continue_status", "1" }, { "continue_discount", "9.5" } };
    const json neither = { { "first_status", "0" }, { "first_discount", "8" }, { "continue_status", "2" }, { "continue_discount", "9" } };
    struct Case {
        const char* name;
        json data;
        std::vector<std::string> texts;
    };
    // A braced JSON list becomes an object only if all its elements are pairs led by a text, so {
    // flat } is a list with one record. Thresholds and percentages of different number drop the
    // whole rebate section rather than the odd one out. In the case of only the first elements,
    // the welfare list starts with a record that offers nothing, and the good one behind it is not
    // used instead.
    const Case cases[] = {
        { "a flat rebate", { { "rebate_list", { flat } } }, { "[充值返利]", "单次返利5%" } },
        { "two tiers", { { "rebate_list", { tiers } } }, { "[充值返利]", "充值100元及以上，返利3%", "充值500元及以上，返利5%" } },
        { "equal thresholds keep their own percentages",
            { { "rebate_list", { { { "status", "1" }, { "money", "100/100" }, { "ratio", "3/5" } } } } },
            { "[充值返利]", "充值100元及以上，返利3%", "充值100元及以上，返利5%" } },
        { "three thresholds and two percentages",
            { { "rebate_list", { { { "status", "1" }, { "money", "100/500/1000" }, { "ratio", "3/5" } } } },
                { "welfare_list", { firstOnly } } },
            { "[充值折扣]", "首充8折" } },
        { "a flat rebate without its percentage",
            { { "rebate_list", { { { "status", "0" }, { "ratio", "" } } } }, { "balance_list", { both } } },
            { "[绑币折扣]", "首充8折", "续充9.5折" } },
        { "a rebate of another status", { { "rebate_list", { { { "status", "2" }, { "money", "100" }, { "ratio", "3" } } } } }, {} },
        { "balance statuses other than 1", { { "balance_list", { neither } } }, {} },
        { "a discount without its value", { { "welfare_list", { { { "first_status", "1" }, { "first_discount", "" } } } } }, {} },
        { "only the first elements",
            { { "rebate_list", { flat, tiers } }, { "welfare_list", { neither, both } }, { "balance_list", { firstOnly, both } } },
            { "[充值返利]", "单次返利5%", "[绑币折扣]", "首充8折" } },
        { "all three", { { "rebate_list", { tiers } }, { "welfare_list", { both } }, { "balance_list", { firstOnly } } },
            { "[充值返利]", "充值100元及以上，返利3%", "充值500元及以上，返利5%", "[充值折扣]", "首充8折", "续充9.5折", "[绑币折扣]",
                "首充8折" } },
    };
    for (const auto& [name, data, texts] : cases) {
        SCOPED_TRACE(name);
        auto page = open(offers(data));
        EXPECT_EQ(shown(*page), texts);
        // The notice and the rows exclude each other: the text must be found exactly when the
        // expected list is empty. The page is popped after each case, so a notice from one case
        // cannot be found in the next.
        EXPECT_EQ(ui.findText("该游戏暂无福利") != nullptr, texts.empty());
        navigation->popViewController(false);
    }
}

TEST_F(GameRebateTest, AReplyOfAnotherCodeIsReadAlike)
{
    // Code 0 would mean a refusal elsewhere, but here the offers are shown whatever the code is,
    // as long as the data holds them.
    auto page = open(offers({ { "rebate_list", { { { "status", "0" }, { "ratio", "5" } } } } }, 0));
    EXPECT_EQ(shown(*page), (std::vector<std::string> { "[充值返利]", "单次返利5%" }));
}

TEST_F(GameRebateTest, NothingToShowLeavesOneTallRowThatSaysSo)
{
    struct Case {
        const char* name;
        FakeReply reply;
    };
    const Case cases[] = {
        { "empty lists", offers({ { "rebate_list", json::array() }, { "welfare_list", json::array() } }) },
        { "no data", FakeReply::json({ { "code", 200 }, { "msg", "成功" } }) },
        { "data that is a list", offers(json::array({ { { "rebate_list", json::array() } } })) },
        { "data that is a text", offers("none") },
        { "a body that is no object", FakeReply::json(json::array({ 1, 2 })) },
        { "a body that is not JSON", FakeReply::text("<html>") },
        { "no connection", FakeReply::transportFailure() },
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        auto page = open(reply);
        EXPECT_TRUE(page->sectionArr().empty());
        auto& table = *page->tableView;
        // No titles still means one section with one row as tall as the whole table, and without a
        // header. The cell is the same class as an offer's row, so its star has to be hidden when
        // it shows the notice.
        ASSERT_EQ(table.sectionCount(), 1);
        ASSERT_EQ(table.rowCount(0), 1);
        EXPECT_DOUBLE_EQ(table.rectForRow({ 0, 0 }).height(), table.frame().height());
        EXPECT_EQ(table.headerViewForSection(0), nullptr);
        auto* cell = dynamic_cast<JOVGameRebateCell*>(table.cellForRowAt({ 0, 0 }));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(ui.visibleTexts(cell), std::vector<std::string> { "该游戏暂无福利" });
        EXPECT_FALSE(cell->iconImgView().isEffectivelyVisible());
        EXPECT_TRUE(ui.overlays().empty()) << "no toast";
        navigation->popViewController(false);
    }
}

TEST_F(GameRebateTest, SectionsHaveTheirHeadersAndOnlyTheFirstOfTwoItsFooterLine)
{
    // Two sections are enough to tell the last from the others: the line belongs between sections,
    // so the first has a footer and the last has none.
    auto page = open(offers({ { "rebate_list", { { { "status", "0" }, { "ratio", "5" } } } },
        { "welfare_list", { { { "first_status", "1" }, { "first_discount", "8" } } } } }));
    auto& table = *page->tableView;
    ASSERT_EQ(table.sectionCount(), 2);
    const char* subtitles[] = { "单日单笔充值返利，不可累计 (充值后自动发放绑币)", "单笔充值折扣" };
    const char* icons[] = { "ico_back", "ico_discount" };
    for (int section = 0; section < 2; ++section) {
        SCOPED_TRACE(section);
        auto* header = table.headerViewForSection(section);
        ASSERT_NE(header, nullptr);
        EXPECT_DOUBLE_EQ(header->frame().height(), h(180));
        EXPECT_NE(ui.findText(subtitles[section], header), nullptr);
        EXPECT_NE(ui.findImage(icons[section], header), nullptr);
        EXPECT_DOUBLE_EQ(table.rectForRow({ section, 0 }).height(), h(76));
    }
    auto* footer = table.footerViewForSection(0);
    ASSERT_NE(footer, nullptr);
    EXPECT_DOUBLE_EQ(footer->frame().height(), h(20));
    ASSERT_EQ(footer->subviews().size(), 1u);
    EXPECT_EQ(footer->subviews()[0]->backgroundColor(), design::hex("#F2F2F2"));
    // The line's lower edge meets the bottom of the footer, so it sits right above the next
    // section's header.
    EXPECT_DOUBLE_EQ(footer->subviews()[0]->frame().maxY(), h(20));
    EXPECT_EQ(table.footerViewForSection(1), nullptr);
    // The row's star and text.
    auto* cell = dynamic_cast<JOVGameRebateCell*>(table.cellForRowAt({ 0, 0 }));
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(ui.findImage("ico_xing", cell), nullptr);
    EXPECT_FALSE(cell->emptyLab().isEffectivelyVisible());
}

/*
 * Drives the game ranking screen through a fake server and checks what its four lists ask for,
 * show and open. Most tests register replies, boot the screen so that its lists load their first
 * pages, then tap, scroll or reload and pump the UI before reading views or recorded requests.
 * Others fill a podium header or a row cell directly from JSON, with no screen around it. Replies
 * are keyed by path, ranking type and page, so those meant for the first load must be registered
 * before the screen boots.
 */
#include "game/JOVGameDetailVC.h"
#include "home/JOVTabGameRankBaseView.h"
#include "home/JOVTabGameRankListsView.h"
#include "home/JOVTabGameRankViewCell.h"
#include "home/ZHTabGameRankReusableView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"
#include "tests/home/GameListsTestSupport.h"
#include "tests/support/FrameChecks.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::NotificationCenter;
using platform::testing::FakeReply;
using ::testing::ElementsAre;

namespace {

constexpr char rankList[] = "game/rank_list";

// Builds one game whose fields carry its number. The two ids differ in prefix, "r1" against "g1",
// so a test can tell which one opened the detail screen.
nlohmann::json rankEntry(int number, nlohmann::json extra = nlohmann::json::object())
{
    const std::string n = std::to_string(number);
    nlohmann::json game = { { "id", "r" + n }, { "game_id", "g" + n }, { "relation_game_name", "游戏" + n }, { "game_type_name", "角色扮演" },
        { "sdk_version", "2" }, { "down_status", "1" }, { "dow_num", "1200" }, { "game_size", "1.2G" }, { "features", "特色" + n } };
    // Keys in extra replace the defaults and the rest stay: rankEntry(2, sdk_version "3") is still
    // "r2" with down_status "1".
    game.update(extra);
    return game;
}

nlohmann::json rankPage(int count)
{
    // Starting from an explicit array makes a count of 0 serialize as an empty list; a default
    // json value would be null.
    auto page = nlohmann::json::array();
    for (int number = 1; number <= count; ++number)
        page.push_back(rankEntry(number));
    return page;
}

class RankingPageTest : public GameListsTest {
protected:
    // Booting already triggers the first load of all four lists, so a test that needs particular
    // first pages calls answer before this.
    JOVTabGameRankBaseView& page() { return boot<JOVTabGameRankBaseView>("排行"); }
    JOVTabGameRankListsView& list(JOVTabGameRankBaseView& ranks, std::size_t index)
    {
        // The cast is to a reference, so a view of another type throws std::bad_cast instead of
        // handing back null.
        return dynamic_cast<JOVTabGameRankListsView&>(*ranks.viewMutArr()[index]);
    }
    // Returns null when the list shows no header, which is what the empty ranking case relies on.
    ZHTabGameRankReusableView* podium(JOVTabGameRankListsView& ranking)
    {
        return dynamic_cast<ZHTabGameRankReusableView*>(ranking.collectionView()->supplementaryViewAt(SupplementaryKind::header, 0));
    }
    std::vector<bool> shownPlaces(const ZHTabGameRankReusableView& header)
    {
        // The order is by place, not by position on screen: second place stands to the left of
        // first.
        return { !header.place(0).baseView->isHidden(), !header.place(1).baseView->isHidden(), !header.place(2).baseView->isHidden() };
    }
    // Reads the id of the opened game and then returns to the ranking, so each call also resets
    // navigation for the next tap. An empty string means the top screen is not a game detail.
    std::string openedGame()
    {
        auto* detail = dynamic_cast<JOVGameDetailVC*>(ui.topScreen());
        // The id is copied before the pop, since the detail screen may be destroyed once it leaves
        // the stack.
        std::string id = detail ? detail->game_id() : "";
        game->navigationController()->popToRootViewController(false);
        ui.pump();
        return id;
    }
};

} // namespace

TEST_F(RankingPageTest, FourListsAskForTheirFirstPagesAndTheFourthTitleFollowsTheMode)
{
    auto& ranks = page();
    EXPECT_THAT(sent(rankList, "type"), ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(sent(rankList, "page"), ElementsAre("1", "1", "1", "1"));
    EXPECT_THAT(sent(rankList, "limit"), ElementsAre("10", "10", "10", "10"));
    EXPECT_EQ(ranks.lastBtn()->visibleText(), "下载榜");
    // 6 / 3 is integer division giving 2, scaled from a 360 wide layout to 375: a gap of about
    // 2.083 between the first two titles.
    EXPECT_NEAR(ranks.titleButtons()[1]->frame().x(), ranks.titleButtons()[0]->frame().maxX() + (6 / 3) * 375.0 / 360, 1e-9);

    ASSERT_TRUE(ui.tapText("新游榜"));
    EXPECT_EQ(ranks.selectBtn(), ranks.titleButtons()[1].get());
    // The second list sits one screen width along: 1 * 375.
    EXPECT_DOUBLE_EQ(ranks.scrollView()->contentOffset().x, 375);

    // Dropping the boot requests lets the count below cover the reloads alone.
    env.server().clearRequests();
    struct Case {
        const char* mode;
        const char* title;
    };
    // Any other mode leaves the title as it was.
    for (const auto& [mode, title] : { Case { "2", "在玩榜" }, Case { "3", "在玩榜" }, Case { "1", "下载榜" } }) {
        JOVLoginInfoTools::saveAPPBaseModelStatus(mode);
        NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
        ui.pump();
        EXPECT_EQ(ranks.lastBtn()->visibleText(), title) << mode;
    }
    // Each of the three notifications makes all four lists reload from page 1, so 3 * 4 = 12
    // requests.
    EXPECT_EQ(sent(rankList, "page"), std::vector<std::string>(12, "1"));
    // A mode change renames and reloads but must not move the user off the chosen tab.
    EXPECT_EQ(ranks.selectBtn(), ranks.titleButtons()[1].get());
}

TEST_F(RankingPageTest, TheFourthTitleAtCreationComesFromTheServersSwitch)
{
    struct Case {
        const char* switchModel;
        const char* mode;
        const char* title;
    };
    // Mode "2" appears with different switch values, which shows that the saved mode alone does
    // not decide the title of a new view.
    for (const auto& [switchModel, mode, title] :
        { Case { "2", "2", "在玩榜" }, Case { "3", "2", "下载榜" }, Case { "1", "1", "下载榜" }, Case { "", "2", "下载榜" } }) {
        JOVLoginInfoTools::savekGameGetModel({ { "model", switchModel } });
        JOVLoginInfoTools::saveAPPBaseModelStatus(mode);
        // Both settings have to be saved before this call, because the title is checked straight
        // after construction with no notification posted.
        const auto ranks = View::make<JOVTabGameRankBaseView>(Rect { 0, 0, 375, 600 });
        EXPECT_EQ(ranks->lastBtn()->visibleText(), title) << switchModel;
    }
}

TEST_F(RankingPageTest, ThePodiumTakesThreeGamesAndRowsTheRestFromNumberFour)
{
    struct Case {
        int games;
        std::vector<bool> places;
        int rows;
    };
    // The first three games fill the podium and the rest become rows, so 4 games give 4 - 3 = 1
    // row. The empty reply comes last, after a filled list, to prove that the old rows and header
    // go away.
    const Case cases[] = {
        { 1, { true, false, false }, 0 },
        { 2, { true, true, false }, 0 },
        { 3, { true, true, true }, 0 },
        { 4, { true, true, true }, 1 },
        { 0, {}, 0 },
    };
    auto& ranks = page();
    auto& hot = list(ranks, 0);
    for (const auto& [games, places, rows] : cases) {
        SCOPED_TRACE(games);
        answer(rankList, "1", "1", rankPage(games));
        hot.reloadFirstPage();
        ui.pump();
        if (games == 0) {
            EXPECT_FALSE(hot.emptyLab()->isHidden());
            EXPECT_EQ(hot.emptyLab()->text(), "暂无排行");
            // The collection view stays visible beneath the empty label, so the list can still be
            // pulled down.
            EXPECT_FALSE(hot.collectionView()->isHidden());
            EXPECT_EQ(hot.collectionView()->itemCount(0), 0);
            EXPECT_EQ(podium(hot), nullptr);
            continue;
        }
        EXPECT_EQ(hot.collectionView()->itemCount(0), rows);
        ASSERT_NE(podium(hot), nullptr);
        EXPECT_EQ(shownPlaces(*podium(hot)), places);
        EXPECT_EQ(podium(hot)->place(0).game_nameLab->text(), "游戏1");
    }
    answer(rankList, "1", "1", rankPage(4));
    hot.reloadFirstPage();
    ui.pump();
    // Item 0 is the fourth game, as the podium holds the first three; its number is therefore the
    // item index plus 4.
    auto& first = dynamic_cast<JOVTabGameRankViewCell&>(*hot.collectionView()->cellForItemAt({ 0, 0 }));
    EXPECT_EQ(first.numLab().text(), "NO.4");
    EXPECT_EQ(first.game_nameLab().text(), "游戏4");
    EXPECT_THAT(frame_checks::pastTheSideEdges(ui.window(), ui.window().bounds().width()), ::testing::IsEmpty());
    EXPECT_TRUE(ui.overlays().empty());
}

TEST_F(RankingPageTest, EveryTapOpensTheGameByTheRankingsId)
{
    answer(rankList, "1", "1", rankPage(5));
    auto& ranks = page();
    auto& hot = list(ranks, 0);
    auto* header = podium(hot);
    ASSERT_NE(header, nullptr);
    // The middle column is place 1, the left place 2, the right place 3.
    EXPECT_LT(header->place(1).baseView->frameInWindow().x(), header->place(0).baseView->frameInWindow().x());
    EXPECT_GT(header->place(2).baseView->frameInWindow().x(), header->place(0).baseView->frameInWindow().x());
    ASSERT_TRUE(ui.tap(*header->place(0).detailBtn));
    EXPECT_EQ(openedGame(), "r1");
    ASSERT_TRUE(ui.tap(*header->place(1).detailBtn));
    EXPECT_EQ(openedGame(), "r2");
    ASSERT_TRUE(ui.tap(*header->place(2).detailBtn));
    EXPECT_EQ(openedGame(), "r3");
    // Item 1 is the second row, at index 3 + 1 = 4 of the whole list, hence "r5".
    ASSERT_TRUE(ui.tap(*hot.collectionView()->cellForItemAt({ 0, 1 })));
    EXPECT_EQ(openedGame(), "r5");

    // An index outside the list opens nothing.
    for (const int index : { -1, 5, 42 }) {
        hot.clickToGameDetailWithIndex(index);
        ui.pump();
        EXPECT_EQ(topScreen(), "JOVTabGameVC") << index;
    }
}

TEST_F(RankingPageTest, PodiumMarksFollowKindAndPackageAfterReuse)
{
    ZHTabGameRankReusableView header;
    const auto blue = JOVToolClass::getColorWithHexString("#2089FE", 1);
    const auto grey = JOVToolClass::getColorWithHexString("#999999", 1);
    const auto read = [](const nlohmann::json& games) { return JsonRecord::readList<JOVRecGameListsModel>(games); };
    // Starts at -1 so that a callback reporting index 0 could not be mistaken for no callback.
    int taps = -1;
    header.setBlock([&](int index) { taps = index; });

    // Covers three buttons at once: no package (grey and disabled), kind "3" (a play title) and an
    // unknown kind (a blank title).
    header.setTabGameRankReusableViewWithArr(read({ rankEntry(1, { { "down_status", "0" } }), rankEntry(2, { { "sdk_version", "3" } }),
        rankEntry(3, { { "sdk_version", "9" } }) }));
    EXPECT_EQ(header.place(0).downloadBtn->visibleText(), "下载游戏");
    EXPECT_EQ(header.place(0).downloadBtn->titleColor(ControlState::normal), grey);
    EXPECT_EQ(header.place(0).downloadBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#E2E2E2", 1));
    EXPECT_EQ(header.place(1).downloadBtn->visibleText(), "去玩");
    EXPECT_EQ(header.place(1).downloadBtn->titleColor(ControlState::normal), blue);
    EXPECT_EQ(header.place(2).downloadBtn->visibleText(), "");
    EXPECT_FALSE(header.place(0).downloadBtn->isEnabled());

    // Reused: the grey mark of the game without a package goes for a game that has one.
    header.setTabGameRankReusableViewWithArr(read({ rankEntry(4), rankEntry(5, { { "down_status", "0" } }) }));
    EXPECT_EQ(header.place(0).downloadBtn->titleColor(ControlState::normal), blue);
    EXPECT_EQ(header.place(0).downloadBtn->backgroundColor(), platform::graphics::Color::clear());
    EXPECT_EQ(header.place(0).downloadBtn->layer().borderColor, blue);
    EXPECT_EQ(header.place(1).downloadBtn->titleColor(ControlState::normal), grey);
    // Two games after three: the column left over from the previous fill has to be hidden.
    EXPECT_TRUE(header.place(2).baseView->isHidden());

    // The index comes from the button passed in, so even the detail button of place 1 reports 1.
    header.clickDownloadBtn(*header.place(1).detailBtn);
    EXPECT_EQ(taps, 1);
}

TEST_F(RankingPageTest, TheRowsTypeLineJoinsItsPartsByKind)
{
    struct Case {
        const char* name;
        nlohmann::json fields;
        std::string line;
    };
    // A part that is empty or null drops out together with its separator, so a game without a
    // count reads "角色扮演 | 1.2G" with no doubled bar.
    const Case cases[] = {
        { "native", { { "sdk_version", "2" } }, "角色扮演 | 1200人下载 | 1.2G" },
        { "H5 never shows its size", { { "sdk_version", "3" } }, "角色扮演 | 1200人在玩" },
        { "another kind has no count", { { "sdk_version", "5" } }, "角色扮演" },
        { "no type name", { { "game_type_name", "" } }, "1200人下载 | 1.2G" },
        { "no count", { { "dow_num", nullptr } }, "角色扮演 | 1.2G" },
        { "nothing", { { "game_type_name", "" }, { "dow_num", "" }, { "game_size", "" } }, "" },
    };
    // One cell serves every case, so text left from an earlier game would show up as a wrong line.
    JOVTabGameRankViewCell cell;
    for (const auto& [name, fields, line] : cases) {
        SCOPED_TRACE(name);
        cell.setTabGameRankViewCellWithModel(JsonRecord::read<JOVRecGameListsModel>(rankEntry(1, fields)), 7);
        // Attributed text must be set even when the line is empty, otherwise a reused cell could
        // keep its former line.
        ASSERT_TRUE(cell.typeLab().attributedText().has_value());
        EXPECT_EQ(cell.typeLab().attributedText()->text(), line);
        EXPECT_EQ(cell.numLab().text(), "NO.7");
    }
    // Only the count is blue.
    cell.setTabGameRankViewCellWithModel(JsonRecord::read<JOVRecGameListsModel>(rankEntry(1, { { "sdk_version", "3" } })), 4);
    const auto& line = *cell.typeLab().attributedText();
    const auto blue = JOVToolClass::getColorWithHexString("#2089FE", 1);
    EXPECT_FALSE(line.attributesAt(0).color.has_value());
    // Offsets count characters: the type name takes 0 to 3, the separator 4 to 6, the digits
    // "1200" 7 to 10, and the unit starts at 11.
    EXPECT_EQ(line.attributesAt(7).color, blue);
    EXPECT_EQ(line.attributesAt(10).color, blue);
    EXPECT_FALSE(line.attributesAt(11).color.has_value());
}

TEST_F(RankingPageTest, ARankingPagesOnPullUpAndKeepsItsGamesOnAnEmptyPage)
{
    answer(rankList, "2", "1", rankPage(10));
    answer(rankList, "2", "2", nlohmann::json::array({ rankEntry(11) }));
    auto& ranks = page();
    ASSERT_TRUE(ui.tapText("新游榜"));
    auto& fresh = list(ranks, 1);
    fresh.loadMore();
    ui.pump();
    // Only pages 1 and 2 are given games, so this second pull-up adds nothing and the total stays
    // at 10 + 1 = 11.
    fresh.loadMore();
    ui.pump();
    EXPECT_EQ(fresh.itemsMutListArr().size(), 11u);
    EXPECT_EQ(fresh.page(), 3);
    ASSERT_TRUE(ui.screenshotNamed("rankings"));
}

// A reply is a page only when it says so: a code 500 with games in "data" is a failure, which leaves
// the page number where it was, so the next pull-up asks for that page again.
TEST_F(RankingPageTest, AFailedPageTwoIsAskedAgainWhateverItsDataOnEveryRanking)
{
    for (const char* type : { "1", "2", "3", "4" }) {
        answer(rankList, type, "1", rankPage(10));
        // The failure carries a game on purpose: a list that ignored the code would grow to 11
        // instead of staying at 10.
        answerWith(rankList, type, "2", FakeReply::json({ { "code", 500 }, { "msg", "繁忙" }, { "data", nlohmann::json::array({ rankEntry(11) }) } }));
    }
    auto& ranks = page();
    for (std::size_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        auto& ranking = list(ranks, index);
        const std::string type = std::to_string(index + 1);
        ranking.loadMore();
        ui.pump();
        EXPECT_EQ(ranking.itemsMutListArr().size(), 10u);
        // Replaces the failing reply, so the retry can succeed.
        answer(rankList, type, "2", nlohmann::json::array({ rankEntry(11) }));
        env.server().clearRequests();
        ranking.loadMore();
        ui.pump();
        // Asking for "3" here would mean the failed load had advanced the page number and game 11
        // would be skipped.
        EXPECT_THAT(sent(rankList, "page"), ElementsAre("2"));
        EXPECT_EQ(ranking.itemsMutListArr().size(), 11u);
    }
}

// A failed first load (the network dropped once at launch) leaves "暂无排行" over a list that a
// pull-down loads again.
TEST_F(RankingPageTest, ARankingCanBePulledDownAfterAFailedFirstLoad)
{
    // Registered before the boot, because that is when the first load runs.
    answerWith(rankList, "1", "1", platform::testing::FakeReply::transportFailure());
    auto& ranks = page();
    auto& hot = list(ranks, 0);
    ASSERT_FALSE(hot.emptyLab()->isHidden());
    ASSERT_NE(ui.findText("暂无排行"), nullptr) << ui.outline();

    answer(rankList, "1", "1", rankPage(5));
    // A negative offset drags the list below its top edge; twice the refresh control's height
    // takes it well past the control.
    ASSERT_TRUE(ui.scrollTo(*hot.collectionView(), { 0, -2 * RefreshControl::defaultHeight }));
    ui.pump();
    EXPECT_TRUE(hot.emptyLab()->isHidden());
    // Five games less the three on the podium leave two rows, the first of them game 4.
    EXPECT_EQ(hot.collectionView()->itemCount(0), 2);
    EXPECT_NE(ui.findText("游戏4"), nullptr) << ui.outline();
}

/*
 * Checks the open-server page, from its title strip and pager to its three lists and their rows.
 * The lists stand at index 0 for today, 1 for upcoming and 2 for opened, and ask the server with
 * type "1", "3" and "2" in that order. They send their first request while being built, so a test
 * sets its answers, then opens the page, and afterwards drives taps, pulls and notices. Replies
 * take effect once the UI is pumped; where their order matters, the test holds them and delivers
 * them by index. Login, mode and device profile are shared state that the page reads, so these are
 * set before the step that depends on them.
 */
#include "account/JOVLoginVC.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "game/JOVGameDetailVC.h"
#include "home/JOVTabGameServer1Cell.h"
#include "home/JOVTabGameServer1ListView.h"
#include "tests/support/FrameChecks.h"
#include "home/JOVTabGameServer2ListView.h"
#include "home/JOVTabGameServerBaseView.h"
#include "home/JOVTabGameServerCell.h"
#include "home/ZHTabGameServerReusableView.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"
#include "tests/home/GameListsTestSupport.h"
#include "tests/support/DoubleTap.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::NotificationCenter;
using platform::testing::FakeReply;
using ::testing::ElementsAre;

namespace {

constexpr char serverList[] = "game/server_list";

// Builds one server as the API sends it, with ids derived from `id`: "4" gives game "g4" and name
// "双线4服". The game_name reads "not shown", so that a row using the wrong field gives itself away.
nlohmann::json serverEntry(const std::string& id, const std::string& name, nlohmann::json extra = nlohmann::json::object())
{
    nlohmann::json server = { { "server_id", id }, { "game_id", "g" + id }, { "game_name", "不显示" }, { "relation_game_name", name },
        { "game_type_name", "角色扮演" }, { "server_name", "双线" + id + "服" }, { "start_time", "12-13 10:00" },
        { "down_status", "1" }, { "notice_status", "0" }, { "tag_name", { "仙侠" } } };
    // Keys in `extra` replace the defaults, and a null stays in the entry as null instead of
    // removing the key. That is how a test sends a null name.
    server.update(extra);
    return server;
}

// The ids run from `first` for `count` entries, so serverPage(11, 3) holds 11, 12 and 13.
nlohmann::json serverPage(int first, int count)
{
    // Starts as an array explicitly, so a count of 0 gives an empty list and not null.
    auto page = nlohmann::json::array();
    for (int id = first; id < first + count; ++id)
        page.push_back(serverEntry(std::to_string(id), "游戏" + std::to_string(id)));
    return page;
}

class OpenServerPageTest : public GameListsTest {
protected:
    // Launches the game tab anew and returns its open-server page. Set the answers first: the
    // lists have already asked when this returns.
    JOVTabGameServerBaseView& page() { return boot<JOVTabGameServerBaseView>("开服"); }

    // Index 0 has a list class of its own, grouped by time and without pages.
    JOVTabGameServer1ListView& today(JOVTabGameServerBaseView& servers)
    {
        return dynamic_cast<JOVTabGameServer1ListView&>(*servers.viewMutArr()[0]);
    }
    // Takes 1 for upcoming or 2 for opened. Index 0 holds the other list class and is reached
    // through today().
    JOVTabGameServer2ListView& list(JOVTabGameServerBaseView& servers, std::size_t index)
    {
        return dynamic_cast<JOVTabGameServer2ListView&>(*servers.viewMutArr()[index]);
    }
    // Gives the cell that shows an item now, so fetch it again after a reload. ASSERT_NE cannot be
    // used in a function that returns a value; EXPECT_NE reports a missing row, and callers must
    // name an item that is on screen.
    JOVTabGameServer1Cell& row(JOVTabGameServer2ListView& servers, int item)
    {
        auto* cell = servers.collectionView()->cellForItemAt({ 0, item });
        EXPECT_NE(cell, nullptr) << "no row " << item;
        return dynamic_cast<JOVTabGameServer1Cell&>(*cell);
    }
    // Reads the records and not the cells, so rows scrolled out of view are included.
    std::vector<std::string> names(const JOVTabGameServer2ListView& servers)
    {
        std::vector<std::string> shown;
        for (const auto& server : servers.dataListArr())
            shown.push_back(server.relation_game_name.str());
        return shown;
    }
    // at() throws for an index without a title, which ends the test with an error at once.
    Button& title(JOVTabGameServerBaseView& servers, int index) { return *servers.titleButtons().at(static_cast<std::size_t>(index)); }

    // Read on each call, as tests replace the device profile while they run.
    double screenWidth() { return platform::core::Device::current().profile().screenWidth; }
};

} // namespace

TEST_F(OpenServerPageTest, TheStripSelectsTitlesAndJumpsPagesAndTheNoticesKeepOrResetIt)
{
    auto& servers = page();
    // The three lists ask for their servers as soon as the page is built.
    EXPECT_THAT(sent(serverList, "type"), ElementsAre("1", "3", "2"));
    // Today's list is not paged, so its page reads as empty; the two paged lists begin at 1.
    EXPECT_THAT(sent(serverList, "page"), ElementsAre("", "1", "1"));
    EXPECT_EQ(servers.selectBtn(), &title(servers, 0));
    // The selected title has a font family of its own, and the check after the next tap shows that
    // the title left behind returns to the system family.
    EXPECT_EQ(title(servers, 0).titleFont().family, "Liberation Sans");

    // The selected title again changes nothing.
    ASSERT_TRUE(ui.tapText("今日开服"));
    EXPECT_EQ(servers.scrollView()->contentOffset().x, 0);

    // Goes from index 0 straight to 2, so the pager must land two widths along and the marks of
    // both titles must change.
    ASSERT_TRUE(ui.tapText("已开服"));
    EXPECT_EQ(servers.selectBtn(), &title(servers, 2));
    EXPECT_DOUBLE_EQ(servers.scrollView()->contentOffset().x, 2 * screenWidth());
    EXPECT_EQ(title(servers, 2).titleColor(ControlState::normal), JOVToolClass::getColorWithHexString("#2089FE", 1));
    EXPECT_EQ(title(servers, 0).titleColor(ControlState::normal), JOVToolClass::getColorWithHexString("#999999", 1));
    EXPECT_EQ(title(servers, 0).titleFont().family, platform::graphics::Font::systemFamily);
    EXPECT_EQ(servers.lineMutArr()[2]->backgroundColor(), JOVToolClass::getColorWithHexString("#2089FE", 1));
    EXPECT_EQ(servers.lineMutArr()[0]->backgroundColor(), platform::graphics::Color::clear());

    // A mode change reloads every list from its start and keeps the title.
    env.server().clearRequests();
    // The mode is stored before the notice is posted, since the lists read it from the store when
    // they ask again. Posted the other way round, the requests would not carry model "2".
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    ui.pump();
    EXPECT_THAT(sent(serverList, "type"), ElementsAre("1", "3", "2"));
    EXPECT_THAT(sent(serverList, "model"), ElementsAre("2", "2", "2"));
    EXPECT_EQ(servers.selectBtn(), &title(servers, 2));

    // Unlike the mode change, this notice takes the strip and the pager back to the first title.
    NotificationCenter::current().post(JOVTabGameServerBaseView::selectedIndexNotice);
    ui.pump();
    EXPECT_EQ(servers.selectBtn(), &title(servers, 0));
    EXPECT_EQ(servers.scrollView()->contentOffset().x, 0);
}

// Fixes the lowest system version at which the pager can be swiped, then swipes once to see that
// the page where it rests selects its title.
TEST_F(OpenServerPageTest, ThePagerSwipesFromItsVersionAndTheRestingPageSelectsItsTitle)
{
    struct Case {
        const char* version;
        bool swipes;
    };
    // Parts are compared as numbers: 12.4.10 is above 12.4.7 although "10" sorts before "7" as
    // text. A missing part counts as lower, so 12.4 does not swipe.
    for (const auto& [version, swipes] : { Case { "12.4.7", true }, Case { "12.4.10", true }, Case { "16.0", true },
             Case { "12.4", false }, Case { "12.4.6", false }, Case { "9.3.5", false } }) {
        SCOPED_TRACE(version);
        auto profile = platform::core::Device::current().profile();
        profile.systemVersion = version;
        platform::core::Device::current().setProfile(profile);
        // A new view for each version, because the choice belongs to the building of the page.
        const auto servers = View::make<JOVTabGameServerBaseView>(Rect { 0, 0, 375, 600 });
        EXPECT_EQ(servers->scrollView()->isScrollEnabled(), swipes);
    }

    auto profile = platform::core::Device::current().profile();
    // The last case above left a version without swiping, so a swiping one has to be set before
    // the page is built.
    profile.systemVersion = "16.0";
    platform::core::Device::current().setProfile(profile);
    auto& servers = page();
    ASSERT_TRUE(ui.drag(*servers.scrollView(), -screenWidth(), 0));
    EXPECT_EQ(servers.selectBtn(), &title(servers, 1));
    EXPECT_EQ(servers.lineMutArr()[1]->backgroundColor(), JOVToolClass::getColorWithHexString("#2089FE", 1));
}

// Sends six entries of which three are usable groups. A group needs a text time and an array as
// its list; an empty array is still a group and keeps its heading.
TEST_F(OpenServerPageTest, TodaySkipsMalformedGroupsKeepsEmptyOnesAndOpensAGame)
{
    answer(serverList, "1", "", {
        { { "time", "08:00" }, { "list", { serverEntry("1", "剑侠风云", { { "relation_game_name", nullptr } }) } } },
        { { "time", 1000 }, { "list", { serverEntry("2", "数字时间") } } },
        { { "time", "09:00" }, { "list", "不是列表" } },
        "不是分组",
        { { "time", "10:00" }, { "list", nlohmann::json::array() } },
        { { "time", "14:00" }, { "list", { serverEntry("3", "三国霸业"), serverEntry("4", "仙灵奇缘"), 7, serverEntry("5", "星际远征") } } },
    });
    auto& servers = page();
    auto& list = today(servers);
    // The group with the numeric time, the one whose list is text and the bare string are left
    // out. Times and items must drop the same entries, or headings would stand over the wrong
    // servers.
    EXPECT_THAT(list.timeMutListArr(), ElementsAre("08:00", "10:00", "14:00"));
    ASSERT_EQ(list.itemsMutListArr().size(), 3u);
    // The 7 inside the 14:00 list is skipped and its neighbours are kept, which gives three
    // servers there.
    EXPECT_THAT(std::vector<std::size_t>({ list.itemsMutListArr()[0].size(), list.itemsMutListArr()[1].size(), list.itemsMutListArr()[2].size() }),
        ElementsAre(1u, 0u, 3u));
    EXPECT_TRUE(list.emptyLab()->isHidden());
    EXPECT_NE(ui.findText("10:00"), nullptr);

    // Two tiles a row: the third server of a group starts a row of its own.
    auto& grid = *list.collectionView();
    // Section 2 is the 14:00 group: items 0 and 1 share a row, and item 2 lies below them.
    EXPECT_DOUBLE_EQ(grid.rectForItem({ 2, 0 }).y(), grid.rectForItem({ 2, 1 }).y());
    EXPECT_GT(grid.rectForItem({ 2, 2 }).y(), grid.rectForItem({ 2, 0 }).y());
    EXPECT_LT(grid.rectForItem({ 2, 0 }).maxX(), grid.rectForItem({ 2, 1 }).x());
    // Every row keeps the grid's two columns: a lone tile, a group's only row and a row that ends a
    // group alike.
    struct Column {
        IndexPath tile;
        IndexPath sameColumnAs;
    };
    // Compares left edges: a lone tile must start where the first tile of a full row does, and not
    // be centred or stretched.
    for (const auto& [tile, sameColumnAs] : { Column { { 0, 0 }, { 2, 0 } }, Column { { 2, 2 }, { 2, 0 } } })
        EXPECT_DOUBLE_EQ(grid.rectForItem(tile).x(), grid.rectForItem(sameColumnAs).x()) << tile.section << "," << tile.item();
    EXPECT_THAT(frame_checks::pastTheSideEdges(ui.window(), ui.window().bounds().width()), ::testing::IsEmpty());

    // The name is the related game's, never the game's own.
    auto& tile = dynamic_cast<JOVTabGameServerCell&>(*grid.cellForItemAt({ 0, 0 }));
    // This server was sent with a null related name, so an empty label proves that the tile does
    // not fall back to game_name.
    EXPECT_EQ(tile.game_nameLab().text(), "");
    EXPECT_EQ(tile.server_nameLab().text(), "双线1服");

    // Counting starts after the malformed entry is dropped: section 2 holds servers 3, 4 and 5, so
    // item 1 opens g4.
    ASSERT_TRUE(ui.tap(*grid.cellForItemAt({ 2, 1 })));
    ASSERT_EQ(topScreen(), "JOVGameDetailVC");
    EXPECT_EQ(dynamic_cast<JOVGameDetailVC*>(ui.topScreen())->game_id(), "g4");
}

// Puts an empty list, missing data, malformed data, a refusal and a lost connection through the
// same checks: whichever it was, the user sees the same text over a list that can still be pulled.
TEST_F(OpenServerPageTest, TodayShowsItsEmptyTextForNothingMissingOrFailed)
{
    const FakeReply cases[] = {
        FakeReply::json(listReply(nlohmann::json::array())),
        FakeReply::json({ { "code", 200 }, { "msg", "成功" } }),
        FakeReply::json(listReply({ { "time", "08:00" } })),
        FakeReply::json({ { "code", 0 }, { "msg", "服务器繁忙" } }),
        FakeReply::transportFailure(),
    };
    for (const auto& reply : cases) {
        SCOPED_TRACE(reply.body);
        answerWith(serverList, "1", "", reply);
        // Built alone and after the answer is set, as the list asks while it is made. A fresh one
        // for each case carries no rows over.
        auto list = View::make<JOVTabGameServer1ListView>(Rect { 0, 0, 375, 600 });
        ui.pump();
        EXPECT_FALSE(list->emptyLab()->isHidden());
        EXPECT_EQ(list->emptyLab()->text(), "暂无区服");
        // The list stays under the text, to be pulled down again.
        EXPECT_FALSE(list->collectionView()->isHidden());
        EXPECT_EQ(list->collectionView()->sectionCount(), 0);
    }
    // And no message covers the page.
    EXPECT_TRUE(ui.overlays().empty());
}

// Two requests are under way and their replies arrive in the wrong order. The older one, coming
// last, must not replace the newer list.
TEST_F(OpenServerPageTest, TodayAppliesOnlyTheReplyToItsNewestRequest)
{
    env.server().setHoldsReplies(true);
    answer(serverList, "1", "", { { { "time", "旧的" }, { "list", nlohmann::json::array() } } });
    auto list = View::make<JOVTabGameServer1ListView>(Rect { 0, 0, 375, 600 });
    // Lets the first request go out, so that it keeps the old answer when the next line sets a new
    // one.
    ui.pump();
    answer(serverList, "1", "", { { { "time", "新的" }, { "list", nlohmann::json::array() } } });
    NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    ui.pump();
    ASSERT_EQ(env.server().heldReplyCount(serverList), 2u);
    // Held replies are indexed by age: 1 is the newer request, delivered first, and 0 the older.
    env.server().deliverHeldReply(serverList, 1);
    ui.pump();
    env.server().deliverHeldReply(serverList, 0);
    ui.pump();
    EXPECT_THAT(list->timeMutListArr(), ElementsAre("新的"));
}

// Follows the page number through a full page, a short one, an empty one and a failed one, then
// back to the start. The number moves on with a good reply, even an empty one, and stays on a
// failure.
TEST_F(OpenServerPageTest, PagedListsAskPageByPageAndKeepWhatAFailedOrEmptyLaterPageBrings)
{
    answer(serverList, "3", "1", serverPage(1, 10));
    // Three rows are fewer than the limit of 10, and the list still asks for page 3 afterwards.
    answer(serverList, "3", "2", serverPage(11, 3));
    answerWith(serverList, "3", "4", FakeReply::transportFailure());
    auto& servers = page();
    auto& upcoming = list(servers, 1);
    EXPECT_EQ(upcoming.dataListArr().size(), 10u);

    upcoming.loadMore();
    ui.pump();
    EXPECT_EQ(upcoming.dataListArr().size(), 13u);
    EXPECT_EQ(upcoming.dataListArr().back().relation_game_name.str(), "游戏13");
    // Past the last page: an empty page changes nothing but the page asked for.
    upcoming.loadMore();
    ui.pump();
    EXPECT_EQ(upcoming.dataListArr().size(), 13u);
    // Page 3 brought nothing but was answered, so it counts as loaded and the next request is for
    // 4.
    EXPECT_EQ(upcoming.page(), 3);
    // A failed page is asked for again.
    upcoming.loadMore();
    ui.pump();
    upcoming.loadMore();
    ui.pump();
    EXPECT_EQ(upcoming.dataListArr().size(), 13u);
    // The first three entries come from building the page. Then follow 2, 3, 4 and 4 again,
    // because the first try at 4 failed and did not advance.
    EXPECT_THAT(sent(serverList, "page"), ElementsAre("", "1", "1", "2", "3", "4", "4"));
    EXPECT_THAT(env.server().lastRequestTo(serverList)->field("limit"), "10");
    EXPECT_TRUE(ui.overlays().empty());

    // A pull-down after several pages shows page 1 only.
    upcoming.reloadFirstPage();
    ui.pump();
    EXPECT_EQ(upcoming.dataListArr().size(), 10u);
    EXPECT_EQ(upcoming.page(), 1);

    // A first page without a list empties the list and shows the empty text.
    answerWith(serverList, "3", "1", FakeReply::json({ { "code", 0 }, { "msg", "失败" } }));
    upcoming.reloadFirstPage();
    ui.pump();
    EXPECT_TRUE(upcoming.dataListArr().empty());
    EXPECT_FALSE(upcoming.emptyLab()->isHidden());
    EXPECT_FALSE(upcoming.collectionView()->isHidden());
    EXPECT_EQ(upcoming.collectionView()->itemCount(0), 0);
}

// A single failed or empty first load must leave each list something to pull: its empty text lies
// over the list, and a pull-down on it (a finger on the text) asks again and shows what comes.
TEST_F(OpenServerPageTest, EveryListCanBePulledDownAfterAFailedOrEmptyFirstLoad)
{
    answerWith(serverList, "1", "", FakeReply::transportFailure());
    answerWith(serverList, "3", "1", FakeReply::json({ { "code", 0 }, { "msg", "服务器繁忙" } }));
    auto& servers = page();
    // One row for each list: how to reach it and its empty text, the answer it gets for the second
    // try, and a text that appears once that answer is shown.
    struct Shown {
        const char* title;
        // Held as functions because today's list and the paged ones are different classes. The
        // lambdas spell out a reference as their result; without that they would return a copy of
        // the view.
        std::function<CollectionView&()> list;
        std::function<Label&()> emptyText;
        std::function<void()> answerNow;
        const char* shows;
    };
    const Shown lists[] = {
        { "今日开服", [&]() -> CollectionView& { return *today(servers).collectionView(); },
            [&]() -> Label& { return *today(servers).emptyLab(); },
            [&] { answer(serverList, "1", "", { { { "time", "10:00" }, { "list", serverPage(1, 1) } } }); }, "双线1服" },
        { "即将开服", [&]() -> CollectionView& { return *list(servers, 1).collectionView(); },
            [&]() -> Label& { return *list(servers, 1).emptyLab(); }, [&] { answer(serverList, "3", "1", serverPage(5, 2)); },
            "游戏5" },
        { "已开服", [&]() -> CollectionView& { return *list(servers, 2).collectionView(); },
            [&]() -> Label& { return *list(servers, 2).emptyLab(); }, [&] { answer(serverList, "2", "1", serverPage(9, 1)); },
            "游戏9" },
    };
    for (const auto& shown : lists) {
        SCOPED_TRACE(shown.title);
        ASSERT_TRUE(ui.tapText(shown.title));
        ASSERT_FALSE(shown.emptyText().isHidden());
        ASSERT_NE(ui.findText(shown.emptyText().text()), nullptr) << ui.outline();
        // The good answer is set only after the empty text has been seen, so the rows below can
        // come from nothing but the pull.
        shown.answerNow();
        // Pulls to twice the refresh control's height, well past the point where it starts a
        // reload.
        ASSERT_TRUE(ui.scrollTo(shown.list(), { 0, -2 * RefreshControl::defaultHeight }));
        ui.pump();
        EXPECT_TRUE(shown.emptyText().isHidden());
        EXPECT_NE(ui.findText(shown.shows), nullptr) << ui.outline();
    }
}

// Starts a page 2 request and then a pull-down before it is answered, and delivers the two replies
// in both orders. If page 2 were added, there would be 20 rows or a list beginning in the wrong
// place.
TEST_F(OpenServerPageTest, AFirstPageDropsALoadMoreThatWasOnItsWay)
{
    answer(serverList, "2", "1", serverPage(1, 10));
    auto& servers = page();
    auto& opened = list(servers, 2);
    // Holding starts after the page has loaded, so the ten rows are in place and only the requests
    // below wait.
    env.server().setHoldsReplies(true);
    answer(serverList, "2", "2", serverPage(11, 10));

    // The next page comes after the first: it belongs to the list that was replaced.
    opened.loadMore();
    opened.reloadFirstPage();
    ASSERT_EQ(env.server().heldReplyCount(serverList), 2u);
    // Index 1 is the reload and index 0 the page 2 request, which is left for last.
    env.server().deliverHeldReply(serverList, 1);
    env.server().deliverHeldReply(serverList, 0);
    ui.pump();
    EXPECT_EQ(opened.dataListArr().size(), 10u);

    // The next page comes first: it is dropped too, and the first page shows when it comes.
    opened.loadMore();
    opened.reloadFirstPage();
    // Now page 2 comes first. Its removal moves the reload to index 0, which the second delivery
    // takes.
    env.server().deliverHeldReply(serverList, 0);
    ui.pump();
    EXPECT_EQ(opened.dataListArr().size(), 10u);
    env.server().deliverHeldReply(serverList, 0);
    ui.pump();
    EXPECT_EQ(opened.dataListArr().size(), 10u);
    EXPECT_EQ(opened.dataListArr().front().relation_game_name.str(), "游戏1");
}

// Walks one list through the answers a reminder tap can get: no login, success, refusal, and a
// lost reply with the reminder unset or set at the server. The steps build on each other, so their
// order matters.
TEST_F(OpenServerPageTest, UpcomingRemindersNeedALoginAndFollowTheServer)
{
    answer(serverList, "3", "1",
        { serverEntry("1", "剑侠风云", { { "notice_status", "1" } }), serverEntry("2", "三国霸业"), serverEntry("3", "仙灵奇缘") });
    auto& servers = page();
    ASSERT_TRUE(ui.tapText("即将开服"));
    auto& upcoming = list(servers, 1);
    ui.pump();
    const auto blue = JOVToolClass::getColorWithHexString("#2089FE", 1);
    const auto white = JOVToolClass::getColorWithHexString("#ffffff", 1);
    // The button shows what a tap will do: a reminder that is set reads "cancel" in white on blue,
    // one that is not set reads "remind" in blue on white.
    EXPECT_TRUE(row(upcoming, 0).downBtn().isSelected());
    EXPECT_EQ(row(upcoming, 0).downBtn().visibleText(), "取消");
    EXPECT_EQ(row(upcoming, 0).downBtn().backgroundColor(), blue);
    EXPECT_EQ(row(upcoming, 0).downBtn().titleColor(ControlState::normal), white);
    EXPECT_EQ(row(upcoming, 1).downBtn().visibleText(), "提醒");
    EXPECT_EQ(row(upcoming, 1).downBtn().backgroundColor(), white);
    EXPECT_EQ(row(upcoming, 1).downBtn().titleColor(ControlState::normal), blue);

    // Logged out: the login screen, and nothing asked.
    ASSERT_TRUE(ui.tap(row(upcoming, 1).downBtn()));
    EXPECT_EQ(topScreen(), "JOVLoginVC");
    EXPECT_TRUE(env.server().requestsTo("game/set_notice").empty());
    // Returns without animation, so the rows are back on screen for the next tap.
    game->navigationController()->popToRootViewController(false);
    ui.pump();

    JOVLoginInfoTools::saveUserInfomationToken({ { "token", "t-1" } });
    env.server().route("game/set_notice", FakeReply::json({ { "code", 200 }, { "msg", "提醒设置成功" } }));
    ASSERT_TRUE(ui.tap(row(upcoming, 1).downBtn()));
    ASSERT_EQ(env.server().requestsTo("game/set_notice").size(), 1u);
    EXPECT_EQ(env.server().lastRequestTo("game/set_notice")->field("server_id"), "2");
    EXPECT_EQ(row(upcoming, 1).downBtn().visibleText(), "取消");
    EXPECT_NE(ui.findText("提醒设置成功"), nullptr);
    // The record holds the new state, so the row shows it whenever it is filled again.
    EXPECT_EQ(upcoming.dataListArr()[1].notice_status.str(), "1");
    upcoming.collectionView()->reloadData();
    ui.pump();
    EXPECT_EQ(row(upcoming, 1).downBtn().visibleText(), "取消");
    // Waits until the message is gone, so that the next step finds its own message and not this
    // one.
    ui.advance(JOVBaseTipsView::lifetime + 0.1);

    // A refusal shows the server's message and keeps the button.
    env.server().route("game/set_notice", FakeReply::json({ { "code", 0 }, { "msg", "区服已开启" } }));
    ASSERT_TRUE(ui.tap(row(upcoming, 2).downBtn()));
    EXPECT_NE(ui.findText("区服已开启"), nullptr);
    EXPECT_EQ(row(upcoming, 2).downBtn().visibleText(), "提醒");
    ui.advance(JOVBaseTipsView::lifetime + 0.1);

    // A lost answer leaves open whether the reminder flipped: the list, asked again, says.
    env.server().route("game/set_notice", FakeReply::transportFailure());
    // Taken before the tap, so the check further down shows exactly one new list request.
    const auto listsAsked = env.server().requestsTo(serverList).size();
    ASSERT_TRUE(ui.tap(row(upcoming, 2).downBtn()));
    ui.pump();
    EXPECT_NE(ui.findTextContaining("盒子开小差啦"), nullptr);
    // Neither state can be assumed after a lost reply. The list is asked again, and here it says
    // the reminder is still unset.
    EXPECT_EQ(env.server().requestsTo(serverList).size(), listsAsked + 1);
    EXPECT_EQ(row(upcoming, 2).downBtn().visibleText(), "提醒");
    EXPECT_EQ(upcoming.dataListArr()[2].notice_status.str(), "0");
    ui.advance(JOVBaseTipsView::lifetime + 0.1);

    // The server set the reminder, then its answer was lost: the list asked again shows it, and the
    // row is all that tells; a second tap meanwhile sends nothing.
    answer(serverList, "3", "1",
        { serverEntry("1", "剑侠风云", { { "notice_status", "1" } }), serverEntry("2", "三国霸业", { { "notice_status", "1" } }),
            serverEntry("3", "仙灵奇缘", { { "notice_status", "1" } }) });
    // Holding keeps the list request open after the lost reply, which gives the second tap its
    // moment.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(row(upcoming, 2).downBtn()));
    // Delivers the failed reminder reply. The list request that follows from it stays held.
    env.server().deliverHeldReply("game/set_notice", 0);
    ui.pump();
    ASSERT_TRUE(ui.tap(row(upcoming, 2).downBtn()));
    // Four in all: the success, the refusal, the lost reply and this one. The second tap added
    // none, because the row is blocked until the list has answered.
    EXPECT_EQ(env.server().requestsTo("game/set_notice").size(), 4u);
    // Turning holding off does not release what is already held, so the list reply is still
    // delivered by hand.
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(serverList, 0);
    ui.pump();
    EXPECT_EQ(ui.findTextContaining("盒子开小差啦"), nullptr);
    EXPECT_EQ(row(upcoming, 2).downBtn().visibleText(), "取消");
}

// The reminders a list shows are its login's: at another login they go at once, and the new login's
// list shows its own.
TEST_F(OpenServerPageTest, AChangeOfLoginShowsNoReminderOfTheLoginThatWentUntilTheNewListComes)
{
    JOVLoginInfoTools::saveUserInfomationToken({ { "token", "t-1" } });
    answer(serverList, "3", "1", { serverEntry("1", "剑侠风云", { { "notice_status", "1" } }), serverEntry("2", "三国霸业") });
    auto& servers = page();
    ASSERT_TRUE(ui.tapText("即将开服"));
    auto& upcoming = list(servers, 1);
    ui.pump();
    ASSERT_EQ(row(upcoming, 0).downBtn().visibleText(), "取消");

    // The new login's list has the two flags swapped, so a row that kept the old state is told
    // apart from one that took the new.
    answer(serverList, "3", "1", { serverEntry("1", "剑侠风云"), serverEntry("2", "三国霸业", { { "notice_status", "1" } }) });
    env.server().setHoldsReplies(true);
    const auto asked = env.server().requestsTo(serverList).size();
    // The token is stored before the notice, so that the lists already ask as the new login when
    // they hear of it.
    JOVLoginInfoTools::saveUserInfomationToken({ { "token", "t-2" } });
    NotificationCenter::current().post(JOVLoginInfoTools::kJOVCenterUserInfoChange);
    ui.pump();
    EXPECT_GT(env.server().requestsTo(serverList).size(), asked);
    // The reply is still held here. The reminder is cleared at once, while the servers themselves
    // stay listed, as they do not depend on the login.
    EXPECT_EQ(row(upcoming, 0).downBtn().visibleText(), "提醒");
    EXPECT_EQ(names(upcoming), (std::vector<std::string> { "剑侠风云", "三国霸业" }));

    env.server().setHoldsReplies(false);
    // The notice may set off requests besides this list's, so the loop delivers held replies until
    // none is left.
    while (env.server().heldReplyCount() > 0)
        env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(row(upcoming, 0).downBtn().visibleText(), "提醒");
    EXPECT_EQ(row(upcoming, 1).downBtn().visibleText(), "取消");
}

// In the opened list the button is a mere mark: grey when down_status is "0", blue when it is "1",
// and worded by the stored mode.
TEST_F(OpenServerPageTest, OpenedRowsOnlyShowDownloadOrPlayAndNeverReact)
{
    answer(serverList, "2", "1", { serverEntry("1", "剑侠风云", { { "down_status", "0" } }), serverEntry("2", "三国霸业") });
    auto& servers = page();
    ASSERT_TRUE(ui.tapText("已开服"));
    auto& opened = list(servers, 2);
    ui.pump();
    const auto grey = JOVToolClass::getColorWithHexString("#d6d6d6", 1);
    EXPECT_EQ(row(opened, 0).downBtn().visibleText(), "下载");
    EXPECT_EQ(row(opened, 0).downBtn().titleColor(ControlState::normal), grey);
    EXPECT_EQ(row(opened, 0).downBtn().layer().borderColor, grey);
    EXPECT_EQ(row(opened, 1).downBtn().titleColor(ControlState::normal), JOVToolClass::getColorWithHexString("#2089FE", 1));
    EXPECT_FALSE(row(opened, 0).downBtn().isEnabled());

    // A tap on the mark is a tap on its row.
    const Rect mark = row(opened, 1).downBtn().frameInWindow();
    // Taps a point on the window instead of the button, as the button is disabled and the touch
    // has to fall through to the row below.
    ASSERT_TRUE(ui.tapAt({ mark.midX(), mark.midY() }));
    EXPECT_TRUE(env.server().requestsTo("game/set_notice").empty());
    EXPECT_EQ(topScreen(), "JOVGameDetailVC");
    game->navigationController()->popToRootViewController(false);
    ui.pump();

    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    ui.pump();
    // After the mode change the same row reads "play" instead of "download", so the wording is
    // chosen when the cell is filled again.
    EXPECT_EQ(row(opened, 0).downBtn().visibleText(), "去玩");
}

// Fills one cell outside any list and checks its texts and frames directly. The same cell is used
// again for each case, so labels left over from an earlier filling would be noticed.
TEST_F(OpenServerPageTest, TheTimeLineColoursTheStartTimeAndTagsFitTheirRoom)
{
    const auto made = View::make<JOVTabGameServer1Cell>();
    auto& cell = *made;
    cell.setFrame({ 0, 0, 375, 80 });
    const auto fill = [&](nlohmann::json extra, const std::string& type) {
        // Type "3" fills the cell as an upcoming row and "2" as an opened one, which leaves less
        // room for tags.
        cell.setTabGameServerCellWithModel(JsonRecord::read<JOVTabGameServerModel>(serverEntry("7", "剑侠风云", std::move(extra))), type);
        // The cell is not on a screen that gets pumped, so it and its content view are laid out by
        // hand before frames are read.
        cell.layoutIfNeeded();
        cell.contentView().layoutIfNeeded();
    };
    fill(nlohmann::json::object(), "3");
    const auto& line = *cell.timeLab().attributedText();
    EXPECT_EQ(line.text(), "12-13 10:00  双线7服");
    // The time "12-13 10:00" takes positions 0 to 10 and two spaces follow, so 13 is the first
    // position of the server name, which has no colour of its own.
    EXPECT_EQ(line.attributesAt(0).color, JOVToolClass::getColorWithHexString("#2089FE", 1));
    EXPECT_FALSE(line.attributesAt(13).color.has_value());
    fill({ { "start_time", "" } }, "3");
    EXPECT_EQ(cell.timeLab().attributedText()->text(), "  双线7服");
    // With no start time there is nothing to colour. A coloured run of length zero must not be
    // left behind either.
    EXPECT_TRUE(cell.timeLab().attributedText()->runs().empty());

    const auto& font = cell.tagLab(0).font();
    // Measures with the label's own font, so the expected widths follow whatever font the cell
    // uses.
    const auto width = [&](const std::string& text) { return JOVToolClass::sizeWithString(text, font, { 0, 0 }).width; };
    const double px = 375.0 / 360;
    const auto pt = [&](int designPixels) { return (designPixels / 3) * px; };

    struct Case {
        const char* name;
        nlohmann::json tags;
        std::string type;
        // An empty string marks a label that must be hidden, and so does an index past the end.
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        { "one two-character tag", { "仙侠" }, "3", { "仙侠" } },
        { "one character is narrower than two", { "侠", "热血" }, "3", { "", "热血" } },
        { "only three of four", { "仙侠", "热血", "国风", "多人" }, "3", { "仙侠", "热血", "国风" } },
        { "a long first tag takes the room", { "御剑江湖快意恩仇万人同屏实时国战百万玩家同服竞技", "热血" }, "3", { "御剑江湖快意恩仇万人同屏实时国战百万玩家同服竞技", "" } },
        { "both fit on an upcoming row", { "御剑江湖快意恩仇万人同屏", "热血" }, "3", { "御剑江湖快意恩仇万人同屏", "热血" } },
        { "the opened list has less room", { "御剑江湖快意恩仇万人同屏", "热血" }, "2", { "御剑江湖快意恩仇万人同屏", "" } },
    };
    for (const auto& [name, tags, type, shown] : cases) {
        SCOPED_TRACE(name);
        fill({ { "tag_name", tags } }, type);
        for (std::size_t index = 0; index < 3; ++index) {
            // The bounds check comes first: a case with one tag also expects labels 1 and 2 to be
            // hidden.
            const bool expected = index < shown.size() && !shown[index].empty();
            EXPECT_EQ(!cell.tagLab(index).isHidden(), expected) << index;
            if (expected) {
                EXPECT_EQ(cell.tagLab(index).text(), shown[index]);
            }
        }
    }
    // Widths: the text and 10 px, or what room is left.
    fill({ { "tag_name", { "仙侠" } } }, "3");
    // A short tag is as wide as its text plus pt(10), that is 3 units or 3.125 points.
    EXPECT_NEAR(cell.tagLab(0).frame().width(), width("仙侠") + pt(10), 1e-9);
    fill({ { "tag_name", { "御剑江湖快意恩仇万人同屏实时国战百万玩家同服竞技", "热血", "国风", "多人" } } }, "3");
    // This tag is longer than the row, so its width is cut to the room for a row with four tags.
    EXPECT_NEAR(cell.tagLab(0).frame().width(), JOVTabGameServer1Cell::tagRoom(375, 4, "3"), 1e-9);
    // An opened row gives up 220 design pixels: 73 whole units, about 76.04 points.
    EXPECT_NEAR(JOVTabGameServer1Cell::tagRoom(375, 4, "3") - JOVTabGameServer1Cell::tagRoom(375, 4, "2"), pt(220), 1e-9);
    // With a single tag on an upcoming row the room is 375 less 82 and 73 units, about 213.54
    // points.
    EXPECT_NEAR(JOVTabGameServer1Cell::tagRoom(375, 1, "3"), 375 - pt(246) - pt(220), 1e-9);
}

TEST_F(OpenServerPageTest, RenderedPages)
{
    answer(serverList, "1", "", { { { "time", "08:00" }, { "list", serverPage(1, 3) } }, { { "time", "10:00" }, { "list", serverPage(4, 2) } } });
    answer(serverList, "3", "1", serverPage(1, 6));
    // Opened after both answers are set, so the first loads already bring the rows to be drawn.
    page();
    ASSERT_TRUE(ui.screenshotNamed("open-servers-today"));
    ASSERT_TRUE(ui.tapText("即将开服"));
    ASSERT_TRUE(ui.screenshotNamed("open-servers-upcoming"));
}

// A reply is a page only when it says so: a code 500 with servers in "data" is a failure, which leaves
// the page number where it was, so the next pull-up asks for that page again.
TEST_F(OpenServerPageTest, AFailedPageTwoIsAskedAgainWhateverItsDataAndItsServersShowOnceItComes)
{
    // Pairs the type sent to the server with the list's place in the strip; the two do not run in
    // the same order.
    for (const auto& [type, index] : { std::pair { "3", 1 }, std::pair { "2", 2 } }) {
        SCOPED_TRACE(type);
        answer(serverList, type, "1", serverPage(1, 10));
        answerWith(serverList, type, "2", FakeReply::json({ { "code", 500 }, { "msg", "繁忙" }, { "data", serverPage(11, 10) } }));
        auto& servers = page();
        auto& paged = list(servers, static_cast<std::size_t>(index));
        // Drops the first loads, so the pages sent below are those of the two pull-ups.
        env.server().clearRequests();
        paged.loadMore();
        ui.pump();
        // The failed reply carried ten servers. Reading its data without looking at the code would
        // give 20 rows here.
        EXPECT_EQ(paged.dataListArr().size(), 10u);

        answer(serverList, type, "2", serverPage(11, 10));
        paged.loadMore();
        ui.pump();
        EXPECT_THAT(sent(serverList, "page"), ElementsAre("2", "2"));
        // An ASSERT, because the next line reads row 10, the first one of page 2.
        ASSERT_EQ(paged.dataListArr().size(), 20u);
        EXPECT_EQ(paged.dataListArr()[10].relation_game_name.str(), "游戏11");
    }

    // Today's servers: a failed reply shows no group, whatever it carries.
    answerWith(serverList, "1", "", FakeReply::json({ { "code", 500 }, { "data", { { { "time", "10:00" }, { "list", serverPage(1, 2) } } } } }));
    auto& servers = page();
    auto& todays = today(servers);
    EXPECT_TRUE(todays.timeMutListArr().empty());
}

// A reminder toggles at the server: a second tap before the answer would set it and take it back.
TEST_F(OpenServerPageTest, ADoubleTapOnAReminderSendsItOnce)
{
    answer(serverList, "3", "1", { serverEntry("1", "剑侠风云"), serverEntry("2", "三国霸业") });
    auto& servers = page();
    ASSERT_TRUE(ui.tapText("即将开服"));
    auto& upcoming = list(servers, 1);
    ui.pump();
    // Logging in after the list is shown is enough: the login is looked up at the tap.
    JOVLoginInfoTools::saveUserInfomationToken({ { "token", "t-1" } });
    env.server().route("game/set_notice", FakeReply::json({ { "code", 200 }, { "msg", "提醒设置成功" } }));
    EXPECT_EQ(requestsOfADoubleTap(env, "game/set_notice", [&] { ASSERT_TRUE(ui.tap(row(upcoming, 1).downBtn())); }), 1u);
    EXPECT_EQ(row(upcoming, 1).downBtn().visibleText(), "取消");
    // Lets the success message run out before the next tap.
    ui.advance(JOVBaseTipsView::lifetime + 0.1);
    ASSERT_TRUE(ui.tap(row(upcoming, 1).downBtn()));
    // One request from the double tap and one from this tap. The block on the row must end with
    // the answer, or the reminder could not be taken back.
    EXPECT_EQ(env.server().requestsTo("game/set_notice").size(), 2u) << "answered, the reminder can be changed again";
}

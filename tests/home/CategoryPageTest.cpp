/*
 * Drives the game tab's category page against a fake server and checks what it asks for, keeps and
 * shows. The fixture sets replies for the category column and the game list; a test then places
 * the page, which sends the first requests, and changes the reply before the next tap or pull.
 * Sent fields are read back from the server, rows from the page's arrays and cells. Where the
 * order of replies matters they are held and delivered newest first. The type line and the tag
 * layout are tested without the page.
 */
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "game/JOVGameDetailVC.h"
#include "home/JOVTabGameClassifyBaseView.h"
#include "home/JOVTabGameClassifyLeftListView.h"
#include "home/JOVTabHomeCategoryCell.h"
#include "home/JOVTabHomeCategoryLeftCell.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "tests/home/DiscoveryTestSupport.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using namespace discovery_test;
using design::hex;
using design::w;
using ::testing::ElementsAre;

namespace {

// Builds one game as the server sends it, a native one by default. Entries in changes replace
// top-level keys, so a new game_size leaves the rest as it is.
nlohmann::json categoryGame(const std::string& gameId, const std::string& name, nlohmann::json changes = nlohmann::json::object())
{
    nlohmann::json made { { "game_id", gameId }, { "game_name", name }, { "icon", "" }, { "game_type_name", "角色扮演" },
        { "game_size", "1.2G" }, { "dow_num", "5000" }, { "sdk_version", "2" }, { "tag_name", nlohmann::json::array() } };
    made.update(changes);
    return made;
}

// `count` games with ids from `first` on.
nlohmann::json gamesFrom(int first, int count)
{
    auto games = nlohmann::json::array();
    // gamesFrom(110, 10) gives ids 110 to 119. Pages of one test need starts that don't overlap,
    // or their ids couldn't tell them apart.
    for (int id = first; id < first + count; ++id)
        games.push_back(categoryGame(std::to_string(id), "游戏" + std::to_string(id)));
    return games;
}

// The string entry is dropped on reading and the column puts 全部 in front. So row 0 is 全部, row 1 is
// category 11, row 2 is 12 and row 3 is 16; the tests tap by these rows.
const nlohmann::json threeCategories = nlohmann::json::array({
    { { "category_id", "11" }, { "type_name", "角色扮演" } },
    { { "category_id", "12" }, { "type_name", "策略" } },
    "not a category",
    { { "category_id", "16" }, { "type_name", "独立精品" } },
});

// Passes the changed game through JsonRecord before formatting, so a null is tested as the cell
// would receive it.
std::string typeLine(nlohmann::json changes)
{
    return JOVTabHomeCategoryCell::typeLineOf(JsonRecord::read<JOVTabGameCategoryModel>(categoryGame("1", "x", std::move(changes))));
}

class CategoryPageTest : public DiscoveryTest {
protected:
    // Only sets replies; no page exists until a test places one. A test can therefore still swap a
    // reply before the first request goes out, as the blank row test does.
    CategoryPageTest()
    {
        answer(JOVTabGameClassifyLeftListView::listPath, okReply(threeCategories));
        answer(JOVTabGameClassifyBaseView::listPath, okReply(gamesFrom(100, 10)));
    }

    std::vector<std::string> categoryNames()
    {
        std::vector<std::string> names;
        for (const auto& category : page->leftListView->dataArr)
            names.push_back(category.type_name.str());
        return names;
    }
    std::vector<std::string> gameIds()
    {
        std::vector<std::string> ids;
        for (const auto& game : page->dataArr)
            ids.push_back(game.game_id.str());
        return ids;
    }
    // Lays the column out before fetching, so the cell matches the current data. The null check is
    // an EXPECT because ASSERT can't be used in a function that returns a value.
    JOVTabHomeCategoryLeftCell& leftCell(int row)
    {
        page->leftListView->tableView->layoutIfNeeded();
        auto* cell = dynamic_cast<JOVTabHomeCategoryLeftCell*>(page->leftListView->tableView->cellForRowAt({ 0, row }));
        EXPECT_NE(cell, nullptr) << ui.outline();
        return *cell;
    }
    JOVTabHomeCategoryCell& gameCell(int row)
    {
        page->tableView->layoutIfNeeded();
        auto* cell = dynamic_cast<JOVTabHomeCategoryCell*>(page->tableView->cellForRowAt({ 0, row }));
        EXPECT_NE(cell, nullptr) << ui.outline();
        return *cell;
    }
    // Pulls through the footer itself, then pumps so that the reply reaches the page, unless the
    // server is holding replies.
    void pullUp()
    {
        page->tableView->loadMoreFooter()->beginRefreshing();
        ui.pump();
    }
    void pullDown()
    {
        page->tableView->refreshHeader()->beginRefreshing();
        ui.pump();
    }

    // Empty until a test calls place. The helpers above use it without a check, so place must come
    // first.
    std::shared_ptr<JOVTabGameClassifyBaseView> page;
};

} // namespace

TEST(CategoryTypeLine, FollowsTheGamesKind)
{
    // A native game: size unless "0MB" (then two spaces before the next bar), downloads unless "0".
    EXPECT_EQ(typeLine({ { "game_size", "1.2G" }, { "dow_num", "5000" } }), "角色扮演 | 1.2G  | 5000人下载");
    // The second space belongs to the size part, so it goes when the size goes; in the next case
    // 1.2G keeps it at the end of the line.
    EXPECT_EQ(typeLine({ { "game_size", "0MB" }, { "dow_num", "5000" } }), "角色扮演 | 5000人下载");
    EXPECT_EQ(typeLine({ { "game_size", "1.2G" }, { "dow_num", "0" } }), "角色扮演 | 1.2G ");
    EXPECT_EQ(typeLine({ { "game_size", "0MB" }, { "dow_num", "0" } }), "角色扮演");
    // An H5 game: players unless "0", never a size.
    EXPECT_EQ(typeLine({ { "sdk_version", "3" }, { "dow_num", "800" } }), "角色扮演 | 800人在玩");
    EXPECT_EQ(typeLine({ { "sdk_version", "3" }, { "dow_num", "0" } }), "角色扮演");
    // Any other kind: the type alone.
    EXPECT_EQ(typeLine({ { "sdk_version", "1" } }), "角色扮演");
    // The null replaces the default "2" instead of leaving it in force, so this game has no known
    // kind.
    EXPECT_EQ(typeLine({ { "sdk_version", nullptr } }), "角色扮演");
}

TEST_F(CategoryPageTest, TheCountIsOrangeWhereItFirstOccurs)
{
    JOVTabHomeCategoryCell cell;
    // Size and count share the digits 12. In UTF-16 units the type fills 0 to 3 and the first bar
    // with its spaces 4 to 6, which puts the 1 of 12M at index 7.
    cell.setTabHomeCategoryCellWithModel(JsonRecord::read<JOVTabGameCategoryModel>(categoryGame("1", "x", { { "game_size", "12M" }, { "dow_num", "12" } })));
    const auto& line = *cell.game_type_nameLab().attributedText();
    EXPECT_EQ(line.text(), "角色扮演 | 12M  | 12人下载");
    // "12" first occurs inside the size.
    EXPECT_EQ(line.attributesAt(7).color, hex(JOVTabHomeCategoryCell::countColor));
    EXPECT_NE(line.attributesAt(13).color, hex(JOVTabHomeCategoryCell::countColor));
}

TEST_F(CategoryPageTest, TagsShareTheRowsRoomByTheRule)
{
    auto made = View::make<JOVTabHomeCategoryCell>();
    made->setFrame({ 0, 0, 375 - w(200), design::h(210) });
    auto& cell = *made;
    // Measuring with the label's own font keeps the expected widths in step with the cell if its
    // font changes.
    const auto& font = cell.tagLab(0).font();
    auto textWidth = [&](const std::string& text) { return JOVToolClass::sizeWithString(text, font, { 0, 0 }).width; };
    // Refills the same cell, so the later cases also check that the tags of the case before are
    // cleared. Layout must run before the frames are read.
    auto fill = [&](nlohmann::json tags) {
        cell.setTabHomeCategoryCellWithModel(JsonRecord::read<JOVTabGameCategoryModel>(categoryGame("1", "x", { { "tag_name", std::move(tags) } })));
        cell.layoutIfNeeded();
    };

    fill({ "仙侠", "热血" });
    EXPECT_FALSE(cell.tagLab(0).isHidden());
    // A tag that fits is as wide as its text plus w(10) of padding.
    EXPECT_NEAR(cell.tagLab(0).frame().width(), textWidth("仙侠") + w(10), 1e-9);
    EXPECT_FALSE(cell.tagLab(1).isHidden());
    EXPECT_TRUE(cell.tagLab(2).isHidden());

    // One character is narrower than "测试": hidden although it fits.
    fill({ "热", "国风" });
    // A hidden tag doesn't give its label away: 国风 stays in label 1, its position in the list.
    EXPECT_TRUE(cell.tagLab(0).isHidden());
    EXPECT_FALSE(cell.tagLab(1).isHidden());
    EXPECT_EQ(cell.tagLab(1).text(), "国风");

    // The room (screen less 460 px less a 30 px gap per further entry, all entries counted) is
    // 375 - 150 - 30 points here: a long first tag takes it all and cuts short, the rest stay hidden.
    const double room = 375 - w(460) - 2 * w(30);
    fill({ "超长超长超长超长超长超长超长超长超长超长", "热血", "国风" });
    EXPECT_FALSE(cell.tagLab(0).isHidden());
    // The width is the room itself, with no padding on top, so nothing is left for the tags behind
    // it.
    EXPECT_NEAR(cell.tagLab(0).frame().width(), room, 1e-9);
    EXPECT_TRUE(cell.tagLab(1).isHidden());
    EXPECT_TRUE(cell.tagLab(2).isHidden());

    // The fill before left label 0 visible, so an empty list has to hide it actively.
    fill(nlohmann::json::array());
    EXPECT_TRUE(cell.tagLab(0).isHidden());
    // A bare string isn't a list and reads as no tags, not as one tag.
    fill("仙侠");
    EXPECT_TRUE(cell.tagLab(0).isHidden());
}

TEST_F(CategoryPageTest, AllComesFirstAndATapAsksForPageOneOfItsCategory)
{
    page = place<JOVTabGameClassifyBaseView>();
    EXPECT_THAT(categoryNames(), ElementsAre("全部", "角色扮演", "策略", "独立精品"));
    // One request only: filling the category column must not ask for the games a second time.
    ASSERT_EQ(requestsTo(JOVTabGameClassifyBaseView::listPath), 1u);
    EXPECT_EQ(lastField(JOVTabGameClassifyBaseView::listPath, "category_id"), "0");
    EXPECT_EQ(lastField(JOVTabGameClassifyBaseView::listPath, "page"), "1");
    EXPECT_EQ(lastField(JOVTabGameClassifyBaseView::listPath, "limit"), "10");
    EXPECT_EQ(leftCell(0).nameLab().textColor(), hex("#2089FE"));
    EXPECT_EQ(leftCell(1).nameLab().textColor(), hex("#222222"));
    EXPECT_EQ(page->dataArr.size(), 10u);

    answer(JOVTabGameClassifyBaseView::listPath, okReply(gamesFrom(200, 3)));
    // Row 2 is 策略, because 全部 takes row 0, so category 12 is expected below. The old row has to
    // lose its highlight in the same step.
    ASSERT_TRUE(ui.tap(leftCell(2)));
    ui.pump();
    EXPECT_EQ(lastField(JOVTabGameClassifyBaseView::listPath, "category_id"), "12");
    EXPECT_EQ(lastField(JOVTabGameClassifyBaseView::listPath, "page"), "1");
    EXPECT_EQ(page->leftListView->selected, 2);
    EXPECT_EQ(leftCell(2).nameLab().textColor(), hex("#2089FE"));
    EXPECT_EQ(leftCell(2).leftView().backgroundColor(), hex("#2089FE"));
    EXPECT_EQ(leftCell(0).nameLab().textColor(), hex("#222222"));
    EXPECT_THAT(gameIds(), ElementsAre("200", "201", "202"));
    ui.screenshotNamed("category-page");

    // The mode notice asks both columns again and keeps the highlighted row and the category.
    answer(JOVTabGameClassifyLeftListView::listPath, okReply(nlohmann::json::array({ { { "category_id", "31" }, { "type_name", "棋牌" } } })));
    platform::core::NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    ui.pump();
    EXPECT_EQ(requestsTo(JOVTabGameClassifyLeftListView::listPath), 2u);
    EXPECT_EQ(lastField(JOVTabGameClassifyBaseView::listPath, "category_id"), "12");
    EXPECT_EQ(lastField(JOVTabGameClassifyBaseView::listPath, "page"), "1");
    EXPECT_THAT(categoryNames(), ElementsAre("全部", "棋牌"));
    // selected is a row index, not a category: it stays 2 though the new column has only rows 0
    // and 1.
    EXPECT_EQ(page->leftListView->selected, 2);
}

TEST_F(CategoryPageTest, PullUpAppendsTheNextPageAndAFailedOneIsAskedAgain)
{
    page = place<JOVTabGameClassifyBaseView>();
    answer(JOVTabGameClassifyBaseView::listPath, okReply(gamesFrom(110, 10)));
    // Page 1 holds 100 to 109 and page 2 adds 110 to 119, which makes 20.
    pullUp();
    EXPECT_EQ(lastField(JOVTabGameClassifyBaseView::listPath, "page"), "2");
    EXPECT_EQ(page->dataArr.size(), 20u);

    answer(JOVTabGameClassifyBaseView::listPath, { { "code", 500 }, { "msg", "服务器忙" } });
    // The page number moves on only with a successful reply. Page 3 fails here, so the next pull
    // must ask for 3 again; asking for 4 would leave a gap in the list.
    pullUp();
    EXPECT_EQ(lastField(JOVTabGameClassifyBaseView::listPath, "page"), "3");
    EXPECT_EQ(toast(), "服务器忙");
    EXPECT_EQ(page->dataArr.size(), 20u);
    EXPECT_TRUE(page->emptyLab->isHidden());

    // Gives the toast time to leave the screen before the next pull.
    ui.advance(1.5);
    answer(JOVTabGameClassifyBaseView::listPath, okReply(gamesFrom(120, 3)));
    pullUp();
    EXPECT_EQ(lastField(JOVTabGameClassifyBaseView::listPath, "page"), "3");
    EXPECT_EQ(page->dataArr.size(), 23u);
    EXPECT_EQ(page->dataArr.back().game_id, Text("122"));
}

TEST_F(CategoryPageTest, APullUpReplyAfterANewFirstPageIsDropped)
{
    page = place<JOVTabGameClassifyBaseView>();
    // Holding starts after place, so page 1 has already arrived and the pull asks for page 2.
    env.server().setHoldsReplies(true);
    answer(JOVTabGameClassifyBaseView::listPath, { { "code", 500 }, { "msg", "第二页失败" } });
    pullUp();
    // Pulled again while page 2 is on its way: nothing more is asked.
    pullUp();
    answer(JOVTabGameClassifyBaseView::listPath, okReply(gamesFrom(300, 2)));
    ASSERT_TRUE(ui.tap(leftCell(1)));
    ui.pump();
    // Index 0 is the failing page 2, index 1 is page 1 of category 11. A third held reply would
    // mean that the second pull had asked as well.
    ASSERT_EQ(env.server().heldReplyCount(JOVTabGameClassifyBaseView::listPath), 2u);

    env.server().deliverHeldReply(JOVTabGameClassifyBaseView::listPath, 1);
    ui.pump();
    env.server().deliverHeldReply(JOVTabGameClassifyBaseView::listPath, 0);
    ui.pump();
    EXPECT_THAT(gameIds(), ElementsAre("300", "301"));
    EXPECT_EQ(toast(), "") << "the failed page belongs to a list no longer shown";
}

// A tap on another category empties the list at once: the games of the category left behind never
// stand under the new one, and the reply of the category tapped before never lands after the newer.
TEST_F(CategoryPageTest, AnotherCategoryShowsOnlyItsOwnGamesAndOnlyTheNewestReply)
{
    page = place<JOVTabGameClassifyBaseView>();
    // Checks that the game is on screen first, or its absence after the taps would prove nothing.
    ASSERT_NE(ui.findText("游戏100"), nullptr) << ui.outline();
    env.server().setHoldsReplies(true);
    answer(JOVTabGameClassifyBaseView::listPath, okReply(gamesFrom(200, 3)));
    ASSERT_TRUE(ui.tap(leftCell(1)));
    answer(JOVTabGameClassifyBaseView::listPath, okReply(gamesFrom(300, 2)));
    ASSERT_TRUE(ui.tap(leftCell(2)));
    // No reply has been delivered since the taps, so only the taps themselves can have emptied the
    // list.
    EXPECT_TRUE(page->dataArr.empty());
    EXPECT_EQ(ui.findText("游戏100"), nullptr) << ui.outline();
    EXPECT_TRUE(page->emptyLab->isHidden()) << "nothing says the category is empty before its reply";

    // Index 1 is category 12 with games 300 and 301, index 0 is category 11 with 200 to 202. In
    // this order the late reply would overwrite the list if the page accepted it.
    env.server().deliverHeldReply(JOVTabGameClassifyBaseView::listPath, 1);
    ui.pump();
    env.server().deliverHeldReply(JOVTabGameClassifyBaseView::listPath, 0);
    ui.pump();
    EXPECT_THAT(gameIds(), ElementsAre("300", "301"));
    EXPECT_EQ(ui.findText("游戏200"), nullptr) << ui.outline();

    // The same category again keeps its games until the new page 1 comes.
    answer(JOVTabGameClassifyBaseView::listPath, okReply(gamesFrom(310, 1)));
    ASSERT_TRUE(ui.tap(leftCell(2)));
    // Replies are still held, so game 310 hasn't arrived and the two old games must remain.
    EXPECT_THAT(gameIds(), ElementsAre("300", "301"));
}

TEST_F(CategoryPageTest, AFailedFirstPageToastsAndShowsTheEmptyTextOverAListThatStays)
{
    page = place<JOVTabGameClassifyBaseView>();
    ASSERT_EQ(page->dataArr.size(), 10u);
    // A failure in transport carries no message from the server, so the toast shows the app's own
    // text.
    env.server().route(JOVTabGameClassifyBaseView::listPath, platform::testing::FakeReply::transportFailure());
    pullDown();
    EXPECT_EQ(toast(), "盒子开小差啦");
    EXPECT_TRUE(page->dataArr.empty());
    EXPECT_FALSE(page->emptyLab->isHidden());
    EXPECT_EQ(page->emptyLab->text(), "暂无游戏");
    // The table stays visible under the empty text because its header is what the user pulls to
    // try again.
    EXPECT_FALSE(page->tableView->isHidden());

    // An empty category shows the same; the list under the text still pulls down.
    ui.advance(1.5);
    answer(JOVTabGameClassifyBaseView::listPath, okReply(nlohmann::json::array()));
    // Row 3 is category 16. Its reply succeeds without games, so the empty text shows but no toast
    // does.
    ASSERT_TRUE(ui.tap(leftCell(3)));
    ui.pump();
    EXPECT_EQ(toast(), "");
    EXPECT_FALSE(page->emptyLab->isHidden());
    answer(JOVTabGameClassifyBaseView::listPath, okReply(gamesFrom(400, 1)));
    pullDown();
    EXPECT_TRUE(page->emptyLab->isHidden());
    EXPECT_EQ(lastField(JOVTabGameClassifyBaseView::listPath, "category_id"), "16");

    // A reply that is no object counts as failed; it has no message of its own.
    ui.advance(1.5);
    answer(JOVTabGameClassifyBaseView::listPath, nlohmann::json::array({ 1 }));
    pullDown();
    EXPECT_EQ(toast(), JOVBaseTipsView::defaultTitle);
    EXPECT_TRUE(page->dataArr.empty());
}

TEST_F(CategoryPageTest, ABlankRowStillOpensItsGame)
{
    answer(JOVTabGameClassifyBaseView::listPath,
        okReply(nlohmann::json::array({ categoryGame("1007", "", { { "tag_name", { "传奇" } } }), "junk", categoryGame("1001", "剑侠风云") })));
    page = place<JOVTabGameClassifyBaseView>();
    // The string is dropped, so three entries give two rows and game 1001 stands in row 1.
    ASSERT_EQ(page->dataArr.size(), 2u);
    auto& blank = gameCell(0);
    EXPECT_TRUE(blank.game_nameLab().isHidden());
    EXPECT_TRUE(blank.iconImgView().isHidden());
    // The tag 传奇 was sent, yet with an empty name the cell hides name, icon and tags alike.
    EXPECT_TRUE(blank.tagLab(0).isHidden());
    EXPECT_FALSE(gameCell(1).game_nameLab().isHidden());
    // The blank row keeps its record, so the tap still finds id 1007.
    ASSERT_TRUE(ui.tap(blank));
    ui.pump();
    auto* detail = dynamic_cast<JOVGameDetailVC*>(ui.topScreen());
    ASSERT_NE(detail, nullptr) << ui.outline();
    EXPECT_EQ(detail->game_id(), "1007");
}

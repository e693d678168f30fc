/*
 * Tests the pages for played, collected and cloud games, and the records they read, against a fake
 * server. The page tests share one path: answers are routed, show() puts a page on a plain screen,
 * which makes it fetch its list, and taps are then checked against the rows, the ids sent, the
 * toasts and the top of the stack. An answer must be routed before the request that should get it.
 * ui.pump() lets replies arrive, and ui.advance(1.1) waits out a toast before the next one is
 * read. Switching delete mode also fetches the list and clears the choices.
 */
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "game/JOVGameDetailVC.h"
#include "mine/JOVCollectionReusableView.h"
#include "mine/JOVJOVMyCollectionCell.h"
#include "mine/JOVMyDownloadCell.h"
#include "platform/graphics/Image.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/mine/MyGamesTest.h"
#include "tests/support/DoubleTap.h"
#include "tests/support/FrameChecks.h"
#include "web/JOVCloudGameViewController.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using namespace my_games_test;
using platform::testing::FakeReply;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// A page on a plain screen of a navigation stack, as wide as the screen and as high as its view.
class MyGamesPageTest : public MyGamesTest {
protected:
    MyGamesPageTest()
    {
        // Only root is on the stack at first, so a count of one controller later means that a tap
        // opened nothing.
        stack = std::make_shared<NavigationController>(root);
        ui.boot(stack);
    }

    template<typename Page>
    Page& show()
    {
        const Rect frame { 0, 0, 375, 600 };
        auto page = Page::initWithFrame(frame);
        root->view()->addSubview(page);
        // Holds the page for as long as the test uses the returned reference; a second show() lets
        // go of the first page here.
        shown = page;
        ui.pump();
        return *page;
    }

    std::vector<JOVMyDownloadCell*> rows(const View& page) { return ui.findAll<JOVMyDownloadCell>(&page); }

    // Looks the cell up on every call, since a reload may give the row another cell; a reference
    // kept across a reload could belong to another row.
    Button& markOfRow(JOVMyDownloadView& page, int row)
    {
        auto* cell = dynamic_cast<JOVMyDownloadCell*>(page.tableView->cellForRowAt({ 0, row }));
        EXPECT_NE(cell, nullptr);
        return cell->chooseBtn();
    }

    JOVJOVMyCollectionCell& item(JOVMyCollectionView& page, int day, int index)
    {
        // A reload leaves the collection without current cells until it is laid out, so a lookup
        // without this could miss the item or find an old one.
        page.collectionView->layoutIfNeeded();
        auto* cell = dynamic_cast<JOVJOVMyCollectionCell*>(page.collectionView->cellForItemAt({ day, index }));
        EXPECT_NE(cell, nullptr);
        return *cell;
    }

    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<View> shown;
};

// ---- Records ----

TEST(MyGamesRecordsTest, AGameTakesItsRecordIdFromIdAndADayReadsItsGamesAfreshFromItsList)
{
    // "id" is the record's own id and is what a delete sends, while "game_id" names the game that
    // a tap opens. Numbers are read as text, 7 as "7".
    const auto full = JsonRecord::read<JOVMyGameListModel>(
        { { "id", 7 }, { "game_id", "1001" }, { "game_name", "剑侠风云" }, { "total_play_time", 35 }, { "redirect_url", "http://x/c" } });
    EXPECT_EQ(full.record_id, Text("7"));
    EXPECT_EQ(full.total_play_time, Text("35"));
    EXPECT_FALSE(full.isYunGame);
    EXPECT_FALSE(JsonRecord::read<JOVMyGameListModel>({ { "game_id", "1001" } }).record_id.isPresent());

    // count is the number of games the day should report for the list; a null list stands for a
    // day without that key.
    struct Case {
        const char* what;
        nlohmann::json list;
        std::size_t count;
    };
    // The 5 is no game but still counts, so indexes keep matching the positions in the server's
    // list.
    for (const auto& [what, list, count] : { Case { "games", nlohmann::json::array({ game("1", "1001", "a"), 5 }), 2 },
             Case { "an object", nlohmann::json::object(), 0 }, Case { "a text", "1,2", 0 }, Case { "missing", nullptr, 0 } }) {
        SCOPED_TRACE(what);
        nlohmann::json element = { { "date", "2024-06-18" } };
        if (!list.is_null())
            element["list"] = list;
        const auto read = JsonRecord::read<JOVMyCollectGameModel>(element);
        EXPECT_EQ(read.date, Text("2024-06-18"));
        EXPECT_EQ(read.gameCount(), count);
    }
    const auto mixed = JsonRecord::read<JOVMyCollectGameModel>({ { "list", nlohmann::json::array({ game("1", "1001", "a"), 5 }) } });
    EXPECT_EQ(mixed.gameAt(0).game_name, Text("a"));
    // An entry that is no object and an index past the end both give an empty record, so a caller
    // gets a record either way.
    EXPECT_EQ(mixed.gameAt(1), JOVMyGameListModel {});
    EXPECT_EQ(mixed.gameAt(9), JOVMyGameListModel {});
}

// ---- Recently played ----

TEST_F(MyGamesPageTest, RecentlyPlayedListsItsGamesAndAnEmptyListShowsOneRowThatOpensNothing)
{
    auto& page = show<JOVMyDownloadView>();
    EXPECT_THAT(ui.visibleTexts(&page), Contains("萌宠消消乐"));
    EXPECT_THAT(ui.visibleTexts(&page), Contains("萌宠消消乐的特色"));
    EXPECT_TRUE(page.bottomView->isHidden());
    for (auto* row : rows(page))
        EXPECT_TRUE(row->chooseBtn().isHidden());

    // Three shapes of nothing to show: an empty array, a text where the list belongs, and code 0
    // with the games packed into a text. Each must leave the page without rows.
    for (const auto& emptyReply : { reply(200, nlohmann::json::array()), reply(200, "none"), reply(0, threeGames.dump()) }) {
        SCOPED_TRACE(emptyReply.dump());
        env.server().route(JOVMyDownloadView::listPath, FakeReply::json(emptyReply));
        page.requestForkUserMyDownGame();
        ui.pump();
        EXPECT_TRUE(page.dataArr.empty());
        EXPECT_THAT(ui.visibleTexts(&page), ElementsAre("~空空如也~"));
        // The table still has one row when dataArr is empty, stretched to the table's own height
        // to hold the message.
        EXPECT_NEAR(page.tableView->rectForRow({ 0, 0 }).height(), page.tableView->frame().height(), 0.01);
        ASSERT_TRUE(ui.tapText("~空空如也~"));
        EXPECT_EQ(stack->viewControllers().size(), 1u);
    }
    // The last empty reply is still routed, so delete mode opens with nothing to choose and the
    // tap must stop before any request.
    page.reloadViewWithType(true);
    ui.pump();
    ASSERT_TRUE(ui.tapText("删除"));
    EXPECT_EQ(toast(), "请选择要删除的游戏");
    EXPECT_EQ(requestsTo(JOVMyDownloadView::deletePath), 0u);
}

TEST_F(MyGamesPageTest, ChosenRowsAreSentInRowOrderAndAPartialDeleteStaysInDeleteModeWithNothingChosen)
{
    auto& page = show<JOVMyDownloadView>();
    page.reloadViewWithType(true);
    ui.pump();
    EXPECT_FALSE(page.bottomView->isHidden());
    EXPECT_NEAR(page.tableView->frame().maxY(), 600 - JOVToolClass::heightWithPX(116), 0.01);
    EXPECT_NEAR(page.bottomView->frame().height(), JOVToolClass::heightWithPX(116), 0.01);
    // Tapped from the bottom up, so the order of the ids sent can only come from the rows.
    ASSERT_TRUE(ui.tap(markOfRow(page, 2)));
    ASSERT_TRUE(ui.tap(markOfRow(page, 0)));
    EXPECT_TRUE(markOfRow(page, 0).isSelected());
    EXPECT_FALSE(markOfRow(page, 1).isSelected());
    // One inner list for the table's single section, with a slot for each row: the id when chosen,
    // otherwise an empty text. Joining skips the empty slots, which gives "11,13".
    EXPECT_EQ(page.chooseMutArr().entries(), std::vector<std::vector<std::string>>({ { "11", "", "13" } }));

    env.server().route(JOVMyDownloadView::deletePath, FakeReply::json(reply(200, {}, "删除成功")));
    // Taken after the switch to delete mode, whose own fetch must not count as the one that
    // follows the delete.
    const auto listsBefore = requestsTo(JOVMyDownloadView::listPath);
    ASSERT_TRUE(ui.tapText("删除"));
    EXPECT_EQ(sent(JOVMyDownloadView::deletePath, "ids"), std::vector<std::string>({ "11,13" }));
    EXPECT_EQ(toast(), "删除成功");
    // The notice is kept for a delete of every row; here row 1 was left out.
    EXPECT_TRUE(deleteAllNotices().empty());
    EXPECT_EQ(requestsTo(JOVMyDownloadView::listPath), listsBefore + 1);
    EXPECT_TRUE(page.isDelete());
    EXPECT_EQ(page.chooseMutArr().joinedIds(), "");
    // The routed list has not changed, so the same row comes back, and only its choice is gone.
    EXPECT_FALSE(markOfRow(page, 0).isSelected());
}

TEST_F(MyGamesPageTest, ChooseAllFollowsTheRowsAndTwoTapsOnItLeaveNothingChosen)
{
    auto& page = show<JOVMyDownloadView>();
    page.reloadViewWithType(true);
    ui.pump();
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(page.chooseAllBtn->isSelected());
        ASSERT_TRUE(ui.tap(markOfRow(page, row)));
    }
    EXPECT_TRUE(page.chooseAllBtn->isSelected());
    ASSERT_TRUE(ui.tap(markOfRow(page, 1)));
    EXPECT_FALSE(page.chooseAllBtn->isSelected());

    // Rows 0 and 2 are chosen at this point: the tap has to add row 1, not flip each row.
    ASSERT_TRUE(ui.tapText("全选"));
    EXPECT_TRUE(page.chooseAllBtn->isSelected());
    EXPECT_EQ(page.chooseMutArr().joinedIds(), "11,12,13");
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(markOfRow(page, row).isSelected());
    ASSERT_TRUE(ui.tapText("全选"));
    EXPECT_FALSE(page.chooseAllBtn->isSelected());
    // Clearing empties the slots but keeps all three, so a later tap on a row still has its place.
    EXPECT_EQ(page.chooseMutArr().entries(), std::vector<std::vector<std::string>>({ { "", "", "" } }));
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(markOfRow(page, row).isSelected());

    // A switch of the mode clears the choices too.
    ASSERT_TRUE(ui.tapText("全选"));
    // The page is already in delete mode; asking for the same mode again still fetches and clears.
    page.reloadViewWithType(true);
    ui.pump();
    EXPECT_FALSE(page.chooseAllBtn->isSelected());
    EXPECT_EQ(page.chooseMutArr().joinedIds(), "");
}

TEST_F(MyGamesPageTest, DeletingEveryRowReloadsInDeleteModeAndTellsTheScreen)
{
    auto& page = show<JOVMyDownloadView>();
    page.reloadViewWithType(true);
    ui.pump();
    env.server().route(JOVMyDownloadView::deletePath, FakeReply::json(reply(200, {}, "已删除3款游戏")));
    ASSERT_TRUE(ui.tapText("全选"));
    const auto listsBefore = requestsTo(JOVMyDownloadView::listPath);
    ASSERT_TRUE(ui.tapText("删除"));
    EXPECT_EQ(toast(), "已删除3款游戏");
    // The text tells the screen which page deleted everything it listed: "down" here, "collect"
    // from the collection.
    EXPECT_EQ(deleteAllNotices(), std::vector<nlohmann::json>({ "down" }));
    EXPECT_EQ(requestsTo(JOVMyDownloadView::listPath), listsBefore + 1);
    EXPECT_TRUE(page.isDelete());
    EXPECT_FALSE(page.chooseAllBtn->isSelected());
}

TEST_F(MyGamesPageTest, ADeleteReplyShowsItsMessageOrTheToastsOwnARefusalChangesNothingAndALostAnswerReloads)
{
    auto& page = show<JOVMyDownloadView>();
    page.reloadViewWithType(true);
    ui.pump();
    ASSERT_TRUE(ui.tap(markOfRow(page, 1)));
    struct Case {
        const char* what;
        FakeReply reply;
        std::string toast;
    };
    // The order matters: the success clears the choice and the refusal, coming last, leaves row 1
    // chosen for the lost answer below. An absent "msg" leaves the wording to the toast itself.
    const Case replies[] = {
        { "no msg", FakeReply::json({ { "code", 200 } }), "出现了一个未知错误，请稍后再试哦" },
        { "a refusal", FakeReply::json(reply(0, {}, "删除失败")), "删除失败" },
    };
    for (const auto& [what, deleteReply, expected] : replies) {
        SCOPED_TRACE(what);
        // Lets the toast of the round before go, so toast() cannot read it again.
        ui.advance(1.1);
        // A success without "msg" fetched the list again, which cleared the choice.
        if (page.chooseMutArr().joinedIds().empty()) {
            ASSERT_TRUE(ui.tap(markOfRow(page, 1)));
        }
        env.server().route(JOVMyDownloadView::deletePath, deleteReply);
        ASSERT_TRUE(ui.tapText("删除"));
        EXPECT_EQ(toast(), expected);
    }
    // After the refusal the choice is still there.
    EXPECT_EQ(page.chooseMutArr().joinedIds(), "12");

    // A lost answer leaves open which games went: the page starts over from the list the server
    // sends, with nothing chosen.
    ui.advance(1.1);
    const auto lists = env.server().requestsTo(JOVMyDownloadView::listPath).size();
    env.server().route(JOVMyDownloadView::deletePath, FakeReply::transportFailure());
    ASSERT_TRUE(ui.tapText("删除"));
    EXPECT_EQ(toast(), "盒子开小差啦");
    EXPECT_EQ(env.server().requestsTo(JOVMyDownloadView::listPath).size(), lists + 1);
    EXPECT_EQ(page.chooseMutArr().joinedIds(), "");
    EXPECT_TRUE(page.isDelete());
}

TEST_F(MyGamesPageTest, ARowTapOpensTheGameInDeleteModeTooAndATagOutsideTheRowsDoesNothing)
{
    auto& page = show<JOVMyDownloadView>();
    page.reloadViewWithType(true);
    ui.pump();
    // In delete mode only the mark chooses a row; a tap on its text still opens the game.
    ASSERT_TRUE(ui.tapText("三国霸业"));
    auto* detail = dynamic_cast<JOVGameDetailVC*>(stack->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->game_id(), "1003");
    EXPECT_TRUE(stack->lastTransitionAnimated());

    Button stray;
    // With three rows, -1 lies before the first, 3 just past the last, and 10001 is a tag as the
    // collection page uses it. The button must not even look selected.
    for (const int tag : { -1, 3, 10001 }) {
        stray.setTag(tag);
        page.clickChooseBtn(stray);
        EXPECT_FALSE(stray.isSelected());
    }
    EXPECT_EQ(page.chooseMutArr().joinedIds(), "");
}

TEST_F(MyGamesPageTest, AGameWithoutIdCannotBeChosenAndNoEmptyIdIsSent)
{
    // An empty slot means not chosen, so a game with an empty id could not be told from an
    // unchosen one; the page must leave its mark off.
    answer(JOVMyDownloadView::listPath, nlohmann::json::array({ game("11", "1001", "剑侠风云"), game("", "1002", "萌宠消消乐"),
                                             game("13", "1003", "三国霸业") }));
    auto& page = show<JOVMyDownloadView>();
    page.reloadViewWithType(true);
    ui.pump();
    ASSERT_TRUE(ui.tap(markOfRow(page, 1)));
    EXPECT_FALSE(markOfRow(page, 1).isSelected());
    ASSERT_TRUE(ui.tapText("删除"));
    EXPECT_EQ(toast(), "请选择要删除的游戏");

    ui.advance(1.1);
    // Choose-all passes over the game without id in the same way, so the ids sent have no gap such
    // as "11,,13".
    ASSERT_TRUE(ui.tapText("全选"));
    EXPECT_FALSE(markOfRow(page, 1).isSelected());
    env.server().route(JOVMyDownloadView::deletePath, FakeReply::json(reply(200, {}, "删除成功")));
    ASSERT_TRUE(ui.tapText("删除"));
    EXPECT_EQ(sent(JOVMyDownloadView::deletePath, "ids"), std::vector<std::string>({ "11,13" }));
}

TEST_F(MyGamesPageTest, AListReplyThatANewerRequestOvertookIsDropped)
{
    auto& page = show<JOVMyDownloadView>();
    // Held replies wait until the test delivers them by position, 0 being the oldest request. The
    // first request is to get three games, the second only one.
    env.server().setHoldsReplies(true);
    answer(JOVMyDownloadView::listPath, threeGames);
    page.reloadViewWithType(true);
    answer(JOVMyDownloadView::listPath, nlohmann::json::array({ game("12", "1002", "萌宠消消乐") }));
    page.reloadViewWithType(false);
    // The newer reply goes first and the older one after it; were the older applied, the page
    // would end with three games.
    env.server().deliverHeldReply(JOVMyDownloadView::listPath, 1);
    env.server().deliverHeldReply(JOVMyDownloadView::listPath, 0);
    ui.pump();
    ASSERT_EQ(page.dataArr.size(), 1u);
    EXPECT_EQ(page.dataArr[0].record_id, Text("12"));
}

TEST_F(MyGamesPageTest, AReusedRowWithoutIconShowsTheGreySquare)
{
    JOVMyDownloadCell cell;
    // A leftover picture makes this cell look like one used before by a game with an icon.
    cell.iconImgView().setImage(platform::graphics::Image::named("downlaod_btn_selected"));
    cell.showGame(JsonRecord::read<JOVMyGameListModel>(game("11", "1001", "剑侠风云")), "");
    EXPECT_EQ(cell.iconImgView().image(), nullptr);
    EXPECT_EQ(cell.iconImgView().backgroundColor(), JOVToolClass::getColorWithHexString("#E2E2E2", 1));
    EXPECT_TRUE(cell.featuresLab().isHidden());

    // Shown first, as a row from delete mode would have it, so that hiding it is a real change.
    cell.chooseBtn().setHidden(false);
    cell.showEmpty();
    // The type is spelled out because the pointers differ in type, and a bare braced list of them
    // could not be deduced.
    for (View* gone : std::initializer_list<View*> { &cell.iconImgView(), &cell.game_nameLab(), &cell.lineView(), &cell.chooseBtn() })
        EXPECT_TRUE(gone->isHidden());
    EXPECT_FALSE(cell.emptyLab().isHidden());
}

// ---- The collection ----

TEST_F(MyGamesPageTest, AnEmptyCollectionShowsOneScreenSizedItemUnderAWhiteHeaderThatOpensNothing)
{
    answer(JOVMyCollectionView::listPath, nlohmann::json::array());
    auto& page = show<JOVMyCollectionView>();
    ASSERT_EQ(page.collectionView->sectionCount(), 1);
    ASSERT_EQ(page.collectionView->itemCount(0), 1);
    const auto screen = JOVDeviceFacts::screenBounds();
    EXPECT_EQ(page.collectionView->rectForItem({ 0, 0 }).size, screen.size);
    auto& empty = item(page, 0, 0);
    EXPECT_FALSE(empty.emptyLab->isHidden());
    EXPECT_TRUE(empty.iconImgView->isHidden());
    EXPECT_TRUE(empty.game_nameLab->isHidden());
    EXPECT_TRUE(empty.chooseBtn->isHidden());
    auto* header = dynamic_cast<JOVCollectionReusableView*>(page.collectionView->supplementaryViewAt(SupplementaryKind::header, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->timeLab->text(), "");
    EXPECT_EQ(header->backgroundColor(), JOVToolClass::getColorWithHexString("#ffffff", 1));

    ASSERT_TRUE(ui.tapText("~空空如也~"));
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    page.reloadViewWithType(true);
    ui.pump();
    ASSERT_TRUE(ui.tapText("删除"));
    EXPECT_EQ(toast(), "请选择要删除的游戏");
}

TEST_F(MyGamesPageTest, DaysShowTheirHeadersAndGamesFourToALineAndChosenGamesAreSentDayByDay)
{
    auto& page = show<JOVMyCollectionView>();
    ASSERT_EQ(page.collectionView->sectionCount(), 2);
    EXPECT_EQ(page.collectionView->itemCount(0), 3);
    EXPECT_EQ(page.collectionView->itemCount(1), 2);
    auto* header = dynamic_cast<JOVCollectionReusableView*>(page.collectionView->supplementaryViewAt(SupplementaryKind::header, 1));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->timeLab->text(), "2024-06-12");
    EXPECT_EQ(header->backgroundColor(), JOVToolClass::getColorWithHexString("#E2E2E2", 1));
    EXPECT_NEAR(header->frame().height(), JOVToolClass::heightWithPX(70), 0.01);
    EXPECT_EQ(item(page, 1, 1).game_nameLab->text(), "江湖令");
    EXPECT_TRUE(item(page, 0, 0).chooseBtn->isHidden());

    page.reloadViewWithType(true);
    ui.pump();
    EXPECT_NEAR(page.collectionView->frame().height(), 600 - JOVToolClass::heightWithPX(116), 0.01);
    // A tag is (day + 1) * 10000 + index: game 1 of day 0 has 10001 and game 0 of day 1 has 20000.
    // This keeps days apart only while a day has at most 10000 games, and makes every valid tag at
    // least 10000.
    EXPECT_EQ(item(page, 0, 1).chooseBtn->tag(), 10001);
    EXPECT_EQ(item(page, 1, 0).chooseBtn->tag(), 20000);
    // The later day is tapped first, yet its id must be sent last.
    ASSERT_TRUE(ui.tap(*item(page, 1, 0).chooseBtn));
    ASSERT_TRUE(ui.tap(*item(page, 0, 1).chooseBtn));
    EXPECT_TRUE(item(page, 0, 1).chooseBtn->isSelected());
    // One inner list for each day and a slot for each of its games, unlike the single list of the
    // played games.
    EXPECT_EQ(page.chooseMutArr().entries(), std::vector<std::vector<std::string>>({ { "", "22", "" }, { "24", "" } }));
    env.server().route(JOVMyCollectionView::deletePath, FakeReply::json(reply(200, {}, "删除成功")));
    ASSERT_TRUE(ui.tapText("删除"));
    EXPECT_EQ(sent(JOVMyCollectionView::deletePath, "ids"), std::vector<std::string>({ "22,24" }));
    EXPECT_TRUE(page.isDelete());
    ui.screenshotNamed("my-games-collection-delete-mode");

    // An item tap opens its game, in delete mode too.
    ui.advance(1.1);
    ASSERT_TRUE(ui.tapText("天天钓鱼"));
    auto* detail = dynamic_cast<JOVGameDetailVC*>(stack->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->game_id(), "1006");
}

TEST_F(MyGamesPageTest, ChoosingEveryCollectedGameSelectsChooseAllAndDeletingThemTellsTheScreen)
{
    auto& page = show<JOVMyCollectionView>();
    page.reloadViewWithType(true);
    ui.pump();
    const std::pair<int, int> games[] = { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 }, { 1, 1 } };
    for (const auto& [day, index] : games) {
        EXPECT_FALSE(page.chooseAllBtn->isSelected());
        ASSERT_TRUE(ui.tap(*item(page, day, index).chooseBtn));
    }
    EXPECT_TRUE(page.chooseAllBtn->isSelected());
    ASSERT_TRUE(ui.tap(*item(page, 0, 2).chooseBtn));
    EXPECT_FALSE(page.chooseAllBtn->isSelected());
    ASSERT_TRUE(ui.tap(*item(page, 0, 2).chooseBtn));

    env.server().route(JOVMyCollectionView::deletePath, FakeReply::json(reply(200, {}, "删除成功")));
    ASSERT_TRUE(ui.tapText("删除"));
    EXPECT_EQ(sent(JOVMyCollectionView::deletePath, "ids"), std::vector<std::string>({ "21,22,23,24,25" }));
    EXPECT_EQ(deleteAllNotices(), std::vector<nlohmann::json>({ "collect" }));
}

TEST_F(MyGamesPageTest, TagsNameTheDayAndTheGameAndATagOutsideTheGamesDoesNothing)
{
    // A full line, an empty day and a single game: the empty day in the middle must still use up
    // its number, so the last day's tags start at 30000.
    answer(JOVMyCollectionView::listPath, nlohmann::json::array({
                                              day("2024-06-18", nlohmann::json::array({ game("1", "1001", "a"), game("2", "1002", "b"),
                                                                    game("3", "1003", "c"), game("4", "1004", "d") })),
                                              day("2024-06-17", nlohmann::json::array()),
                                              day("2024-06-16", nlohmann::json::array({ game("5", "1005", "e") })),
                                          }));
    auto& page = show<JOVMyCollectionView>();
    page.reloadViewWithType(true);
    ui.pump();
    EXPECT_EQ(item(page, 0, 3).chooseBtn->tag(), 10003);
    EXPECT_EQ(item(page, 2, 0).chooseBtn->tag(), 30000);
    // An empty day keeps its header and an empty list of choices.
    EXPECT_EQ(page.collectionView->itemCount(1), 0);
    EXPECT_NE(page.collectionView->supplementaryViewAt(SupplementaryKind::header, 1), nullptr);
    // The empty list keeps later days at their own positions. at() throws if the day has no list,
    // where [] would read past the end.
    EXPECT_EQ(page.chooseMutArr().entries().at(1).size(), 0u);

    Button stray;
    // 0 and 9999 lie below the first day, 10004 is one past its four games, 20000 is the empty
    // day, 40000 a fourth day that does not exist, and -10000 has no day at all.
    for (const int tag : { 0, 9999, 10004, 20000, 40000, -10000 }) {
        stray.setTag(tag);
        page.clickChooseBtn(stray);
        EXPECT_FALSE(stray.isSelected()) << tag;
    }
    EXPECT_EQ(page.chooseMutArr().joinedIds(), "");
}

TEST_F(MyGamesPageTest, ItemsAreAQuarterOfTheScreenLessTheirSpacingAndAReusedItemWithoutIconIsGrey)
{
    const auto size = JOVMyCollectionView::gameItemSize(375);
    // Four items with 12.5 of spacing each: (375 - 50) / 4 = 81.25.
    EXPECT_NEAR(size.width, (375 - 4 * 12.5) / 4, 0.001);
    EXPECT_NEAR(size.height, JOVToolClass::heightWithPX(250), 0.001);

    auto& page = show<JOVMyCollectionView>();
    EXPECT_EQ(page.collectionView->rectForItem({ 0, 2 }).size, size);
    // Four fit in a line: the fifth game of a day would start the next line.
    EXPECT_DOUBLE_EQ(page.collectionView->rectForItem({ 0, 0 }).y(), page.collectionView->rectForItem({ 0, 2 }).y());

    // A picture is planted in every cell, so after the reload a reused one has something to clear.
    for (auto* cell : ui.findAll<JOVJOVMyCollectionCell>(&page))
        cell->iconImgView->setImage(platform::graphics::Image::named("downlaod_btn_selected"));
    page.collectionView->reloadData();
    // Lays out at once, so that the checks see the cells as filled after the reload.
    page.collectionView->layoutIfNeeded();
    for (auto* cell : ui.findAll<JOVJOVMyCollectionCell>(&page)) {
        EXPECT_EQ(cell->iconImgView->image(), nullptr);
        EXPECT_EQ(cell->iconImgView->backgroundColor(), JOVToolClass::getColorWithHexString("#E2E2E2", 1));
    }
}

// ---- Cloud games ----

TEST_F(MyGamesPageTest, CloudGamesShowTheMinutesPlayedAndAFailedReplyKeepsTheRows)
{
    // Minutes as a number, missing, and as a text: the three forms the label must cope with.
    answer(YunGameSubView::listPath, nlohmann::json::array({
                                         game("1", "1001", "剑侠风云", { { "total_play_time", 35 }, { "redirect_url", "http://c/1001" } }),
                                         game("2", "1010", "梦幻西行", { { "redirect_url", "http://c/1010" } }),
                                         game("3", "1019", "神域战记", { { "total_play_time", "7" }, { "redirect_url", "http://c/1019" } }),
                                     }));
    auto& page = show<YunGameSubView>();
    ASSERT_EQ(page.dataArr.size(), 3u);
    EXPECT_TRUE(page.dataArr[0].isYunGame);
    EXPECT_THAT(ui.visibleTexts(&page), Contains("已玩35分钟"));
    // This is what the label would read if the game without minutes showed it with nothing filled
    // in.
    EXPECT_THAT(ui.visibleTexts(&page), Not(Contains("已玩分钟")));
    EXPECT_EQ(ui.findAllText("开始云游", &page).size(), 3u);
    EXPECT_EQ(ui.findImage("downlaod_btn_normal", &page), nullptr);
    EXPECT_THAT(frame_checks::pastTheSideEdges(ui.window(), ui.window().bounds().width()), ::testing::IsEmpty());
    ui.screenshotNamed("my-games-cloud-rows");

    // A refusal and a lost answer must both leave the three rows as they are, while a good reply
    // without a list, further down, empties the page.
    for (const auto& failure : { FakeReply::json(reply(500, nlohmann::json::array(), "服务器错误")), FakeReply::transportFailure() }) {
        env.server().route(YunGameSubView::listPath, failure);
        page.requestForkUserMyDownGame();
        ui.pump();
        EXPECT_EQ(page.dataArr.size(), 3u);
    }
    answer(YunGameSubView::listPath, "none");
    page.requestForkUserMyDownGame();
    ui.pump();
    EXPECT_TRUE(page.dataArr.empty());
    EXPECT_THAT(ui.visibleTexts(&page), ElementsAre("~空空如也~"));
}

// The page asks again when the delete bar comes and goes: an older reply that comes last is dropped.
TEST_F(MyGamesPageTest, CloudGamesApplyOnlyTheReplyToTheNewestRequest)
{
    answer(YunGameSubView::listPath, nlohmann::json::array());
    auto& page = show<YunGameSubView>();
    // Held only from here on, so that the page's first fetch is over and the two requests below
    // are 0 and 1.
    env.server().setHoldsReplies(true);
    answer(YunGameSubView::listPath, nlohmann::json::array({ game("1", "1001", "旧的列表") }));
    page.requestForkUserMyDownGame();
    answer(YunGameSubView::listPath, nlohmann::json::array({ game("2", "1010", "新的列表") }));
    page.requestForkUserMyDownGame();
    ASSERT_EQ(env.server().heldReplyCount(YunGameSubView::listPath), 2u);
    env.server().deliverHeldReply(YunGameSubView::listPath, 1);
    ui.pump();
    env.server().deliverHeldReply(YunGameSubView::listPath, 0);
    ui.pump();
    ASSERT_EQ(page.dataArr.size(), 1u);
    EXPECT_EQ(page.dataArr[0].game_name, Text("新的列表"));
}

TEST_F(MyGamesPageTest, StartingACloudGameOpensItsOwnPageUnanimatedAndARowOpensTheGame)
{
    answer(YunGameSubView::listPath, nlohmann::json::array({
                                         game("1", "1001", "剑侠风云", { { "redirect_url", "http://c/1001" } }),
                                         game("2", "1010", "梦幻西行", { { "redirect_url", "http://c/1010" } }),
                                         game("3", "1019", "神域战记", { { "redirect_url", "http://c/1019" } }),
                                     }));
    // Logged in, so that the cloud page stays on top instead of asking for a login.
    logIn();
    auto& page = show<YunGameSubView>();
    // The last row is used, so a button that took the first row's address would be noticed.
    auto* third = dynamic_cast<JOVMyDownloadCell*>(page.tableView->cellForRowAt({ 0, 2 }));
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(ui.tap(third->yunGameBtn()));
    auto* cloud = dynamic_cast<JOVCloudGameViewController*>(stack->topViewController());
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->webUrl(), "http://c/1019");
    EXPECT_FALSE(stack->lastTransitionAnimated());
    stack->popViewController(false);
    // Past the toast of the cloud page's code request, which this test does not answer.
    ui.advance(1.1);

    Button stray;
    // With three games 3 is the first tag out of range, so nothing may open.
    stray.setTag(3);
    page.launcherYunGame(stray);
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    ASSERT_TRUE(ui.tapText("梦幻西行"));
    auto* detail = dynamic_cast<JOVGameDetailVC*>(stack->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->game_id(), "1010");
    EXPECT_TRUE(stack->lastTransitionAnimated());
}

TEST_F(MyGamesPageTest, TheEmptyCloudRowHasNoStartButtonAndOpensNothing)
{
    // No answer is routed here; the cloud list is empty unless a test sets one.
    auto& page = show<YunGameSubView>();
    EXPECT_THAT(ui.visibleTexts(&page), ElementsAre("~空空如也~"));
    EXPECT_TRUE(ui.findAllText("开始云游", &page).empty());
    ASSERT_TRUE(ui.tapText("~空空如也~"));
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

} // namespace

TEST_F(MyGamesPageTest, ADoubleTapOnDeleteSendsTheChosenRowsOnce)
{
    auto& page = show<JOVMyDownloadView>();
    page.reloadViewWithType(true);
    ui.pump();
    ASSERT_TRUE(ui.tap(markOfRow(page, 0)));
    env.server().route(JOVMyDownloadView::deletePath, FakeReply::json(reply(200, {}, "删除成功")));
    // An ASSERT needs a function without a result, which this lambda is, and on failure it ends
    // only the lambda, not the test.
    EXPECT_EQ(requestsOfADoubleTap(env, JOVMyDownloadView::deletePath, [&] { ASSERT_TRUE(ui.tapText("删除")); }), 1u);
    EXPECT_EQ(sent(JOVMyDownloadView::deletePath, "ids"), std::vector<std::string>({ "11" }));
    EXPECT_EQ(toast(), "删除成功");
}

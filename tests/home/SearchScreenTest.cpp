/*
 * Drives the search screen through a simulated UI and a fake server, from the hot list it opens
 * on, through typed searches, to detail pages and cancelling. The fixture registers default
 * replies before a screen exists, open() pushes the screen and pumps, and type() adds text and
 * pumps again, so request and reply have run their course before a check. The tests share the
 * search pointer that open() fills, so open() has to come first. A test changes the server's
 * behaviour between steps with answer(), or holds replies back and delivers them by hand when
 * order matters.
 */
#include "game/JOVGameDetailVC.h"
#include "game/JOVInfomationDetailVC.h"
#include "gift/JOVGiftDetailVC.h"
#include "home/JOVSearchBaseVC.h"
#include "home/JOVSearchCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "tests/home/DiscoveryTestSupport.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using namespace discovery_test;
using design::h;
using design::hex;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The name goes under both game_name and relation_game_name, so a game row reads the same
// whichever of the two the current look of the screen uses.
nlohmann::json hotGame(const std::string& gameId, const std::string& name)
{
    return { { "game_id", gameId }, { "game_name", name }, { "relation_game_name", name }, { "sdk_version", "2" } };
}

// The bare 7 is not a game object. The tests expect two rows from this list, so a malformed entry
// has to be dropped without costing its neighbours.
const nlohmann::json hotList = nlohmann::json::array({ hotGame("1001", "剑侠风云"), hotGame("1003", "三国霸业"), 7 });

nlohmann::json matches(nlohmann::json games, nlohmann::json gifts, nlohmann::json articles)
{
    return okReply({ { "game", std::move(games) }, { "gift", std::move(gifts) }, { "article", std::move(articles) } });
}

// A gift row is expected to read as game_name followed by giftbag_name: the first gift gives
// "剑侠风云新手礼包", while the second has an empty game_name and gives just "无名礼包".
const nlohmann::json swordMatches = matches(nlohmann::json::array({ hotGame("1001", "剑侠风云") }),
    nlohmann::json::array({ { { "gift_id", "5001" }, { "giftbag_name", "新手礼包" }, { "game_name", "剑侠风云" } },
        { { "gift_id", "5009" }, { "giftbag_name", "无名礼包" }, { "game_name", "" } } }),
    nlohmann::json::array({ { { "article_id", "3004" }, { "post_title", "剑侠风云新手攻略" } } }));

class SearchScreenTest : public DiscoveryTest {
protected:
    // Set in the constructor so that the request made on opening already finds a reply. A test
    // overrides either route by calling answer() again.
    SearchScreenTest()
    {
        answer(JOVSearchBaseVC::hotListPath, okReply(hotList));
        answer(JOVSearchBaseVC::searchPath, swordMatches);
    }

    JOVSearchBaseVC& open()
    {
        search = std::make_shared<JOVSearchBaseVC>();
        navigation->pushViewController(search, false);
        ui.pump();
        return *search;
    }

    // Forces layout before asking for the cell, so that the look checked is the one after the
    // latest reload.
    JOVSearchCell& row(int section, int index)
    {
        search->tableView->layoutIfNeeded();
        auto* cell = dynamic_cast<JOVSearchCell*>(search->tableView->cellForRowAt({ section, index }));
        EXPECT_NE(cell, nullptr) << ui.outline();
        return *cell;
    }
    // Flattens the sections in order and reads rowText() instead of cells, so the result does not
    // depend on which rows are laid out. Where one section ends is lost here; tests check
    // sectionArr for that.
    std::vector<std::string> rowTexts()
    {
        std::vector<std::string> texts;
        for (int section = 0; section < search->tableView->sectionCount(); ++section) {
            for (int index = 0; index < search->tableView->rowCount(section); ++index)
                texts.push_back(search->rowText(section, index));
        }
        return texts;
    }
    // Appends to what the field holds: type("剑") and then type("侠") leaves "剑侠". A failed
    // ASSERT_TRUE returns from this helper but does not end the calling test.
    void type(const std::string& text)
    {
        ASSERT_TRUE(ui.type(*search->textField, text));
        ui.pump();
    }

    std::shared_ptr<JOVSearchBaseVC> search;
};

} // namespace

TEST_F(SearchScreenTest, OpensOnTheHotListInItsOwnLook)
{
    open();
    ASSERT_EQ(requestsTo(JOVSearchBaseVC::hotListPath), 1u);
    EXPECT_EQ(lastField(JOVSearchBaseVC::hotListPath, "limit"), "7");
    EXPECT_EQ(requestsTo(JOVSearchBaseVC::searchPath), 0u);
    EXPECT_EQ(search->textField->placeholder(), "搜索游戏");
    EXPECT_NE(ui.findText("取消"), nullptr);
    EXPECT_THAT(search->sectionArr, ElementsAre("热门搜索"));
    EXPECT_THAT(rowTexts(), ElementsAre("剑侠风云", "三国霸业"));
    EXPECT_EQ(row(0, 0).titleLab().textColor(), hex("#2089FE"));
    EXPECT_FALSE(row(0, 0).lineView().isHidden());
    // The hot look uses 119 and the result look 100, so the row height tells the two apart just as
    // colour and line do.
    EXPECT_NEAR(search->tableView->rectForRow({ 0, 0 }).height(), h(119), 1e-9);
    ui.screenshotNamed("search-hot-list");

    ASSERT_TRUE(ui.tapText("三国霸业"));
    ui.pump();
    auto* detail = dynamic_cast<JOVGameDetailVC*>(ui.topScreen());
    ASSERT_NE(detail, nullptr) << ui.outline();
    // The id of the second row, which shows that the tap was mapped to its own entry and not to
    // the first one.
    EXPECT_EQ(detail->game_id(), "1003");
}

TEST_F(SearchScreenTest, EveryChangeSearchesTheTextAsTypedAndEmptyTextGoesBackToTheHotList)
{
    open();
    type("剑");
    // The field now holds "剑 ". The trailing space must neither be trimmed from the keyword nor
    // keep the second search from being sent.
    type(" ");
    ASSERT_EQ(requestsTo(JOVSearchBaseVC::searchPath), 2u);
    EXPECT_EQ(env.server().requestsTo(JOVSearchBaseVC::searchPath)[0].field("keyword"), "剑");
    EXPECT_EQ(lastField(JOVSearchBaseVC::searchPath, "keyword"), "剑 ");
    EXPECT_TRUE(search->isResultView);
    EXPECT_THAT(search->sectionArr, ElementsAre("游戏", "礼包", "活动"));
    EXPECT_THAT(rowTexts(), ElementsAre("剑侠风云", "剑侠风云新手礼包", "无名礼包", "剑侠风云新手攻略"));
    EXPECT_EQ(row(0, 0).titleLab().textColor(), hex("#222222"));
    EXPECT_TRUE(row(0, 0).lineView().isHidden());
    EXPECT_NEAR(search->tableView->rectForRow({ 0, 0 }).height(), h(100), 1e-9);
    ui.screenshotNamed("search-results");

    // Emptying the field asks for the hot list and turns the look at once, before the reply.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.clear(*search->textField));
    ui.pump();
    // One request from opening and one from emptying the field.
    EXPECT_EQ(requestsTo(JOVSearchBaseVC::hotListPath), 2u);
    EXPECT_FALSE(search->isResultView);
    EXPECT_EQ(row(0, 0).titleLab().textColor(), hex("#2089FE"));
    EXPECT_FALSE(row(0, 0).lineView().isHidden());
    // Rows still from the search show their relation_game_name: an article has none.
    EXPECT_EQ(search->rowText(2, 0), "");
    env.server().setHoldsReplies(false);
    // Each delivery takes the reply at index 0 and shortens the queue until none is left. Holding
    // is switched off first so that a new request does not join it.
    while (env.server().heldReplyCount() > 0)
        env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_THAT(search->sectionArr, ElementsAre("热门搜索"));
}

TEST_F(SearchScreenTest, SectionsOnlyForListsWithEntries)
{
    open();
    // An empty list and a string where a list belongs both give no section, and neither spoils the
    // article list beside them.
    answer(JOVSearchBaseVC::searchPath,
        okReply({ { "game", nlohmann::json::array() }, { "gift", "none" }, { "article", nlohmann::json::array({ { { "article_id", "3009" }, { "post_title", "漂移技巧" } } }) } }));
    type("漂");
    EXPECT_THAT(search->sectionArr, ElementsAre("活动"));
    // Here the data of a successful reply is an array instead of an object. That counts as no
    // matches, so the screen empties without a toast.
    answer(JOVSearchBaseVC::searchPath, okReply(nlohmann::json::array()));
    type("移");
    EXPECT_THAT(search->sectionArr, IsEmpty());
    EXPECT_EQ(search->tableView->sectionCount(), 0);
    EXPECT_EQ(toast(), "");
}

TEST_F(SearchScreenTest, RowsOpenTheirGameGiftOrArticle)
{
    open();
    type("剑");
    struct Case {
        int section;
        std::string screen;
    } cases[] = { { 0, "JOVGameDetailVC" }, { 1, "JOVGiftDetailVC" }, { 2, "JOVInfomationDetailVC" } };
    for (const auto& [section, screen] : cases) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(ui.tap(row(section, 0)));
        ui.pump();
        // The name check makes sure that one of the casts below matches; without it a wrong screen
        // would skip all three id checks unnoticed.
        EXPECT_EQ(topScreen(), screen);
        if (auto* game = dynamic_cast<JOVGameDetailVC*>(ui.topScreen())) {
            EXPECT_EQ(game->game_id(), "1001");
        }
        if (auto* gift = dynamic_cast<JOVGiftDetailVC*>(ui.topScreen())) {
            EXPECT_EQ(gift->gift_id(), "5001");
        }
        if (auto* article = dynamic_cast<JOVInfomationDetailVC*>(ui.topScreen())) {
            EXPECT_EQ(article->article_id(), "3004");
        }
        navigation->popViewController(false);
        // Past the toast of the page's own load, which the test server does not answer.
        ui.advance(1.5);
        // Stops the loop at once, because the next case taps a row of the search screen.
        ASSERT_EQ(ui.topScreen(), search.get());
    }
}

TEST_F(SearchScreenTest, AFailedSearchToastsAndKeepsTheRows)
{
    open();
    // A reply with an error code and a message shows the server's own message. The two failures
    // further down carry none, so fixed texts appear instead.
    answer(JOVSearchBaseVC::searchPath, { { "code", 500 }, { "msg", "搜索太频繁" } });
    type("剑");
    EXPECT_EQ(toast(), "搜索太频繁");
    // The hot rows stay, now in the result look, and still open their games.
    EXPECT_THAT(rowTexts(), ElementsAre("剑侠风云", "三国霸业"));
    // The look follows the text in the field and not the outcome of the search, so hot rows turn
    // to the result colour although the search failed.
    EXPECT_EQ(row(0, 0).titleLab().textColor(), hex("#222222"));
    ui.advance(1.5);
    ASSERT_TRUE(ui.tap(row(0, 1)));
    ui.pump();
    EXPECT_EQ(topScreen(), "JOVGameDetailVC");
    navigation->popViewController(false);
    ui.advance(1.5);

    env.server().route(JOVSearchBaseVC::searchPath, platform::testing::FakeReply::transportFailure());
    type("侠");
    EXPECT_EQ(toast(), "盒子开小差啦");
    ui.advance(1.5);
    // The whole reply is an array here, not just its data, so there is no code to read and it
    // counts as an unknown error.
    answer(JOVSearchBaseVC::searchPath, nlohmann::json::array());
    type("风");
    EXPECT_EQ(toast(), "出现了一个未知错误，请稍后再试哦");
    EXPECT_THAT(search->sectionArr, ElementsAre("热门搜索"));

    // A failed hot list is silent.
    ui.advance(1.5);
    answer(JOVSearchBaseVC::hotListPath, { { "code", 500 }, { "msg", "热门失败" } });
    ASSERT_TRUE(ui.clear(*search->textField));
    ui.pump();
    EXPECT_EQ(toast(), "");
}

TEST_F(SearchScreenTest, OnlyTheReplyForTheTextInTheFieldIsApplied)
{
    open();
    env.server().setHoldsReplies(true);
    // The failure is routed for "剑" and the match for "剑侠", so the older request is the one with
    // the bad reply.
    answer(JOVSearchBaseVC::searchPath, { { "code", 500 }, { "msg", "旧的失败" } });
    type("剑");
    answer(JOVSearchBaseVC::searchPath, matches(nlohmann::json::array({ hotGame("1001", "剑侠风云") }), nlohmann::json::array(), nlohmann::json::array()));
    type("侠");
    ASSERT_EQ(env.server().heldReplyCount(JOVSearchBaseVC::searchPath), 2u);
    // The newer reply arrives first and fills the list. The older failure then comes in late and
    // must neither show its toast nor replace the rows.
    env.server().deliverHeldReply(JOVSearchBaseVC::searchPath, 1);
    ui.pump();
    env.server().deliverHeldReply(JOVSearchBaseVC::searchPath, 0);
    ui.pump();
    EXPECT_EQ(toast(), "");
    EXPECT_THAT(search->sectionArr, ElementsAre("游戏"));
}

TEST_F(SearchScreenTest, CancelClosesTheScreen)
{
    open();
    ASSERT_TRUE(ui.tapText("取消"));
    ui.pump();
    EXPECT_EQ(ui.topScreen(), root.get());
}

TEST_F(SearchScreenTest, ALongKeywordScrollsTheSearchBoxSoWhatIsTypedStaysInSight)
{
    open();
    type("剑侠风云之御剑飞行周末狂欢礼包兑换码领取活动与新手攻略大全");
    auto& field = *search->textField;
    // Box and caret are both taken in window coordinates so their edges can be compared directly;
    // the 0.01 allows for rounding.
    const Rect box = field.frameInWindow();
    const Rect caret = field.caretRectInWindow();
    EXPECT_GT(field.textScroll(), 0) << "the keyword's start has moved out to the left";
    EXPECT_GE(caret.minX(), box.minX() - 0.01);
    EXPECT_LE(caret.maxX(), box.maxX() + 0.01);
}

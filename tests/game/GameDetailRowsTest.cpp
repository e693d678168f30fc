/*
 * Opens a game's detail page against a fake server, moves it between its tabs and compares the
 * rows with the JSON the server was told to give. The usual path is to set the answer for a route,
 * open the page or choose a tab, force the layout, then read or tap cells and look at the
 * requests, toast, pop-up or top screen that follow. The order counts: choosing a tab sends the
 * request for its list, so an answer set later reaches only the next request. Going to another tab
 * and back is how these tests make the page ask again.
 */
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVToolClass.h"
#include "account/JOVLoginVC.h"
#include "game/JOVArticleTableViewCell.h"
#include "game/JOVGameDetailCell.h"
#include "game/JOVGameDetailGiftView.h"
#include "game/JOVGameDetailRows.h"
#include "game/JOVGiftTableViewCell.h"
#include "game/JOVInfomationDetailVC.h"
#include "game/JOVServerTableViewCell.h"
#include "gift/JOVGiftDetailVC.h"
#include "gift/JOVReceiveSucView.h"
#include "platform/core/Pasteboard.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/game/GameDetailFixture.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace platform::ui;
using platform::graphics::Font;
using platform::testing::FakeReply;

namespace {

// Adds the two things the tests below repeat: a page already standing on a list tab, and gift
// records to fill it. The calls that set answers, open the page, choose tabs and fetch cells are
// inherited.
class GameDetailRowsTest : public GameDetailTest {
protected:
    // The page on the tab `tab`, whose list `path` answers `list`.
    std::shared_ptr<JOVGameDetailVC> openOnTab(Button& (JOVSectionHeaderView::*tab)() const, const std::string& path,
        const nlohmann::json& list)
    {
        // The answer has to be in place before the tab is chosen, since that choice sends the
        // request. The layout pass afterwards lets the table build its rows, which callers then
        // fetch with cellAt. The tab comes as a pointer to the strip's getter, so one helper
        // serves every list tab.
        answer(path, success(list));
        auto detail = open();
        chooseTab(tab);
        detail->tableView->layoutIfNeeded();
        return detail;
    }

    static nlohmann::json pack(const std::string& id, nlohmann::json changes = nlohmann::json::object())
    {
        // The defaults describe a pack that anyone may claim: not received, no code, vip 0, and 2
        // of 3 left, which a row shows as 66.66%. Numbers and times are texts here, so changes
        // passed by the tests are texts too.
        nlohmann::json record { { "gift_id", id }, { "giftbag_name", "新手礼包" }, { "remain_num", "2" }, { "novice_num", "3" },
            { "digest", "元宝×200" }, { "desribe", "在福利界面兑换" }, { "start_time", "1735660800" }, { "end_time", "0" },
            { "received", "0" }, { "vip", "0" }, { "novice", "" } };
        // update overwrites the keys named in changes and keeps the rest, so a test names only
        // what differs. Nothing links the fields: a pack given received "1" also needs its novice,
        // or it would be a claimed pack without a code.
        record.update(changes);
        return record;
    }

    // Seconds since the epoch as text, moved by whole days of 86400 seconds: when(-1) is this
    // moment yesterday. The clock is read on each call, so a test that compares a shown time has
    // to keep the returned string instead of calling again.
    static std::string when(long days) { return std::to_string(static_cast<long long>(std::time(nullptr)) + days * 86400); }
};

} // namespace

TEST_F(GameDetailRowsTest, TheStripStartsOnTheIntroductionAndReportsEachChangeOnce)
{
    auto detail = open();
    auto& tabs = strip();
    // The look at the start is not the look after a change. The chosen tab begins at size 18 and
    // the server tab in a heavy 20, while after a tap the loop below expects a bold 20 for the
    // chosen tab and a medium 14 for the other three.
    EXPECT_EQ(tabs.featuresBtn().titleFont(), Font::named("Helvetica-Bold", 18));
    EXPECT_EQ(tabs.serverBtn().titleFont(), Font::named("PingFang-SC-Heavy", 20));
    EXPECT_EQ(tabs.lineMutArr()[0]->backgroundColor(), design::hex("#2089FE"));
    EXPECT_EQ(&tabs.selectedBtn(), &tabs.featuresBtn());

    std::vector<int> reported;
    // The block is set once the page is open, so the starting choice is not collected. The second
    // tap finds its tab already chosen and must add nothing, which leaves the single index 2.
    tabs.setIndexBlock([&](int index) { reported.push_back(index); });
    ASSERT_TRUE(ui.tap(tabs.serverBtn()));
    ASSERT_TRUE(ui.tap(tabs.serverBtn()));
    EXPECT_EQ(reported, std::vector<int> { 2 });
    EXPECT_EQ(&tabs.selectedBtn(), &tabs.serverBtn());
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const bool chosen = index == 2;
        EXPECT_EQ(tabs.btnMutArr()[index]->isSelected(), chosen);
        EXPECT_EQ(tabs.btnMutArr()[index]->titleFont(),
            chosen ? Font::named("Helvetica-Bold", 20) : Font::named("PingFang-SC-Medium", 14));
        EXPECT_EQ(tabs.lineMutArr()[index]->backgroundColor(), chosen ? design::hex("#2089FE") : Color::clear());
    }
    // The bar sits under its tab, 10 design pixels left of the tab's centre, on the tab's bottom.
    tabs.layoutIfNeeded();
    const Rect tab = tabs.serverBtn().frame();
    const Rect bar = tabs.lineMutArr()[2]->frame();
    // A design pixel is not a point, so the offset goes through design::w just as the page's own
    // measures do; a bare 10 would be compared in the wrong unit.
    EXPECT_DOUBLE_EQ(bar.midX(), tab.midX() - design::w(10));
    EXPECT_DOUBLE_EQ(bar.maxY(), tab.maxY());
    EXPECT_DOUBLE_EQ(tab.height(), design::h(130));
}

TEST_F(GameDetailRowsTest, OnlyTheCountsOfTheTitlesAreGreyAndSmaller)
{
    auto game = nativeGame();
    // The three counts arrive as a text, a number and an empty text. "0" is still a count and gets
    // its grey run, 12 is read as if it were "12", and the empty one leaves the bare title without
    // a run.
    game["article_count"] = "0";
    game["server_count"] = 12;
    game["gift_count"] = "";
    answerDetail(game);
    open();
    const auto server = strip().serverBtn().currentAttributedTitle();
    ASSERT_TRUE(server);
    EXPECT_EQ(server->text(), "开服12");
    ASSERT_EQ(server->runs().size(), 1u);
    // A range is a start and a length. The title has two characters before its count, so the 12 of
    // 开服12 is { 2, 2 } and the article tab's single 0 is { 2, 1 }.
    EXPECT_EQ(server->runs()[0].range, (platform::graphics::TextRange { 2, 2 }));
    EXPECT_EQ(server->runs()[0].attributes.color, design::hex("#999999"));
    EXPECT_EQ(server->runs()[0].attributes.font, Font::system(design::whole(design::w(28))));
    EXPECT_EQ(strip().articleBtn().currentAttributedTitle()->runs()[0].range, (platform::graphics::TextRange { 2, 1 }));
    EXPECT_EQ(strip().giftBtn().currentTitle(), "礼包");
    EXPECT_TRUE(strip().giftBtn().currentAttributedTitle()->runs().empty());
    EXPECT_EQ(strip().featuresBtn().currentTitle(), "简介");
}

TEST_F(GameDetailRowsTest, TheIntroductionRowIsAsTallAsItsWholeTextFromItsFirstShow)
{
    auto game = nativeGame();
    game["introduction"] = "第一段：御剑飞行、轻功踏水，在广袤的江湖中自由探索。\n\n第二段：万人同屏实时国战，帮派攻城、跨服竞技，"
                           "每一场战斗都由你亲手书写。\n\n第三段：每日登录即可领取元宝。\n\n第四段：师徒、结义、婚姻，"
                           "与江湖好友一同闯荡天下。";
    answerDetail(game);
    auto detail = open();
    detail->tableView->layoutIfNeeded();
    auto& cell = cellAt<JOVGameDetailCell>(*detail, 0);
    // The height is taken from the same function the page's rows are held to, so the test checks
    // that the first layout already uses the measured text. The comparison with h(400) makes sure
    // the sample text is taller than the row for a missing introduction; a shorter text could not
    // tell the two apart.
    const double expected = JOVGameDetailRows::introductionRowHeight(game["introduction"].get<std::string>());
    EXPECT_GT(expected, design::h(400));
    EXPECT_DOUBLE_EQ(detail->featuresCellH(), expected);
    EXPECT_DOUBLE_EQ(cell.frame().height(), expected);
    cell.layoutIfNeeded();
    cell.contentView().layoutIfNeeded();
    // The measured row height includes h(10) that the label does not fill. Changing that margin in
    // the cell alone would break the match between the row and its text.
    EXPECT_DOUBLE_EQ(cell.contentLab().frame().height(), expected - design::h(10));
    EXPECT_DOUBLE_EQ(cell.contentLab().frame().x(), design::w(78));
    EXPECT_EQ(cell.contentLab().attributedText()->baseAttributes().paragraph->lineSpacing, design::h(7));
    EXPECT_FALSE(cell.emptyLab().isEffectivelyVisible());
    EXPECT_EQ(cell.selectionStyle(), TableViewCellSelectionStyle::none);

    // Features but no introduction: the grey line in a row as tall as it. No features: no row at all.
    game["introduction"] = "";
    answerDetail(game);
    // On this tab loadMore asks for the game's detail again, which brings the changed record into
    // a page that is already open. The pump lets the reply arrive, and the layout pass rebuilds
    // the row before its height is read.
    detail->loadMore();
    ui.pump();
    detail->tableView->layoutIfNeeded();
    EXPECT_NE(ui.findText("~暂无简介~"), nullptr);
    EXPECT_DOUBLE_EQ(detail->tableView->rectForRow({ 0, 0 }).height(), design::h(400));
    game["features"] = "";
    // The introduction is filled on purpose: the missing features alone must remove the row, even
    // when there is a text to show.
    game["introduction"] = "有简介";
    answerDetail(game);
    detail->loadMore();
    ui.pump();
    EXPECT_EQ(detail->tableView->rowCount(0), 0);
}

TEST_F(GameDetailRowsTest, ArticleRowsJoinIntoOneCardAndOpenTheirArticle)
{
    const nlohmann::json three = nlohmann::json::array({
        { { "category_id", "31" }, { "category_name", "攻略" }, { "post_title", "新手必看" } },
        { { "category_id", "32" }, { "category_name", "杂谈" }, { "post_title", "江湖闲话" } },
        { { "category_id", "33" }, { "category_name", "公告" }, { "post_title", "停服维护" } },
    });
    // Three rows are the smallest list with a first, a middle and a last one, which is what
    // decides the corners: round on top, none, round at the bottom. Together the rows then look
    // like a single card.
    auto detail = openOnTab(&JOVSectionHeaderView::articleBtn, "game/getdetailarticle", three);
    auto& first = cellAt<JOVArticleTableViewCell>(*detail, 0);
    auto& middle = cellAt<JOVArticleTableViewCell>(*detail, 1);
    auto& last = cellAt<JOVArticleTableViewCell>(*detail, 2);
    EXPECT_EQ(first.category_nameLab().backgroundColor(), design::hex("#2089FE"));
    EXPECT_EQ(middle.category_nameLab().backgroundColor(), Color::clear());
    EXPECT_EQ(last.category_nameLab().backgroundColor(), design::hex("#7BD479"));
    EXPECT_EQ(first.post_titleLab().text(), "新手必看");
    ASSERT_TRUE(first.baseView().layer().mask);
    EXPECT_EQ(first.baseView().layer().mask->corners, platform::graphics::CornerMask::top());
    EXPECT_DOUBLE_EQ(first.baseView().layer().mask->radius, design::w(15));
    // The mask has a fixed rectangle, so it must match the size of the card: the 375 points of the
    // screen less w(60), by the row height h(88). A mask of another size would cut the card or
    // leave its corners square.
    EXPECT_EQ(first.baseView().layer().mask->rect, (Rect { 0, 0, 375 - design::w(60), design::h(88) }));
    EXPECT_FALSE(middle.baseView().layer().mask);
    EXPECT_EQ(middle.baseView().layer().cornerRadius, 0);
    EXPECT_EQ(last.baseView().layer().mask->corners, platform::graphics::CornerMask::bottom());
    EXPECT_DOUBLE_EQ(detail->tableView->rectForRow({ 0, 1 }).height(), design::h(88));

    ASSERT_TRUE(ui.tap(last));
    auto* article = dynamic_cast<JOVInfomationDetailVC*>(ui.topScreen());
    ASSERT_NE(article, nullptr);
    // The article's id comes from the record's category_id, "33" for the last row. The selection
    // must be gone as well, so that the row is not still marked when the reader comes back.
    EXPECT_EQ(article->article_id(), "33");
    EXPECT_FALSE(detail->tableView->indexPathForSelectedRow());
    navigation->popViewController(false);

    // A list of one is one card with four round corners, on the same cell as before.
    answer("game/getdetailarticle", success(nlohmann::json::array({ three[0] })));
    // Leaving the tab and returning fetches the new list of one. The cell served as a top row
    // before, so filling it has to remove the mask and set a corner radius instead; a mask left
    // over would keep the bottom corners square.
    chooseTab(&JOVSectionHeaderView::featuresBtn);
    chooseTab(&JOVSectionHeaderView::articleBtn);
    auto& only = cellAt<JOVArticleTableViewCell>(*detail, 0);
    EXPECT_FALSE(only.baseView().layer().mask);
    EXPECT_DOUBLE_EQ(only.baseView().layer().cornerRadius, design::w(15));
    EXPECT_TRUE(only.baseView().clipsToBounds());
}

TEST_F(GameDetailRowsTest, AnEmptyListShowsOneTallRowWithItsGreyLine)
{
    struct Case {
        Button& (JOVSectionHeaderView::*tab)() const;
        const char* path;
        const char* line;
    };
    const Case cases[] = {
        { &JOVSectionHeaderView::articleBtn, "game/getdetailarticle", "~暂无活动~" },
        { &JOVSectionHeaderView::serverBtn, "game/getdetailserver", "~暂无开服~" },
        { &JOVSectionHeaderView::giftBtn, "game/getdetailgift", "~暂无礼包~" },
    };
    auto detail = open();
    for (const auto& [tab, path, line] : cases) {
        SCOPED_TRACE(line);
        // An answer is set just before its tab is chosen, so one open page serves all three cases.
        // The count of 1 is the row for the grey line, not a record: the list itself is empty.
        answer(path, success(nlohmann::json::array()));
        chooseTab(tab);
        detail->tableView->layoutIfNeeded();
        EXPECT_EQ(detail->tableView->rowCount(0), 1);
        // The row takes the table's height less h(164), while the line inside it keeps a fixed
        // height of h(400) from the top. The two are checked apart because only the row depends on
        // the size of the table.
        EXPECT_DOUBLE_EQ(detail->tableView->rectForRow({ 0, 0 }).height(), detail->tableView->frame().height() - design::h(164));
        auto* shown = ui.findText(line);
        ASSERT_NE(shown, nullptr);
        EXPECT_DOUBLE_EQ(shown->frame().y(), 0);
        EXPECT_DOUBLE_EQ(shown->frame().height(), design::h(400));
        // Nothing of a card shows, and a tap on the row opens nothing.
        const auto* row = detail->tableView->cellForRowAt({ 0, 0 });
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(ui.visibleTexts(row), std::vector<std::string> { line });
        // The tap lands on the grey line itself. Row 0 exists but has no record behind it, so the
        // handler must check the list before it reads an element.
        ASSERT_TRUE(ui.tap(*shown));
        EXPECT_EQ(ui.topScreen(), detail.get());
    }
}

TEST_F(GameDetailRowsTest, AServerRowColoursItsDotByTheDayItOpens)
{
    // Each time read once: the row and the expectation must show the same minute.
    const std::string today = when(0), tomorrow = when(1), yesterday = when(-1);
    const nlohmann::json servers = nlohmann::json::array({
        { { "server_name", "今日服" }, { "start_time", today } },
        { { "server_name", "明日服" }, { "start_time", tomorrow } },
        { { "server_name", "昨日服" }, { "start_time", yesterday } },
    });
    auto detail = openOnTab(&JOVSectionHeaderView::serverBtn, "game/getdetailserver", servers);
    struct Case {
        int row;
        std::string time;
        const char* dot;
    };
    const Case cases[] = {
        { 0, JOVToolClass::timeMDHMWithString(today) + "  今日", "#F94C69" },
        { 1, JOVToolClass::timeMDHMWithString(tomorrow), "#2089FE" },
        { 2, JOVToolClass::timeMDHMWithString(yesterday), "#D8D8D8" },
    };
    for (const auto& [row, time, dot] : cases) {
        SCOPED_TRACE(row);
        auto& cell = cellAt<JOVServerTableViewCell>(*detail, row);
        EXPECT_EQ(cell.start_timeLab().text(), time);
        EXPECT_EQ(cell.pointView().backgroundColor(), design::hex(dot));
        EXPECT_EQ(cell.server_nameLab().text(), servers[row]["server_name"]);
    }
    // Server rows open nothing.
    ASSERT_TRUE(ui.tap(cellAt<JOVServerTableViewCell>(*detail, 1)));
    EXPECT_EQ(ui.topScreen(), detail.get());
}

TEST_F(GameDetailRowsTest, TheRemainingShareIsCutBeforeItIsRounded)
{
    // The expected texts fit a quotient cut to four significant digits and then rounded to two
    // decimals of a percentage. So 2 of 3 is 0.6666 and gives 66.66%, not 66.67%, 5 of 3 is 1.666
    // and gives 166.60%, and 2 of 300 is 0.006666 and rounds up to 0.67%. More left than the total
    // is not capped. A total of zero, an empty text or a text that is no number gives 0.00%.
    const struct {
        const char* remain;
        const char* all;
        const char* share;
    } cases[] = {
        { "2", "3", "66.66%" }, { "1", "8", "12.50%" }, { "2", "300", "0.67%" }, { "3", "3", "100.00%" }, { "5", "3", "166.60%" },
        { "0", "10", "0.00%" }, { "5", "0", "0.00%" }, { "5", "", "0.00%" }, { "", "", "0.00%" }, { "abc", "3", "0.00%" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remain) + " of " + c.all);
        EXPECT_EQ(JOVGameDetailRows::remainingShare(c.remain, c.all), c.share);
    }
}

TEST_F(GameDetailRowsTest, AGiftRowShowsItsPackAndGatesTheClaimByVipOnEveryFill)
{
    logIn("1");
    // The first two packs ask for vip "2", above the "1" of the login, and differ in whether they
    // were received. The third has no instructions, digest or start time; its end_time is still
    // "0", so that value alone must not bring the instructions button back.
    const nlohmann::json packs = nlohmann::json::array({ pack("1", { { "vip", "2" } }),
        pack("2", { { "vip", "2" }, { "received", "1" }, { "novice", "CODE2" } }),
        pack("3", { { "desribe", "" }, { "digest", "" }, { "start_time", "" } }) });
    auto detail = openOnTab(&JOVSectionHeaderView::giftBtn, "game/getdetailgift", packs);
    auto& gated = cellAt<JOVGiftTableViewCell>(*detail, 0);
    EXPECT_EQ(gated.giftbag_nameLab().text(), "新手礼包");
    EXPECT_EQ(gated.remain_numLab().text(), "剩余 66.66%");
    const auto& runs = gated.remain_numLab().attributedText()->runs();
    ASSERT_EQ(runs.size(), 1u);
    // The text 剩余 and its space take three characters, so the blue run starts at 3 and covers the
    // six characters of 66.66%.
    EXPECT_EQ(runs[0].range, (platform::graphics::TextRange { 3, 6 }));
    EXPECT_EQ(runs[0].attributes.color, design::hex("#2089FE"));
    EXPECT_EQ(gated.digestLab().text(), "元宝×200");
    EXPECT_EQ(gated.receiveBtn().currentTitle(), "领取");
    EXPECT_FALSE(gated.receiveBtn().isEnabled());
    EXPECT_EQ(gated.receiveBtn().currentTitleColor(), design::hex("#999999"));
    EXPECT_EQ(gated.receiveBtn().backgroundColor(), design::hex("#E2E2E2"));
    // The tag is the row's index, 0 here and 1 for the next pack. The button handlers find their
    // record by it, so each fill has to set it again.
    EXPECT_EQ(gated.receiveBtn().tag(), 0);
    EXPECT_FALSE(gated.desribeBtn().isHidden());
    EXPECT_DOUBLE_EQ(detail->tableView->rectForRow({ 0, 0 }).height(), design::h(280));

    // A claimed pack copies its code whatever the VIP levels say.
    auto& claimed = cellAt<JOVGiftTableViewCell>(*detail, 1);
    EXPECT_EQ(claimed.receiveBtn().currentTitle(), "复制");
    EXPECT_TRUE(claimed.receiveBtn().isEnabled());
    EXPECT_EQ(claimed.receiveBtn().backgroundColor(), design::hex("#2089FE"));
    EXPECT_EQ(claimed.receiveBtn().tag(), 1);
    // Nothing for the instructions to show: no instructions button.
    auto& bare = cellAt<JOVGiftTableViewCell>(*detail, 2);
    EXPECT_TRUE(bare.desribeBtn().isHidden());

    // The cell that showed the gated pack shows an open one as open.
    answer("game/getdetailgift", success(nlohmann::json::array({ pack("4", { { "vip", "0" } }) })));
    // The gated fill disabled the button and turned it grey. A reused cell keeps such settings, so
    // a fill must set the enabled state and both colours in either case, not only when it gates.
    chooseTab(&JOVSectionHeaderView::featuresBtn);
    chooseTab(&JOVSectionHeaderView::giftBtn);
    auto& reused = cellAt<JOVGiftTableViewCell>(*detail, 0);
    EXPECT_TRUE(reused.receiveBtn().isEnabled());
    EXPECT_EQ(reused.receiveBtn().currentTitleColor(), design::hex("#ffffff"));
    EXPECT_EQ(reused.receiveBtn().backgroundColor(), design::hex("#2089FE"));

    // Logged out, a gated pack is open, and its tap asks for the login.
    JOVLoginInfoTools::removeLoginInfo();
    answer("game/getdetailgift", success(nlohmann::json::array({ pack("1", { { "vip", "2" } }) })));
    chooseTab(&JOVSectionHeaderView::featuresBtn);
    chooseTab(&JOVSectionHeaderView::giftBtn);
    auto& open = cellAt<JOVGiftTableViewCell>(*detail, 0);
    ASSERT_TRUE(open.receiveBtn().isEnabled());
    // Without a login there is no level to compare, so the button stays enabled and the tap leads
    // to the login screen. No claim may be sent before that.
    ASSERT_TRUE(ui.tap(open.receiveBtn()));
    EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
    EXPECT_TRUE(sent("gift/getgift").empty());
}

TEST_F(GameDetailRowsTest, CopyPutsTheCodeOnThePasteboardAndSaysWhetherItTook)
{
    logIn();
    auto detail = openOnTab(&JOVSectionHeaderView::giftBtn, "game/getdetailgift",
        nlohmann::json::array({ pack("2", { { "received", "1" }, { "novice", "JX8F2K9Q" } }) }));
    auto& pasteboard = platform::core::Pasteboard::current();
    // The failing write comes first, so the toast must depend on whether the write took and not on
    // the tap alone. Time is advanced before the second try so that its toast is not mistaken for
    // the first one.
    pasteboard.setFailsWrites(true);
    ASSERT_TRUE(ui.tapText("复制"));
    EXPECT_EQ(toastText(), "复制失败");
    ui.advance(1);
    pasteboard.setFailsWrites(false);
    ASSERT_TRUE(ui.tapText("复制"));
    EXPECT_EQ(pasteboard.string(), "JX8F2K9Q");
    EXPECT_EQ(toastText(), "已复制");
    EXPECT_TRUE(sent("gift/getgift").empty());
}

TEST_F(GameDetailRowsTest, AClaimShowsTheCodeAndAsksForTheGiftListAgainFromItsFirstPage)
{
    logIn();
    nlohmann::json firstPage = nlohmann::json::array();
    // Ten packs and then one more from loadMore put the page past its first page with 11 records.
    // Only from there can the test tell a list that starts over, with 10 records, from one that
    // appends the same packs again.
    for (int id = 1; id <= 10; ++id)
        firstPage.push_back(pack(std::to_string(id)));
    auto detail = openOnTab(&JOVSectionHeaderView::giftBtn, "game/getdetailgift", firstPage);
    answer("game/getdetailgift", success(nlohmann::json::array({ pack("11") })));
    detail->loadMore();
    ui.pump();
    ASSERT_EQ(detail->giftDataArr().size(), 11u);

    // The list's new answer is set before the tap, because the page asks for it as soon as the
    // claim is answered. The pack now carries its code, so its row must change from 领取 to 复制.
    firstPage[0]["received"] = "1";
    firstPage[0]["novice"] = "JX8F2K9Q";
    answer("game/getdetailgift", success(firstPage));
    answer("gift/getgift", success({ { "novice", "JX8F2K9Q" } }, "领取成功"));
    ASSERT_TRUE(ui.tap(cellAt<JOVGiftTableViewCell>(*detail, 0).receiveBtn()));
    ASSERT_EQ(sent("gift/getgift").size(), 1u);
    EXPECT_EQ(sent("gift/getgift")[0].field("gift_id"), "1");
    auto* popUp = ui.find<JOVReceiveSucView>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->noviceStr(), "JX8F2K9Q");
    EXPECT_NE(ui.findTextContaining("JX8F2K9Q"), nullptr);
    EXPECT_EQ(sent("game/getdetailgift").back().field("page"), "1");
    // The list starts over: the first page replaces it, no pack twice.
    EXPECT_EQ(detail->giftDataArr().size(), 10u);
    EXPECT_EQ(cellAt<JOVGiftTableViewCell>(*detail, 0).receiveBtn().currentTitle(), "复制");
    ASSERT_TRUE(ui.tapText("关闭"));
    EXPECT_EQ(ui.find<JOVReceiveSucView>(), nullptr);

    // A claim without a code shows no pop-up but still asks for the list again.
    const auto asked = sent("game/getdetailgift").size();
    answer("gift/getgift", success({ { "novice", "" } }));
    ASSERT_TRUE(ui.tap(cellAt<JOVGiftTableViewCell>(*detail, 1).receiveBtn()));
    EXPECT_EQ(ui.find<JOVReceiveSucView>(), nullptr);
    EXPECT_EQ(sent("game/getdetailgift").size(), asked + 1);

    // A refused claim toasts and asks for nothing more.
    answer("gift/getgift", { { "code", 0 }, { "msg", "礼包已领完" } });
    ASSERT_TRUE(ui.tap(cellAt<JOVGiftTableViewCell>(*detail, 2).receiveBtn()));
    EXPECT_EQ(toastText(), "礼包已领完");
    EXPECT_EQ(sent("game/getdetailgift").size(), asked + 1);
    ui.advance(1);

    // The server hands out the code and the connection resets before its answer: the list asked for
    // again shows the code, which comes in the pop-up as the answer would have brought it.
    env.server().route("gift/getgift", [&](const platform::testing::FakeRequest&) {
        firstPage[2]["received"] = "1";
        firstPage[2]["novice"] = "JXQ4-77LM";
        answer("game/getdetailgift", success(firstPage));
        return platform::testing::FakeReply::transportFailure(platform::net::TransportError::Kind::other, "Connection reset by peer");
    });
    ASSERT_TRUE(ui.tap(cellAt<JOVGiftTableViewCell>(*detail, 2).receiveBtn()));
    ui.pump();
    // No toast may appear here: the fresh list shows the pack as received, so the claim did
    // succeed although its own answer was lost.
    EXPECT_EQ(toastText(), "");
    EXPECT_EQ(sent("game/getdetailgift").size(), asked + 2);
    EXPECT_EQ(cellAt<JOVGiftTableViewCell>(*detail, 2).receiveBtn().currentTitle(), "复制");
    auto* shown = ui.find<JOVReceiveSucView>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->noviceStr(), Text("JXQ4-77LM"));

    // Lost before the server handed out a code: the list shows none, and the failure is told.
    shown->clickExitBtn();
    ui.advance(1);
    env.server().route("gift/getgift", platform::testing::FakeReply::transportFailure(platform::net::TransportError::Kind::other, "Connection reset by peer"));
    // This pack is still unreceived in the list, so the fetch that follows the lost answer finds
    // no code for it. Only then is the failure told, after the list has had its chance to prove
    // the claim.
    ASSERT_TRUE(ui.tap(cellAt<JOVGiftTableViewCell>(*detail, 1).receiveBtn()));
    ui.pump();
    EXPECT_EQ(toastText(), "盒子开小差啦");
    EXPECT_EQ(ui.find<JOVReceiveSucView>(), nullptr);
}

// A page kept open across a lapsed login: another account logs in from the page itself, through the
// login screen that its "复制" opens. From the lapse on the page holds nothing of the first account: its
// code is neither shown nor copied, and the rows come back with the new account's own.
TEST_F(GameDetailRowsTest, AnotherAccountLoggedInFromThePageCopiesNothingOfTheFirst)
{
    // The first login is stored directly, while the second goes through the login form. The tokens
    // tk-A and tk-B let the routes below tell the two accounts apart.
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-A" }, { "user_id", "10001" }, { "account", "wanjia2024" } });
    ui.pump();
    bool lapsed = false;
    // Only this route refuses the lapsed token; the gift route would still answer tk-A with its
    // code. The page therefore has to drop the old rows because of the logout, and cannot count on
    // an empty gift reply to do it.
    env.server().route("game/getdetail", [&](const platform::testing::FakeRequest& request) {
        if (lapsed && request.field("token") == "tk-A")
            return FakeReply::json({ { "code", 1002 }, { "msg", "登录已过期，请重新登录" } });
        return FakeReply::json(success(nativeGame()));
    });
    env.server().route("game/getdetailgift", [&](const platform::testing::FakeRequest& request) {
        if (request.field("token") == "tk-A")
            return FakeReply::json(success(nlohmann::json::array({ pack("2", { { "received", "1" }, { "novice", "CODE-A" } }) })));
        return FakeReply::json(success(nlohmann::json::array({ pack("2") })));
    });
    env.server().route("user/thirdparty", FakeReply::json(success({ { "smart_verify_switch", "0" } })));
    env.server().route("user/login",
        FakeReply::json(success({ { "token", "tk-B" }, { "user_id", "10002" }, { "account", "xiaoyu88" } })));
    auto detail = open();
    chooseTab(&JOVSectionHeaderView::giftBtn);
    ASSERT_EQ(cellAt<JOVGiftTableViewCell>(*detail, 0).receiveBtn().currentTitle(), "复制");

    // The server no longer knows the first login; the next pull at the page's end meets it.
    lapsed = true;
    detail->loadMore();
    ui.pump();
    ASSERT_FALSE(JOVLoginInfoTools::isLoggedIn());
    EXPECT_EQ(toastText(), "登录已过期，请重新登录");
    ui.advance(1);
    EXPECT_EQ(ui.findText("复制"), nullptr) << "the first account's code went with its login";
    const auto& pasteboard = platform::core::Pasteboard::current();
    ASSERT_TRUE(ui.tap(cellAt<JOVGiftTableViewCell>(*detail, 0).receiveBtn()));
    auto* login = dynamic_cast<JOVLoginVC*>(navigation->topViewController());
    ASSERT_NE(login, nullptr) << "a claim or copy without a login asks for one";
    // The tap opened the login screen and left the pasteboard without any text, so the old row
    // copied nothing on the way.
    EXPECT_EQ(pasteboard.string(), std::nullopt);

    // Replies are held so that the test can stop between the login and the second account's gifts.
    // Only the login's reply is let through at first; the state seen then is one that would
    // otherwise pass too quickly to check.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.clear(*login->accountTF));
    ASSERT_TRUE(ui.type(*login->accountTF, "xiaoyu88"));
    ASSERT_TRUE(ui.type(*login->pwdTF, "game1234"));
    ASSERT_TRUE(ui.tapText("登录"));
    env.server().deliverHeldReply("user/login", 0);
    ui.pump();
    ui.advance(1);
    ASSERT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-B"));
    ASSERT_EQ(navigation->topViewController(), detail.get());
    // Until the second account's gifts come, the page shows no pack as claimed.
    EXPECT_EQ(ui.findText("复制"), nullptr);
    env.server().setHoldsReplies(false);
    // Ending the hold affects the replies to come, so those already held are handed over one by
    // one. Index 0 is taken each time because a delivered reply leaves the queue.
    while (env.server().heldReplyCount() > 0)
        env.server().deliverHeldReply(0);
    ui.pump();

    ASSERT_EQ(detail->giftDataArr().size(), 1u);
    EXPECT_EQ(cellAt<JOVGiftTableViewCell>(*detail, 0).receiveBtn().currentTitle(), "领取");
    EXPECT_EQ(ui.findTextContaining("CODE-A"), nullptr);
    ASSERT_TRUE(ui.tap(cellAt<JOVGiftTableViewCell>(*detail, 0).receiveBtn()));
    // The pasteboard may be empty or hold something else, but not the first account's code. The
    // claim itself must carry tk-B, which shows that the page does not keep the token it was
    // opened with.
    EXPECT_NE(pasteboard.string().value_or(""), "CODE-A");
    ASSERT_EQ(sent("gift/getgift").size(), 1u);
    EXPECT_EQ(sent("gift/getgift")[0].field("token"), "tk-B");
}

// One pack's claim on its way holds only its own row.
TEST_F(GameDetailRowsTest, OnePacksClaimOnItsWayLeavesTheOtherRowsFree)
{
    logIn();
    auto detail = openOnTab(&JOVSectionHeaderView::giftBtn, "game/getdetailgift", nlohmann::json::array({ pack("1"), pack("2") }));
    answer("gift/getgift", success({ { "novice", "" } }));
    // Holding starts after the list has loaded, so the claims alone stay unanswered. The second
    // tap on the first row then meets its own claim still on the way and must not send it again,
    // which keeps the count at 2.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(cellAt<JOVGiftTableViewCell>(*detail, 0).receiveBtn()));
    ASSERT_TRUE(ui.tap(cellAt<JOVGiftTableViewCell>(*detail, 1).receiveBtn()));
    ASSERT_EQ(sent("gift/getgift").size(), 2u);
    EXPECT_EQ(sent("gift/getgift")[1].field("gift_id"), "2");
    ASSERT_TRUE(ui.tap(cellAt<JOVGiftTableViewCell>(*detail, 0).receiveBtn()));
    EXPECT_EQ(sent("gift/getgift").size(), 2u);
}

TEST_F(GameDetailRowsTest, GiftButtonsActOnTheirRowsRecordOnlyWhileItIsThere)
{
    logIn();
    // A pack with an empty gift_id cannot be claimed, and the page says so without asking the
    // server. Its instructions need no id, so that button still works.
    auto detail = openOnTab(&JOVSectionHeaderView::giftBtn, "game/getdetailgift",
        nlohmann::json::array({ pack("", { { "giftbag_name", "无号礼包" } }) }));
    ASSERT_TRUE(ui.tap(cellAt<JOVGiftTableViewCell>(*detail, 0).receiveBtn()));
    EXPECT_EQ(toastText(), "礼包信息有误，请稍后再试~");
    EXPECT_TRUE(sent("gift/getgift").empty());
    ui.advance(1);

    ASSERT_TRUE(ui.tapText("使用说明 ＞"));
    auto* instructions = ui.find<JOVGameDetailGiftView>();
    ASSERT_NE(instructions, nullptr);
    EXPECT_EQ(instructions->model().giftbag_name, Text("无号礼包"));
    ASSERT_TRUE(ui.tapTextOrName("detalis_windows_btn_close"));
    EXPECT_EQ(ui.find<JOVGameDetailGiftView>(), nullptr);

    // A tag from a fill of a longer list than the one there now does nothing.
    Button stale;
    // Tag 3 points past a list of one record. Both handlers must compare the tag with the present
    // list before they read from it.
    stale.setTag(3);
    detail->clickReceiveOrCopyBtn(stale);
    detail->clickDesribeBtn(stale);
    ui.pump();
    EXPECT_EQ(toastText(), "");
    EXPECT_EQ(ui.find<JOVGameDetailGiftView>(), nullptr);
    EXPECT_TRUE(sent("gift/getgift").empty());
}

TEST_F(GameDetailRowsTest, AGiftRowOpensTheGiftPageWhoseClaimsReloadTheListFromPageOne)
{
    auto detail = openOnTab(&JOVSectionHeaderView::giftBtn, "game/getdetailgift", nlohmann::json::array({ pack("51001") }));
    // Asking for more first lets the page move past its first request, so the "1" checked after
    // the block means a restart and not merely the page's initial state.
    detail->loadMore();
    ui.pump();
    ASSERT_TRUE(ui.tapText("新手礼包"));
    auto* giftPage = dynamic_cast<JOVGiftDetailVC*>(ui.topScreen());
    ASSERT_NE(giftPage, nullptr);
    EXPECT_EQ(giftPage->gift_id(), "51001");
    EXPECT_TRUE(navigation->lastTransitionAnimated());
    const auto asked = sent("game/getdetailgift").size();
    ASSERT_TRUE(giftPage->block());
    giftPage->block()();
    ui.pump();
    ASSERT_EQ(sent("game/getdetailgift").size(), asked + 1);
    EXPECT_EQ(sent("game/getdetailgift").back().field("page"), "1");

    // Once the detail page is gone the block does nothing.
    auto block = giftPage->block();
    navigation->setViewControllers({ opener }, false);
    detail.reset();
    ui.pump();
    block();
    ui.pump();
    EXPECT_EQ(sent("game/getdetailgift").size(), asked + 1);
}

TEST_F(GameDetailRowsTest, RenderedTabsShowTheirRowsUnderTheStripAndTheStartButtonsBelow)
{
    logIn("1");
    auto game = nativeGame();
    game["is_cloud_game"] = "1";
    game["introduction"] = "御剑飞行、轻功踏水，在广袤的江湖中自由探索，结识志同道合的侠客。\n\n万人同屏实时国战，帮派攻城、跨服竞技。";
    answerDetail(game);
    // The answers for every tab are set before the page opens, since the loop only switches tabs
    // and takes pictures. The gifts cover an open, a gated and a claimed row, and the servers one
    // day each of past, present and future.
    answer("game/getdetailserver", success(nlohmann::json::array({
        { { "server_name", "剑侠3服" }, { "start_time", when(-1) } },
        { { "server_name", "剑侠4服" }, { "start_time", when(0) } },
        { { "server_name", "剑侠5服" }, { "start_time", when(1) } },
    })));
    answer("game/getdetailgift", success(nlohmann::json::array({ pack("1"), pack("2", { { "vip", "3" } }),
        pack("3", { { "received", "1" }, { "novice", "JX8F2K9Q" }, { "desribe", "" }, { "digest", "" }, { "start_time", "" } }) })));
    answer("game/getdetailarticle", success(nlohmann::json::array({
        { { "category_id", "1" }, { "category_name", "活动" }, { "post_title", "新春登录送元宝" } },
        { { "category_id", "2" }, { "category_name", "攻略" }, { "post_title", "五大门派怎么选" } },
    })));
    auto detail = open();
    ASSERT_TRUE(ui.screenshotNamed("game-detail-introduction"));
    struct Shot {
        Button& (JOVSectionHeaderView::*tab)() const;
        const char* name;
    };
    for (const auto& [tab, name] : { Shot { &JOVSectionHeaderView::serverBtn, "game-detail-servers" },
             Shot { &JOVSectionHeaderView::giftBtn, "game-detail-gifts" },
             Shot { &JOVSectionHeaderView::articleBtn, "game-detail-articles" } }) {
        chooseTab(tab);
        ASSERT_TRUE(ui.screenshotNamed(name));
    }
    EXPECT_EQ(detail->articleDataArr().size(), 2u);
}

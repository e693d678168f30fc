/*
 * Checks the information centre, its paged article lists and the article page against a fake
 * server. The fixture puts a plain page at the bottom of a navigation stack and sets default
 * replies; a test overrides those, opens the centre or an article, and drives it with taps, drags
 * and pulls. The lists share one request path, so a new list reply applies to whichever list asks
 * next, and a test that wants another first page sets it before opening the centre. Tests about
 * timing hold the replies and deliver them by hand, in an order of their choosing.
 */
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVToolClass.h"
#include "game/JOVActivityListsCell.h"
#include "game/JOVActivityListsView.h"
#include "game/JOVArticleListsCell.h"
#include "game/JOVArticleListsView.h"
#include "game/JOVInfomationDetailVC.h"
#include "game/JOVInformationVC.h"
#include "home/JOVSearchBaseVC.h"
#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "tests/support/AppTest.h"
#include "tests/support/ShownToast.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using design::hex;
using nlohmann::json;
using platform::graphics::Font;
using platform::testing::FakeReply;
using platform::testing::FakeRequest;
using ::testing::ElementsAre;

namespace {

// The day is taken from the id's last two digits: "1001" gives 2024-04-01 and "1020" gives
// 2024-04-20. An id needs at least two characters, or substr() throws.
json infoArticle(const std::string& id, const std::string& thumbnail = "")
{
    return { { "article_id", id }, { "post_title", "标题" + id }, { "create_time", "2024-04-" + id.substr(id.size() - 2) },
        { "thumbnail", thumbnail } };
}

// Articles `first` to `first + count - 1`, with ids of four digits.
json infoArticles(int first, int count)
{
    auto list = json::array();
    for (int id = first; id < first + count; ++id)
        list.push_back(infoArticle(std::to_string(id)));
    return list;
}

// The envelope of a successful reply. Failure tests build their own with another code, such as 0
// or 500.
json infoSuccess(json data)
{
    return { { "code", 200 }, { "msg", "成功" }, { "data", std::move(data) } };
}

// A stack under a plain page, with the centre's lists and the article page answered by the server.
class InformationTest : public AppTest {
protected:
    InformationTest()
    {
        // Members are initialised before this body runs, so the stack already holds the opener
        // page.
        ui.boot(navigation);
        answerLists(infoSuccess(infoArticles(1001, 10)));
        env.server().route(JOVInfomationDetailVC::detailPath, FakeReply::json(infoSuccess({ { "article_url", "https://news.example/a/1" } })));
    }

    void answerLists(const json& reply) { env.server().route(InformationListView::listPath, FakeReply::json(reply)); }

    // Opens a new centre on each call and lets the first load finish, unless replies are being
    // held. The fixture keeps the centre, which list() and the pull helpers need, so call this
    // before them.
    JOVInformationVC& openCentre()
    {
        centre = std::make_shared<JOVInformationVC>();
        navigation->pushViewController(centre, true);
        ui.pump();
        return *centre;
    }

    // Returns an owning pointer, so a test can still look at a page that has popped itself.
    std::shared_ptr<JOVInfomationDetailVC> openArticle(const std::string& articleId)
    {
        auto page = std::make_shared<JOVInfomationDetailVC>();
        page->setArticle_id(articleId);
        navigation->pushViewController(page, true);
        ui.pump();
        return page;
    }

    // Numbered like the tabs, from 0; at() throws for an index without a page.
    InformationListView& list(int index) { return *centre->pages().at(static_cast<std::size_t>(index)); }

    // Reads the list's data rather than its cells, so rows that are scrolled out of view count
    // too.
    std::vector<std::string> ids(int index)
    {
        std::vector<std::string> shown;
        for (const auto& article : list(index).dataArr)
            shown.push_back(article.article_id.str());
        return shown;
    }

    template<typename Cell>
    Cell& cellAt(InformationListView& page, int row)
    {
        // Laying out first lets the table place its cells for data that has just changed.
        page.tableView->layoutIfNeeded();
        auto* cell = dynamic_cast<Cell*>(page.tableView->cellForRowAt({ 0, row }));
        EXPECT_NE(cell, nullptr) << ui.outline();
        return *cell;
    }

    std::vector<FakeRequest> listRequests() { return env.server().requestsTo(InformationListView::listPath); }
    // The page number stays the text that was sent, so compare it with "2", not 2. At least one
    // list request must have been made.
    std::string lastPageAsked() { return env.server().lastRequestTo(InformationListView::listPath)->field("page"); }

    // Starts the refresh control directly instead of dragging, so it works for a list whose tab is
    // not the chosen one.
    void pullDown(int index)
    {
        list(index).tableView->refreshHeader()->beginRefreshing();
        ui.pump();
    }
    void pullUp(int index)
    {
        list(index).tableView->loadMoreFooter()->beginRefreshing();
        ui.pump();
    }

    std::string toastText() { return shownToast(ui); }

    std::shared_ptr<JOVBaseViewController> opener = std::make_shared<JOVBaseViewController>();
    // Built from `opener`, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(opener);
    platform::testing::UiDriver ui { env };
    std::shared_ptr<JOVInformationVC> centre;
};

} // namespace

// ---- The article page ----

TEST_F(InformationTest, AnArticleLoadsItsAddressUnderABarWithoutTitle)
{
    auto page = openArticle("3001");
    ASSERT_EQ(env.server().requestsTo(JOVInfomationDetailVC::detailPath).size(), 1u);
    // The count shows that the id was sent; the value is checked on its own below.
    EXPECT_EQ(env.server().lastRequestTo(JOVInfomationDetailVC::detailPath)->fieldMap().count("article_id"), 1u);
    EXPECT_EQ(env.server().lastRequestTo(JOVInfomationDetailVC::detailPath)->field("article_id"), "3001");
    EXPECT_EQ(page->wkWebView->url(), "https://news.example/a/1");
    EXPECT_TRUE(page->bTitleLab->text().empty());
    EXPECT_EQ(page->wkWebView->frame(), page->bContentView->bounds());
    EXPECT_EQ(ui.topScreen(), page.get());
}

TEST_F(InformationTest, AnArticleWithoutAUsableAddressSaysSoAndLeaves)
{
    // An empty address, a missing one, data of the wrong type and text that is no address all have
    // to end the same way: a toast, no load and a return to the opener.
    for (const json& data : { json { { "article_url", "" } }, json::object(), json::array(), json { { "article_url", "not an address" } } }) {
        SCOPED_TRACE(data.dump());
        env.server().route(JOVInfomationDetailVC::detailPath, FakeReply::json(infoSuccess(data)));
        auto page = openArticle("3299");
        EXPECT_EQ(toastText(), "数据有误，请稍后再试~");
        EXPECT_EQ(ui.topScreen(), opener.get()) << "the page pops by itself";
        EXPECT_TRUE(page->wkWebView->loadedRequests().empty());
        // Lets time pass before the next case, which reads the toast text again.
        ui.advance(1.5);
    }
}

TEST_F(InformationTest, AFailedRequestLeavesTheEmptyPageWithItsBackButton)
{
    // Unlike a reply with a bad address, a failed one neither toasts nor pops, whether the
    // connection broke or the server refused. The user leaves with the back button.
    for (const FakeReply& reply : { FakeReply::transportFailure(), FakeReply::json({ { "code", 0 }, { "msg", "文章不存在" } }) }) {
        env.server().route(JOVInfomationDetailVC::detailPath, reply);
        auto page = openArticle("9999");
        EXPECT_EQ(ui.topScreen(), page.get());
        EXPECT_EQ(toastText(), "");
        EXPECT_EQ(page->wkWebView->url(), "");
        ASSERT_TRUE(ui.tap(*page->bBackBtn));
        ui.advance(1);
        EXPECT_EQ(ui.topScreen(), opener.get());
    }
}

TEST_F(InformationTest, AnEmptyAddressArrivingAfterTheUserWentOnPopsNothing)
{
    env.server().route(JOVInfomationDetailVC::detailPath, FakeReply::json(infoSuccess({ { "article_url", "" } })));
    // Holding the reply makes room to push another page before the bad address arrives.
    env.server().setHoldsReplies(true);
    auto page = openArticle("3299");
    auto next = std::make_shared<JOVBaseViewController>();
    navigation->pushViewController(next, false);
    ui.pump();
    env.server().deliverHeldReply(JOVInfomationDetailVC::detailPath, 0);
    ui.pump();
    EXPECT_EQ(ui.topScreen(), next.get()) << "the page the user went on to stays";
    // The opener, the article page and the page on top: the late reply has removed none of them,
    // not even the article page itself.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
}

TEST_F(InformationTest, APageOpenedWithoutAnIdAsksForNothingAndLeaves)
{
    // The missing id is noticed before anything is sent, yet it ends like an unusable address.
    openArticle("");
    ui.pump();
    EXPECT_TRUE(env.server().requestsTo(JOVInfomationDetailVC::detailPath).empty());
    EXPECT_EQ(toastText(), "数据有误，请稍后再试~");
    EXPECT_EQ(ui.topScreen(), opener.get());
}

TEST_F(InformationTest, EveryNavigationIsAllowedAndANewWindowOpensInPlace)
{
    auto page = openArticle("3001");
    auto inPlace = page->wkWebView->simulateLinkNavigation("https://news.example/a/2");
    ASSERT_TRUE(inPlace);
    EXPECT_TRUE(inPlace->isAllowed());
    EXPECT_EQ(page->wkWebView->url(), "https://news.example/a/2");

    // A link that wants a new window loads in the same web view: the address changes while the top
    // screen stays.
    auto newWindow = page->wkWebView->simulateLinkNavigation("https://news.example/popup", platform::web::LinkTarget::newWindow);
    ASSERT_TRUE(newWindow);
    EXPECT_TRUE(newWindow->isAllowed());
    EXPECT_EQ(page->wkWebView->url(), "https://news.example/popup");
    EXPECT_EQ(ui.topScreen(), page.get());
}

// ---- The lists ----

TEST_F(InformationTest, OpeningTheCentreAsksForTheFourCategoriesAtOnce)
{
    auto& information = openCentre();
    const auto sent = listRequests();
    ASSERT_EQ(sent.size(), 4u);
    std::vector<std::string> categories;
    for (const auto& request : sent) {
        categories.push_back(request.field("category"));
        EXPECT_EQ(request.field("limit"), "10");
        EXPECT_EQ(request.field("page"), "1");
    }
    // The order of the tabs, which is not the numeric order of the categories.
    EXPECT_THAT(categories, ElementsAre("3", "4", "2", "5"));
    EXPECT_EQ(list(0).className(), "JOVActivityListsView");
    // The article type is not the category: the last list has type "3", while the last request
    // asked for category "5".
    EXPECT_EQ(dynamic_cast<JOVArticleListsView&>(list(3)).articleType(), "3");
    EXPECT_EQ(list(2).category(), "2");
    EXPECT_EQ(ids(1).size(), 10u);

    // The strip stands where the title would be, the first tab chosen.
    EXPECT_TRUE(information.bTitleLab->text().empty());
    const auto& tabs = information.titleButtons();
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_EQ(tabs[0]->currentTitle(), "活动");
    EXPECT_EQ(tabs[3]->currentTitle(), "攻略");
    // The third tab, index 2, carries tag 102, so a tag is not an index.
    EXPECT_EQ(tabs[2]->tag(), 102);
    EXPECT_EQ(information.selectBtn, tabs[0]);
    EXPECT_EQ(tabs[0]->titleFont(), Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(48)));
    // A tab that has never been chosen differs from one that was chosen and left: the latter
    // changes to PingFang-SC-Regular, as the test of the tabs shows.
    EXPECT_EQ(tabs[1]->titleFont(), Font::system(design::fontPt(48))) << "the system font, in whole points, before any change";
    EXPECT_EQ(information.lineMutArr[0]->backgroundColor(), hex("#2089FE"));
    EXPECT_EQ(information.lineMutArr[1]->backgroundColor(), Color::clear());
    EXPECT_NEAR(tabs[0]->frame().x(), design::w(170), 0.01);
    ui.screenshotNamed("information-activities");
}

TEST_F(InformationTest, PullDownReplacesAndPullUpAppendsAndBothEndAtOnce)
{
    openCentre();
    answerLists(infoSuccess(infoArticles(1011, 10)));
    // Ten articles from the first page and ten from this one make 20, ending with id 1020.
    pullUp(1);
    EXPECT_EQ(lastPageAsked(), "2");
    EXPECT_FALSE(list(1).tableView->loadMoreFooter()->isRefreshing());
    EXPECT_EQ(list(1).page(), 2);
    EXPECT_EQ(ids(1).size(), 20u);
    EXPECT_EQ(ids(1).back(), "1020");

    answerLists(infoSuccess(infoArticles(2001, 3)));
    // Refreshing goes back to page 1 and drops all 20 rows for the three new ones.
    pullDown(1);
    EXPECT_EQ(lastPageAsked(), "1");
    EXPECT_FALSE(list(1).tableView->refreshHeader()->isRefreshing());
    EXPECT_THAT(ids(1), ElementsAre("2001", "2002", "2003"));
    EXPECT_EQ(ids(2).size(), 10u) << "each list pages alone";
}

TEST_F(InformationTest, AFailedPullUpIsAskedAgainAndALateFirstPageIsDropped)
{
    openCentre();
    // The failed page must not move the counter on. Otherwise the next pull would ask for page 3
    // and the articles of page 2 would be missing from the list.
    answerLists(json { { "code", 500 }, { "msg", "服务器忙" } });
    pullUp(1);
    EXPECT_EQ(lastPageAsked(), "2");
    EXPECT_EQ(ids(1).size(), 10u);
    EXPECT_EQ(toastText(), "") << "lists fail silently";

    answerLists(infoSuccess(infoArticles(1011, 2)));
    pullUp(1);
    EXPECT_EQ(lastPageAsked(), "2") << "the page that failed, not the one after it";
    // The ten from the first page and the two from the repeated request; the failed reply added
    // nothing.
    EXPECT_EQ(ids(1).size(), 12u);

    // Two pull-downs whose replies come in reverse order: the older one is dropped.
    env.server().setHoldsReplies(true);
    answerLists(infoSuccess(infoArticles(3001, 1)));
    pullDown(1);
    answerLists(infoSuccess(infoArticles(4001, 2)));
    pullDown(1);
    ASSERT_EQ(env.server().heldReplyCount(InformationListView::listPath), 2u);
    // Index 1 is the reply to the second pull-down. The reply at index 0 then arrives last, and
    // must not overwrite the newer articles.
    env.server().deliverHeldReply(InformationListView::listPath, 1);
    ui.pump();
    env.server().deliverHeldReply(InformationListView::listPath, 0);
    ui.pump();
    EXPECT_THAT(ids(1), ElementsAre("4001", "4002"));
}

// The pull-up control closes immediately, so it cannot be what stops a second request. The list
// itself has to remember that a page is on its way, and forget it again on success and on failure
// alike.
TEST_F(InformationTest, PullUpsWhileAPageIsOnItsWayAskForItOnce)
{
    openCentre();
    env.server().setHoldsReplies(true);
    answerLists(infoSuccess(infoArticles(1011, 10)));
    const auto askedBefore = listRequests().size();
    for (int pull = 0; pull < 4; ++pull)
        pullUp(1);
    // Four pulls, one request: the other three find page 2 still pending.
    ASSERT_EQ(listRequests().size(), askedBefore + 1);
    EXPECT_EQ(lastPageAsked(), "2");
    EXPECT_FALSE(list(1).tableView->loadMoreFooter()->isRefreshing()) << "the control closes at once";
    // The index counts only the replies still held, so the one pending reply is number 0 each
    // time.
    env.server().deliverHeldReply(InformationListView::listPath, 0);
    ui.pump();
    EXPECT_EQ(ids(1).size(), 20u);

    // Once it came, the next pull asks for the page after it; one that fails is asked again.
    answerLists(json { { "code", 500 }, { "msg", "服务器忙" } });
    pullUp(1);
    pullUp(1);
    // The two pulls add a single request, for page 3. Its reply is the failure set above, so the
    // pull after it asks for page 3 once more.
    ASSERT_EQ(listRequests().size(), askedBefore + 2);
    EXPECT_EQ(lastPageAsked(), "3");
    env.server().deliverHeldReply(InformationListView::listPath, 0);
    ui.pump();
    pullUp(1);
    ASSERT_EQ(listRequests().size(), askedBefore + 3);
    EXPECT_EQ(lastPageAsked(), "3");
    // A pull-down starts over whatever is on its way.
    pullDown(1);
    // The page 3 request is still unanswered here. It holds back further pull-ups but not a
    // refresh.
    ASSERT_EQ(listRequests().size(), askedBefore + 4);
    EXPECT_EQ(lastPageAsked(), "1");
}

TEST_F(InformationTest, ANonListFirstPageLeavesTheEmptyRowWhichATapIgnores)
{
    // The data is an object where a list is expected, which leaves the list as empty as no
    // articles would.
    answerLists(infoSuccess(json { { "articles", "none" } }));
    auto& information = openCentre();
    ASSERT_TRUE(ui.tap(*information.titleButtons()[1]));
    auto& notices = list(1);
    EXPECT_TRUE(notices.dataArr.empty());
    // An empty list still has one row, the placeholder, so the row count cannot tell whether there
    // are articles; dataArr can.
    ASSERT_EQ(notices.tableView->rowCount(0), 1);
    auto& empty = cellAt<JOVArticleListsCell>(notices, 0);
    EXPECT_THAT(ui.visibleTexts(&empty), ElementsAre("~空空如也~"));
    // The placeholder row fills the whole table, while its label has a height of its own.
    EXPECT_DOUBLE_EQ(notices.tableView->rectForRow({ 0, 0 }).height(), notices.tableView->frame().height());
    EXPECT_DOUBLE_EQ(empty.emptyLab().frame().height(), design::h(400));
    ui.screenshotNamed("information-notices-empty");

    // The tap does reach the row, and no article page opens for it.
    ASSERT_TRUE(ui.tap(empty));
    ui.pump();
    EXPECT_EQ(ui.topScreen(), &information);

    // A later page that is no list changes nothing; a refresh that brings nothing empties the list.
    answerLists(infoSuccess(infoArticles(1001, 2)));
    pullDown(1);
    // Here the data is plain text. As page 2 it is ignored and the two articles stay, whereas the
    // empty list fetched as page 1 below clears them.
    answerLists(infoSuccess("none"));
    pullUp(1);
    EXPECT_EQ(ids(1).size(), 2u);
    answerLists(infoSuccess(json::array()));
    pullDown(1);
    EXPECT_TRUE(ids(1).empty());
    EXPECT_THAT(ui.visibleTexts(&cellAt<JOVArticleListsCell>(notices, 0)), ElementsAre("~空空如也~"));
}

TEST_F(InformationTest, TheTimelineJoinsTheCirclesFromRowToRow)
{
    // A single article is both first and last, so it has neither a line above its circle nor one
    // below.
    answerLists(infoSuccess(json::array({ infoArticle("3001") })));
    openCentre();
    auto& single = cellAt<JOVActivityListsCell>(list(0), 0);
    EXPECT_EQ(single.timeLab().text(), "发布时间：2024-04-01");
    EXPECT_EQ(single.titleLab().text(), "标题3001");
    EXPECT_FALSE(single.leftCircleImgView().isHidden());
    EXPECT_TRUE(single.verLine2View().isHidden()) << "no line above the first";
    EXPECT_TRUE(single.verLine1View().isHidden()) << "no line below the last";
    EXPECT_TRUE(single.horLineView().isHidden());
    EXPECT_TRUE(single.emptyLab().isHidden());

    answerLists(infoSuccess(infoArticles(1001, 3)));
    pullDown(0);
    struct Row {
        bool upper, lower, band;
    };
    // The line above is missing only in the first row; the line below and the band are missing
    // only in the last. In the code, verLine2View is the upper line and verLine1View the lower
    // one.
    const Row rows[] = { { false, true, true }, { true, true, true }, { true, false, false } };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto& card = cellAt<JOVActivityListsCell>(list(0), row);
        EXPECT_EQ(!card.verLine2View().isHidden(), rows[row].upper);
        EXPECT_EQ(!card.verLine1View().isHidden(), rows[row].lower);
        EXPECT_EQ(!card.horLineView().isHidden(), rows[row].band);
    }
    auto& first = cellAt<JOVActivityListsCell>(list(0), 0);
    EXPECT_NEAR(first.verLine1View().frame().midX(), first.leftCircleImgView().frame().midX(), 0.01);
    EXPECT_NEAR(first.verLine1View().frame().y(), first.leftCircleImgView().frame().maxY(), 0.01);
    // The lower line runs from the circle to the row's bottom edge at h(754), where the next row
    // begins, so the timeline has no gap between rows.
    EXPECT_NEAR(first.verLine1View().frame().maxY(), design::h(754), 0.01);
    EXPECT_DOUBLE_EQ(list(0).tableView->rectForRow({ 0, 1 }).height(), design::h(754));
    ui.screenshotNamed("information-activities-timeline");
}

TEST_F(InformationTest, ArticleRowsShowTheTimeAloneAndPicturesFallBackToGrey)
{
    env.server().route("pictures/ok.png",
        FakeReply::bytes(*platform::graphics::Image::filled(6, 6, Color::fromRGB(0x2089FE))->pngData(), "image/png"));
    // Three kinds of picture: one that loads, one whose address has no route on the server, and
    // one with no address at all.
    answerLists(infoSuccess(json::array({ infoArticle("1001", "http://box.example/pictures/ok.png"),
        infoArticle("1002", "http://box.example/pictures/missing.png"), infoArticle("1003", "") })));
    auto& information = openCentre();
    ASSERT_TRUE(ui.tap(*information.titleButtons()[2]));
    ui.pump();
    auto& shown = cellAt<JOVArticleListsCell>(list(2), 0);
    EXPECT_EQ(shown.timeLab().text(), "2024-04-01");
    EXPECT_NE(shown.iconImgView().image(), nullptr);
    EXPECT_EQ(shown.iconImgView().backgroundColor(), hex("#F2F2F2"));
    auto& failed = cellAt<JOVArticleListsCell>(list(2), 1);
    EXPECT_EQ(failed.iconImgView().image(), nullptr);
    // A picture that fails gets a darker grey than the #F2F2F2 behind one that loaded.
    EXPECT_EQ(failed.iconImgView().backgroundColor(), hex("#E2E2E2"));
    EXPECT_EQ(failed.iconImgView().layer().cornerRadius, design::whole(design::w(10)));
    EXPECT_TRUE(failed.iconImgView().clipsToBounds());
    EXPECT_DOUBLE_EQ(list(2).tableView->rectForRow({ 0, 0 }).height(), design::h(216));
    ui.screenshotNamed("information-news");

    // A reused row whose article has no picture shows none of the article before.
    auto& reused = cellAt<JOVArticleListsCell>(list(2), 0);
    // Gives the cell of the first row, which holds a loaded picture, another article directly, as
    // a table does when it reuses a cell.
    reused.setArticleWithModel(JsonRecord::read<JOVInfomationListModel>(infoArticle("1003", "")));
    ui.pump();
    EXPECT_EQ(reused.iconImgView().image(), nullptr);
}

TEST_F(InformationTest, ATappedArticleOpensItsPage)
{
    openCentre();
    // Rows count from 0 and ids from 1001, so row 1 is article 1002.
    ASSERT_TRUE(ui.tap(cellAt<JOVActivityListsCell>(list(0), 1)));
    ui.pump();
    auto* article = dynamic_cast<JOVInfomationDetailVC*>(ui.topScreen());
    ASSERT_NE(article, nullptr) << ui.outline();
    EXPECT_EQ(article->article_id(), "1002");
    // The row must not stay selected once its page has opened.
    EXPECT_FALSE(list(0).tableView->indexPathForSelectedRow().has_value());
}

// ---- The centre ----

TEST_F(InformationTest, TabsMoveThePagerAtOnceAndSwipesSelectWhenTheySettleElsewhere)
{
    auto& information = openCentre();
    const double width = ui.window().bounds().width();
    const auto& tabs = information.titleButtons();

    // The first tab is chosen already. Its font must remain the bold one, not turn into the font
    // of a tab that was left.
    ASSERT_TRUE(ui.tap(*tabs[0]));
    EXPECT_EQ(information.scrollView->contentOffset().x, 0);
    EXPECT_EQ(tabs[0]->titleFont(), Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(48))) << "the chosen tab again changes nothing";

    ASSERT_TRUE(ui.tap(*tabs[3]));
    // Tab 3 lies three page widths along. The offset is read straight after the tap, so a sliding
    // pager would not have arrived yet.
    EXPECT_EQ(information.scrollView->contentOffset().x, 3 * width) << "without animation";
    EXPECT_EQ(information.selectBtn, tabs[3]);
    EXPECT_EQ(tabs[0]->titleFont(), Font::named("PingFang-SC-Regular", JOVToolClass::sizeWithPX(48)));
    EXPECT_EQ(information.lineMutArr[3]->backgroundColor(), hex("#2089FE"));
    EXPECT_EQ(information.lineMutArr[0]->backgroundColor(), Color::clear());
    ui.screenshotNamed("information-guides");

    // Dragging right by 0.6 of a width goes back a page, from 3 to 2, and the tab follows. A drag
    // of 0.1, as below, is too short and settles on the page it started from.
    ASSERT_TRUE(ui.drag(*information.scrollView, width * 0.6, 0));
    EXPECT_EQ(information.scrollView->contentOffset().x, 2 * width);
    EXPECT_EQ(information.selectBtn, tabs[2]);
    EXPECT_EQ(tabs[3]->titleFont(), Font::named("PingFang-SC-Regular", JOVToolClass::sizeWithPX(48)));

    // A swipe that settles on the same page leaves the choice.
    ASSERT_TRUE(ui.drag(*information.scrollView, width * 0.1, 0));
    EXPECT_EQ(information.scrollView->contentOffset().x, 2 * width);
    EXPECT_EQ(information.selectBtn, tabs[2]);
    EXPECT_EQ(listRequests().size(), 4u) << "turning pages loads nothing";
}

// The outline is printed only on failure, to show which screen was there instead.
TEST_F(InformationTest, TheSearchButtonOpensTheSearch)
{
    auto& information = openCentre();
    ASSERT_TRUE(ui.tap(*information.searchBtn()));
    ui.pump();
    EXPECT_NE(dynamic_cast<JOVSearchBaseVC*>(ui.topScreen()), nullptr) << ui.outline();
}

TEST_F(InformationTest, TheLastRowOfEveryPageScrollsFullyIntoThePager)
{
    auto& information = openCentre();
    const auto& tabs = information.titleButtons();
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(ui.tap(*tabs[static_cast<std::size_t>(index)]));
        ui.pump();
        auto& table = *list(index).tableView;
        // A list taller than the pager would have its lower end cut off, and scrolling the table
        // could never bring the last row into view.
        EXPECT_LE(list(index).frame().height(), information.scrollView->frame().height() + 0.01);
        ASSERT_TRUE(ui.scrollTo(table, table.maximumContentOffset()));
        ui.pump();
        const int last = table.rowCount(0) - 1;
        // Ten articles were answered for each list, so the last row is number 9.
        ASSERT_EQ(last, 9);
        // A null target view converts to window coordinates, the space in which the pager's frame
        // is read below.
        const Rect row = table.convertRectToView(table.rectForRow({ 0, last }), nullptr);
        const Rect pager = information.scrollView->frameInWindow();
        EXPECT_GE(row.y(), pager.y());
        EXPECT_LE(row.maxY(), pager.maxY() + 0.01);
    }
}

TEST_F(InformationTest, AnActivitysPictureShowsWholeInItsBox)
{
    // A banner picture wider than the box: nothing of it is cut off at the sides.
    env.server().route("images/banner.png", FakeReply::bytes(
        platform::graphics::Image::filled(1080, 490, platform::graphics::Color::fromRGB(0x2089FE))->pngData().value_or(""), "image/png"));
    answerLists(infoSuccess(json::array({ infoArticle("1001", "http://box.example/images/banner.png") })));
    openCentre();
    ui.pump();
    auto& picture = cellAt<JOVActivityListsCell>(list(0), 0).iconImgView();
    ASSERT_NE(picture.image(), nullptr);
    // Works out where the content mode puts the picture within the view. Each edge must fall
    // inside the bounds, give or take 0.01 for rounding, which rules out a mode that fills the box
    // by cropping.
    const Rect placed = platform::graphics::placedRect(picture.contentMode(), picture.image()->size(), picture.bounds());
    EXPECT_GE(placed.minX(), -0.01);
    EXPECT_LE(placed.maxX(), picture.bounds().maxX() + 0.01);
    EXPECT_GE(placed.minY(), -0.01);
    EXPECT_LE(placed.maxY(), picture.bounds().maxY() + 0.01);
}

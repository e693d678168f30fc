/*
 * Runs the video tab's two pages, the feed and the liked grid, through layout, title switching,
 * the comment switch, and each way the feed can be hidden and shown again. A base fixture sets the
 * server's answers and then opens the tab, so a test starts with three videos laid out and the
 * first one waiting paused. Gestures go through the test UI, time moves by explicit advances, and
 * results are read from the player's call log, the notification history and rendered pixels. Two
 * derived fixtures take parameters, one for ways of hiding the feed and one for page states. What
 * the server answers has to be set before the step that sends the request.
 */
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "platform/core/Application.h"
#include "platform/core/NotificationCenter.h"
#include "platform/testing/FakeServer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/video/VideoScreenTest.h"
#include "video/JOVFollowBaseView.h"
#include "video/JOVTabVideoVC.h"
#include "video/JOVVideoBaseView.h"
#include "video/JOVVideoPlayerTools.h"
#include "video/JOVVideoView.h"
#include "video/QHDanmuManager.h"
#include "video/QHDanmuView.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using namespace video_test;
using namespace design;
using platform::core::NotificationCenter;
using platform::graphics::Font;
using platform::testing::FakeReply;
using ::testing::ElementsAre;

namespace {

class TabVideoVCTest : public VideoScreenTest {
protected:
    // Delegates to the constructor that only sets the routes, so both exist before the tab is
    // created.
    TabVideoVCTest()
        : TabVideoVCTest(Unopened {})
    {
        openTab();
    }
    // For a fixture that opens the tab itself, once it has changed what the server answers.
    struct Unopened { };
    // Leaves `tab` null. A fixture that uses this constructor has to call openTab() before it
    // touches title(), feed() or the tab itself.
    explicit TabVideoVCTest(Unopened)
    {
        env.server().route(JOVVideoBaseView::listPath, FakeReply::json(reply(200, videos(3))));
        // An empty liked list is the default, which is why the layout test finds the grid's
        // notice. A test that needs liked videos routes this path again.
        env.server().route(JOVFollowBaseView::listPath, FakeReply::json(reply(200, nlohmann::json::array())));
    }

    void openTab()
    {
        tab = std::make_shared<JOVTabVideoVC>();
        firstTab->pushViewController(tab, false);
        ui.pump();
    }

    // The titles carry the tags 100 and 101, so the index is 0 for the feed's title and 1 for the
    // liked page's. It needs an open tab.
    platform::ui::Button& title(int index) { return *dynamic_cast<platform::ui::Button*>(ui.findTag(100 + index)); }
    JOVVideoView& feed() { return tab->videoBaseView()->videoView(); }
    // Plays the feed as a person does: a swipe to the second video, which starts at once.
    void playFeed()
    {
        ASSERT_TRUE(ui.drag(feed().scrollView(), 0, -500));
        ui.advance(JOVVideoView::startDelay);
        ASSERT_TRUE(player().isPlaying());
    }
    // A swipe to the second video, whose start then waits.
    void settleOnTheSecondVideo() { ASSERT_TRUE(ui.drag(feed().scrollView(), 0, -500)); }
    // Picks the starts out of the player's call log and cuts each one down to its file name: an
    // entry that ends in "/videos/1002.webm" becomes "1002.webm". Without a slash, npos + 1 wraps
    // to 0 and the whole entry is kept. The log runs on until clearCalls(), so a test clears it
    // first to count from a certain moment.
    std::vector<std::string> starts()
    {
        std::vector<std::string> started;
        for (const auto& call : player().calls()) {
            if (call.starts_with("start "))
                started.push_back(call.substr(call.find_last_of('/') + 1));
        }
        return started;
    }
    // The appearance notices posted so far, as their "appear" values.
    static std::vector<std::string> appearances()
    {
        std::vector<std::string> seen;
        for (const auto& notice : NotificationCenter::current().history()) {
            // A notice without the value is listed as "?", so it shows up in the comparison
            // instead of being passed over.
            if (notice.name == JOVTabVideoVC::appearNotification)
                seen.push_back(notice.userInfo.value("appear", "?"));
        }
        return seen;
    }

    std::shared_ptr<JOVTabVideoVC> tab;
};

} // namespace

TEST_F(TabVideoVCTest, TheTwoPagesLieSideBySideUnderTheTitlesAndOnlyTheTitlesSwitchThem)
{
    const double width = ui.window().bounds().width();
    const double height = ui.window().bounds().height();
    // A home-indicator device: 44 points of status bar, a tab bar of 88, 30 kept at the bottom.
    auto& container = tab->scrollView();
    // The container begins h(130) above the window and is taller by the same amount, so its lower
    // edge still meets the window's: -h(130) + height + h(130) = height.
    EXPECT_DOUBLE_EQ(container.frame().minY(), -h(130));
    EXPECT_DOUBLE_EQ(container.frame().height(), height + h(130));
    EXPECT_FALSE(container.isScrollEnabled());
    // Two widths hold the two pages, the feed at x = 0 and the grid at x = width. Switching a
    // title moves the offset between these two values.
    EXPECT_EQ(container.contentSize(), (platform::graphics::Size { 2 * width, height - h(130) - 30 }));
    EXPECT_EQ(tab->videoBaseView()->frame(), (platform::graphics::Rect { 0, 0, width, height }));
    // The grid stands below the status bar, the titles' strip and a gap of the screen, up to the tab bar.
    const double gridTop = 44 + h(130) + h(40);
    // The extra h(130) makes up for the container's start above the window, so the grid's top
    // lands at gridTop on the screen. Adding its height gives height - 88, the top of the tab bar.
    EXPECT_EQ(tab->followBaseView()->frame(), (platform::graphics::Rect { width, gridTop + h(130), width, height - gridTop - 88 }));

    EXPECT_EQ(title(0).currentTitle(), "推荐");
    EXPECT_EQ(title(1).currentTitle(), "点赞");
    EXPECT_DOUBLE_EQ(title(0).frame().minY(), 44 + h(50));
    // Until a title is tapped both use the system font. A tap sets named fonts instead, so going
    // back to the first title does not bring this opening look back.
    EXPECT_EQ(title(0).titleFont(), Font::system(fontPt(48)));
    EXPECT_EQ(title(1).titleFont(), Font::system(fontPt(44)));
    EXPECT_EQ(tab->lineMutArr()[0]->backgroundColor(), hex("#0092FF"));
    EXPECT_EQ(tab->lineMutArr()[1]->backgroundColor(), platform::graphics::Color::clear());

    ASSERT_TRUE(ui.tapText("点赞"));
    EXPECT_EQ(tab->index(), 1);
    // Compares addresses: the tab has to hold the very button that was tapped.
    EXPECT_EQ(tab->selectBtn(), &title(1));
    EXPECT_DOUBLE_EQ(container.contentOffset().x, width);
    EXPECT_EQ(title(1).titleFont(), Font::named("Helvetica-Bold", fontPt(48)));
    EXPECT_EQ(title(0).titleFont(), Font::named("PingFang-SC-Regular", fontPt(44)));
    EXPECT_EQ(tab->lineMutArr()[0]->backgroundColor(), platform::graphics::Color::clear());
    EXPECT_EQ(tab->lineMutArr()[1]->backgroundColor(), hex("#0092FF"));
    // The empty grid shows its notice while logged out.
    EXPECT_NE(ui.findText(JOVFollowBaseView::emptyText), nullptr);

    ASSERT_TRUE(ui.tapText("推荐"));
    EXPECT_EQ(tab->index(), 0);
    EXPECT_DOUBLE_EQ(container.contentOffset().x, 0);
    EXPECT_EQ(title(0).titleFont(), Font::named("Helvetica-Bold", fontPt(48)));
}

TEST_F(TabVideoVCTest, TheLikedPagePausesTheFeedWhichPlaysAgainOnlyIfItPlayedBefore)
{
    // The first video waits paused: neither page changes that.
    ASSERT_TRUE(ui.tapText("点赞"));
    ASSERT_TRUE(ui.tapText("推荐"));
    EXPECT_FALSE(player().isPlaying());

    playFeed();
    ASSERT_TRUE(ui.tapText("点赞"));
    EXPECT_FALSE(player().isPlaying());
    // The title shown already does nothing: the feed is not paused again, which would forget that
    // it played.
    const auto calls = player().calls();
    ASSERT_TRUE(ui.tapText("点赞"));
    EXPECT_EQ(player().calls(), calls);
    ASSERT_TRUE(ui.tapText("推荐"));
    EXPECT_TRUE(player().isPlaying());
}

TEST_F(TabVideoVCTest, LeavingAndComingBackWithTheLikedPageShownLeavesTheFeedAloneAndEveryVisitIsAnnounced)
{
    playFeed();
    // Drops whatever opening the tab posted, so the list checked at the end holds only the two
    // visits below.
    NotificationCenter::current().clearHistory();
    ASSERT_TRUE(ui.tapText("点赞"));
    // Taken after the switch has paused the feed, so that pause is not mistaken for a call made by
    // leaving or coming back.
    const auto calls = player().calls();

    firstTab->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    ui.pump();
    firstTab->popViewController(false);
    ui.pump();
    EXPECT_EQ(player().calls(), calls);
    EXPECT_FALSE(player().isPlaying());

    ASSERT_TRUE(ui.tapText("推荐"));
    EXPECT_TRUE(player().isPlaying());
    firstTab->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    ui.pump();
    EXPECT_FALSE(player().isPlaying());
    firstTab->popViewController(false);
    ui.pump();
    EXPECT_TRUE(player().isPlaying());
    // Leaving posts "0" and coming back posts "1", once for each of the two round trips. The title
    // taps in between add nothing to the list.
    EXPECT_THAT(appearances(), ElementsAre("0", "1", "0", "1"));
}

TEST_F(TabVideoVCTest, TheCommentButtonTurnsEveryPagersCommentsOffAndOnAgain)
{
    auto& button = tab->commentsBtn();
    EXPECT_DOUBLE_EQ(button.frame().maxX(), ui.window().bounds().width());
    EXPECT_DOUBLE_EQ(button.frame().midY(), title(1).frame().midY());
    EXPECT_DOUBLE_EQ(button.frame().width(), w(126));
    EXPECT_NE(ui.findImage("sp_btn_bullet_on"), nullptr);
    NotificationCenter::current().clearHistory();

    ASSERT_TRUE(ui.tap(button));
    // Selected means that comments are off; the button starts unselected, with comments on.
    EXPECT_TRUE(button.isSelected());
    EXPECT_NE(ui.findImage("sp_btn_bullet_off"), nullptr);
    EXPECT_FALSE(feed().canShowCommentsView());
    ASSERT_TRUE(ui.tap(button));
    EXPECT_FALSE(button.isSelected());
    EXPECT_TRUE(feed().canShowCommentsView());

    // The first tap posts "0" for off and the second "1" for on. Notices with other names are
    // skipped.
    std::vector<std::string> statuses;
    for (const auto& notice : NotificationCenter::current().history()) {
        if (notice.name == JOVVideoView::kCommentsButtonStatus) {
            EXPECT_EQ(notice.sender, tab.get());
            statuses.push_back(notice.userInfo.value("status", "?"));
        }
    }
    EXPECT_THAT(statuses, ElementsAre("0", "1"));
}

namespace {

// Declared ahead because HidingWay's functions take the fixture, while the fixture needs HidingWay
// as its parameter type.
class TabVideoVCHidingTest;

// One way the feed leaves the screen, and the way back.
struct HidingWay {
    // Becomes the end of the generated test's name, so it has to be unique among the ways and made
    // of letters, digits or underscores.
    const char* name;
    std::function<void(TabVideoVCHidingTest&)> hide;
    std::function<void(TabVideoVCHidingTest&)> show;
};

// The steps are public because the lambdas in the parameter list call them from outside the class,
// where the inherited protected members are out of reach.
class TabVideoVCHidingTest : public TabVideoVCTest, public ::testing::WithParamInterface<HidingWay> {
public:
    void hide() { GetParam().hide(*this); }
    void show() { GetParam().show(*this); }

    // Index 0 is the tab whose navigation stack holds the video screen, so selecting 1 hides the
    // feed and 0 brings it back.
    void selectTab(std::size_t index)
    {
        tabs->setSelectedIndex(index);
        ui.pump();
    }
    void pushScreen()
    {
        firstTab->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
        ui.pump();
    }
    void popScreen()
    {
        firstTab->popViewController(false);
        ui.pump();
    }
    void tapTitle(const char* text) { ASSERT_TRUE(ui.tapText(text)); }
    void moveApp(bool background)
    {
        if (background) {
            platform::core::Application::current().enterBackground();
            return;
        }
        platform::core::Application::current().enterForeground();
        // A video that played goes on half a second after the return.
        ui.advance(JOVVideoPlayerTools::resumeDelay);
    }
};

} // namespace

// The feed is hidden halfway through the wait for a start, when the second video is readied but
// not yet playing. The pending start and the readied video both have to go, and coming back has to
// set them up anew.
TEST_P(TabVideoVCHidingTest, AStartDueWhenTheFeedIsHiddenWaitsUntilItIsShownAgain)
{
    ui.advance(JOVVideoView::startDelay);
    settleOnTheSecondVideo();
    EXPECT_EQ(player().prepared(), "http://127.0.0.1/videos/1002.webm");
    ui.advance(JOVVideoView::startDelay / 2);
    // From here starts() reports only what happens once the feed is being hidden.
    player().clearCalls();
    hide();
    ui.advance(1);
    EXPECT_THAT(starts(), ElementsAre());
    EXPECT_FALSE(player().isPlaying());
    EXPECT_EQ(player().prepared(), "") << "what was readied for the start goes with it";

    show();
    // A whole delay is allowed, not the half that was left, because the wait may begin again when
    // the feed returns.
    ui.advance(JOVVideoView::startDelay);
    EXPECT_THAT(starts(), ElementsAre("1002.webm"));
    EXPECT_TRUE(player().isPlaying());
}

TEST_P(TabVideoVCHidingTest, ANextPageThatComesWhileTheFeedIsHiddenStartsNothingUntilItIsShownAgain)
{
    // The first page arrived while the tab opened, so only requests sent from here on are held.
    env.server().setHoldsReplies(true);
    ui.advance(JOVVideoView::startDelay);
    settleOnTheSecondVideo();
    ui.advance(JOVVideoView::startDelay);
    // The third and last video asks for the next page.
    env.server().route(JOVVideoBaseView::listPath, FakeReply::json(reply(200, videos(10, 2001))));
    ASSERT_TRUE(ui.drag(feed().scrollView(), 0, -500));
    ui.advance(JOVVideoView::startDelay);
    ASSERT_TRUE(player().isPlaying());
    hide();
    player().clearCalls();
    env.server().deliverHeldReply(JOVVideoBaseView::listPath, 0);
    ui.pump();
    // The three videos of the first page plus the ten that begin at 2001. This confirms that the
    // page was really taken in while the feed was hidden.
    ASSERT_EQ(feed().videos().size(), 13u);
    ui.advance(1);
    EXPECT_THAT(starts(), ElementsAre());
    EXPECT_FALSE(player().isPlaying());

    show();
    ui.advance(JOVVideoView::startDelay);
    // The third video is still the current one after the list has grown, so it starts rather than
    // the first of the new page. Its earlier start was cleared from the log after hiding.
    EXPECT_THAT(starts(), ElementsAre("1003.webm"));
    EXPECT_TRUE(player().isPlaying());
}

TEST_P(TabVideoVCHidingTest, AVideoThatEndsAsTheFeedIsHiddenLoopsOnlyOnceItIsShownAgain)
{
    ui.advance(JOVVideoView::startDelay);
    settleOnTheSecondVideo();
    ui.advance(JOVVideoView::startDelay);
    // The end is reported before hiding, so a loop is already due when the feed goes. It must not
    // fire during the second that follows.
    player().deliverEvent(platform::sdk::VideoPlayEvent::playEnd);
    hide();
    ui.advance(1);
    EXPECT_FALSE(player().isPlaying());
    show();
    ui.advance(JOVVideoView::loopDelay);
    EXPECT_TRUE(player().isPlaying());
}

// Each of the three tests above runs once for each of these four ways, twelve runs in all. In each
// entry the second lambda undoes the first.
INSTANTIATE_TEST_SUITE_P(EveryWayOut, TabVideoVCHidingTest,
    ::testing::Values(HidingWay { "AnotherTab", [](auto& test) { test.selectTab(1); }, [](auto& test) { test.selectTab(0); } },
        HidingWay { "AScreenPushedOverIt", [](auto& test) { test.pushScreen(); }, [](auto& test) { test.popScreen(); } },
        HidingWay { "TheLikedPage", [](auto& test) { test.tapTitle("点赞"); }, [](auto& test) { test.tapTitle("推荐"); } },
        HidingWay { "TheBackground", [](auto& test) { test.moveApp(true); }, [](auto& test) { test.moveApp(false); } }),
    [](const ::testing::TestParamInfo<HidingWay>& way) { return std::string(way.param.name); });

TEST_F(TabVideoVCTest, NeitherTheLikedGridNorTheBulletCommentsReachTheTitlesOrTheirSwitch)
{
    // Liked videos of a login that logs in with the tab shown.
    env.server().route(JOVFollowBaseView::listPath, FakeReply::json(reply(200, videos(4))));
    // The liked list is routed before this, so a request made because of the login already gets
    // the four videos.
    logIn();
    ui.pump();
    ASSERT_TRUE(ui.tap(title(1)));
    ui.pump();
    // The lowest edge among the comment button and both titles, in window coordinates. Everything
    // below is measured against it, so all the other positions have to be converted to the window
    // too.
    double titlesBottom = tab->commentsBtn().frameInWindow().maxY();
    for (int index = 0; index < 2; ++index)
        titlesBottom = std::max(titlesBottom, title(index).frameInWindow().maxY());

    auto& grid = tab->followBaseView()->collectionView();
    // Without an item there would be no first rectangle to measure, so the test stops here.
    ASSERT_GT(grid.numberOfItems(0), 0);
    // A null target view converts the rectangle to window coordinates.
    const auto firstItem = grid.convertRectToView(grid.rectForItem({ 0, 0 }), nullptr);
    EXPECT_GE(firstItem.y(), titlesBottom);
    // The grid ends at the tab bar: its last row can be scrolled fully into view.
    EXPECT_LE(grid.frameInWindow().maxY(), ui.window().bounds().height() - 83 + 0.01);

    ASSERT_TRUE(ui.tap(title(0)));
    ui.pump();
    // The top lane of the feed's comments starts below them.
    EXPECT_GE(feed().commentView().frameInWindow().y(), titlesBottom);
    EXPECT_GE(feed().danmuManager().danmuView()->frameInWindow().y(), titlesBottom);
}

namespace {

// Declared ahead for the same reason as the hiding fixture: the state's function takes the fixture
// that is parameterised by it.
class TabVideoVCStateTest;

// A state of the tab's pages.
struct PageState {
    // Ends the generated test's name and also the screenshot's, as in "video-tab-NothingLiked".
    const char* name;
    std::function<void(TabVideoVCStateTest&)> reach;
    // The notice the page shows, or none.
    const char* notice;
};

// GoogleTest finds this by argument-dependent lookup and prints the state's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PageState& state, std::ostream* out)
{
    *out << state.name;
}

class TabVideoVCStateTest : public TabVideoVCTest, public ::testing::WithParamInterface<PageState> {
public:
    // The tab stays unopened because each state's reach() first decides what the server answers
    // and then opens it.
    TabVideoVCStateTest()
        : TabVideoVCTest(Unopened {})
    {
    }

    // The route comes first: opening the tab asks for page 1, and a later change would not affect
    // that request.
    void openWithFirstPage(FakeReply firstPage)
    {
        env.server().route(JOVVideoBaseView::listPath, std::move(firstPage));
        openTab();
    }
    // The third and last video asks for page 2, which fails.
    void failTheNextPage()
    {
        // Opened with the three default videos before the route turns into a failure, so page 1
        // succeeds and only the page after it fails.
        openTab();
        env.server().route(JOVVideoBaseView::listPath, FakeReply::text("Internal Server Error", 500));
        // Two swipes lead from the first video to the third. The wait after each lets the pager
        // settle before the next.
        for (int swipe = 0; swipe < 2; ++swipe) {
            ASSERT_TRUE(ui.drag(feed().scrollView(), 0, -500));
            ui.advance(JOVVideoView::startDelay);
        }
        // Makes sure that the failing request was the one for the next page, since a screen that
        // never asked would look the same.
        ASSERT_EQ(env.server().requestsTo(JOVVideoBaseView::listPath).back().field("page"), "2");
    }
    void openTheLikedPage(FakeReply likedList)
    {
        env.server().route(JOVFollowBaseView::listPath, std::move(likedList));
        openTab();
        ASSERT_TRUE(ui.tapText("点赞"));
    }
};

} // namespace

TEST_P(TabVideoVCStateTest, TheTabStaysBlackWithItsTitlesSwitchNoticeAndStatusBarLight)
{
    GetParam().reach(*this);
    ui.pump();
    // At scale 1 one pixel is one point, so frames in window coordinates can be used on the
    // picture as they are, and the pixel count at the end equals the area in points.
    const auto shot = platform::ui::Renderer::render(ui.window(), 1);
    ui.screenshotNamed(std::string("video-tab-") + GetParam().name);
    const auto white = platform::graphics::Color::white();

    EXPECT_TRUE(inkOnDark(*shot, ui.window().statusBarFrame(), white)) << "the status bar";
    for (int index = 0; index < 2; ++index)
        EXPECT_TRUE(inkOnDark(*shot, title(index).frameInWindow(), white)) << title(index).currentTitle();
    EXPECT_TRUE(inkOnDark(*shot, tab->commentsBtn().frameInWindow(), white)) << "the bullet-comment switch";
    // A failed next page has no notice to look for, because the videos already loaded stay on
    // show.
    if (GetParam().notice) {
        const auto* notice = ui.findText(GetParam().notice);
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(inkOnDark(*shot, notice->frameInWindow(), hex("#7E8494"))) << "the notice";
    }
    // The ground between the titles and the tab bar is the tab's black, whatever the page shows there.
    const platform::graphics::Rect side { 0, 250, 20, 300 };
    // The strip at the left edge spans x from 0 to 20 and y from 250 to 550. All of its 6000
    // pixels have to be within the tolerance of black, so a single lighter one fails the test.
    EXPECT_EQ(platform::testing::pixelsNear(*shot, side, platform::graphics::Color::black(), 0.2), 20 * 300);
}

// An empty and a failed first page expect the same notice: the screen does not tell the two apart.
// The lambdas only reach the state; the checks are shared by all four.
INSTANTIATE_TEST_SUITE_P(EveryPage, TabVideoVCStateTest,
    ::testing::Values(PageState { "AnEmptyFirstPage",
                          [](auto& test) { test.openWithFirstPage(FakeReply::json(reply(200, nlohmann::json::array()))); },
                          JOVVideoBaseView::emptyText },
        PageState { "AFailedFirstPage", [](auto& test) { test.openWithFirstPage(FakeReply::text("Internal Server Error", 500)); },
            JOVVideoBaseView::emptyText },
        PageState { "AFailedNextPage", [](auto& test) { test.failTheNextPage(); }, nullptr },
        PageState { "NothingLiked", [](auto& test) { test.openTheLikedPage(FakeReply::text("Internal Server Error", 500)); },
            JOVFollowBaseView::emptyText }),
    [](const ::testing::TestParamInfo<PageState>& state) { return std::string(state.param.name); });

#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollMotion.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchTracker.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform::ui;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;

namespace {

constexpr double frame = ScrollView::motionFrameSeconds;

// Every position of a motion, a frame apart, until it rests.
std::vector<double> positions(const ScrollMotion& motion)
{
    std::vector<double> seen;
    for (double t = 0; t <= motion.duration() + frame; t += frame)
        seen.push_back(motion.positionAt(t));
    return seen;
}

} // namespace

TEST(ScrollMotionTest, CoastingSlowsAsThePhonesDoesAndRestsWhereItsSpeedCarriesIt)
{
    const auto motion = ScrollMotion::coasting(100, 1000, 0, 5000, true, 100);
    // Half a second's worth at the starting speed, as the phone's rate of 0.998 a millisecond gives.
    EXPECT_NEAR(motion.restingPosition(), 100 + 1000 * 0.4995, 0.1);
    EXPECT_GT(motion.duration(), 1);
    EXPECT_LT(motion.duration(), 4);
    double last = 100;
    double lastSpeed = 1000;
    for (double t = frame; t < motion.duration(); t += frame) {
        EXPECT_GT(motion.positionAt(t), last) << "at " << t;
        EXPECT_LT(motion.velocityAt(t), lastSpeed) << "at " << t;
        last = motion.positionAt(t);
        lastSpeed = motion.velocityAt(t);
    }
    EXPECT_EQ(motion.positionAt(motion.duration()), motion.restingPosition());
    EXPECT_TRUE(motion.isFinishedAt(motion.duration()));
    EXPECT_FALSE(motion.isFinishedAt(motion.duration() / 2));
}

TEST(ScrollMotionTest, CoastingIntoAnEndOvershootsItAsFarAsTheLimitAllowsAndSpringsBack)
{
    struct Case {
        const char* name;
        double speed;
        bool bounces;
        double farthest;
    };
    const Case cases[] = {
        { "slow: a little past the end", 800, true, 1000 + 60 },
        { "fast: no further than the limit", 6000, true, 1000 + 60 },
        { "without bounce it stops at the end", 6000, false, 1000 },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const auto motion = ScrollMotion::coasting(900, item.speed, 0, 1000, item.bounces, 60);
        const auto seen = positions(motion);
        const double farthest = *std::max_element(seen.begin(), seen.end());
        EXPECT_LE(farthest, item.farthest + 0.5);
        if (item.bounces) {
            EXPECT_GT(farthest, 1000.5) << "it goes past the end before it turns";
        }
        EXPECT_EQ(motion.restingPosition(), 1000);
        EXPECT_EQ(seen.back(), 1000);
        EXPECT_LT(motion.duration(), 3);
    }
}

TEST(ScrollMotionTest, PulledPastAnEndItSpringsBackWithoutPassingIt)
{
    for (const double speed : { 0.0, 300.0, 3000.0 }) {
        SCOPED_TRACE(speed);
        const auto motion = ScrollMotion::coasting(-120, speed, 0, 1000, true, 100);
        const auto seen = positions(motion);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "it only comes back";
        EXPECT_LE(seen.back(), 0);
        EXPECT_EQ(motion.restingPosition(), 0);
    }
}

TEST(ScrollMotionTest, APagesSpringNeverCarriesTheContentPastItsPage)
{
    for (const double speed : { 0.0, 500.0, 5000.0, 20000.0 }) {
        SCOPED_TRACE(speed);
        const auto motion = ScrollMotion::springing(100, speed, 375, ScrollMotion::pagingStiffness);
        const auto seen = positions(motion);
        EXPECT_LE(*std::max_element(seen.begin(), seen.end()), 375);
        EXPECT_EQ(seen.back(), 375);
        EXPECT_LT(motion.duration(), 2);
    }
}

namespace {

// A finger on a window: a list of 2000 points in a 400-point view with a button at its top, a pager
// of three 300-point pages, and the finger's own clock, which only the time between touches counts.
class FingerTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        screen = std::make_shared<ViewController>();
        window = &ui.boot(screen);
        list = View::make<ScrollView>(Rect { 0, 100, 375, 400 });
        list->setContentSize({ 375, 2000 });
        list->onDidEndDecelerating = [this](ScrollView&) { ++rests; };
        button = View::make<Button>(Rect { 20, 20, 200, 44 });
        button->setTitle("领取");
        button->addAction([this] { ++taps; });
        list->addSubview(button);
        screen->view()->addSubview(list);
        pager = View::make<ScrollView>(Rect { 0, 520, 300, 200 });
        pager->setContentSize({ 900, 200 });
        pager->setPagingEnabled(true);
        pager->setBounces(false);
        screen->view()->addSubview(pager);
        ui.pump();
    }

    // The finger from `from` by `by`, in `steps` even moves over `seconds`; lifted at once when
    // `lift` (answering whether a view took it).
    bool stroke(Point from, Point by, double seconds, int steps = 10, bool lift = true)
    {
        window->touchDown(from, clock);
        finger = from;
        moveBy(by, seconds, steps);
        return lift && window->touchUp(finger, clock);
    }
    // The finger, still down, on by `by`.
    void moveBy(Point by, double seconds, int steps)
    {
        const Point from = finger;
        for (int step = 1; step <= steps; ++step) {
            clock += seconds / steps;
            finger = { from.x + by.x * step / steps, from.y + by.y * step / steps };
            window->touchMoved(finger, clock);
        }
    }

    // Lets the content move by itself for a while on the run loop's clock.
    void letRun(double seconds) { ui.advance(seconds); }

    std::shared_ptr<ViewController> screen;
    UiDriver ui { env };
    Window* window { nullptr };
    std::shared_ptr<ScrollView> list;
    std::shared_ptr<Button> button;
    std::shared_ptr<ScrollView> pager;
    double clock { 100 };
    Point finger;
    int rests { 0 };
    int taps { 0 };
};

} // namespace

TEST_F(FingerTest, TheContentFollowsTheFingerWhileItMovesFromThePointItPassedTheSlop)
{
    stroke({ 187, 400 }, { 0, -100 }, 0.5, 10, false);
    EXPECT_TRUE(list->isDragging());
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 100 - TouchTracker::tapSlop);
    window->touchMoved({ 187, 250 }, clock += 0.1);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 150 - TouchTracker::tapSlop);
    // Rested before it lifted: no speed, and it stays where it is.
    clock += 0.3;
    EXPECT_TRUE(window->touchUp({ 187, 250 }, clock));
    EXPECT_FALSE(list->isDragging());
    letRun(1);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 150 - TouchTracker::tapSlop);
    EXPECT_EQ(rests, 1);
    EXPECT_EQ(taps, 0);
}

TEST_F(FingerTest, AFlickCoastsOnAndSlowsToRestAfterTheFingerLifts)
{
    // 200 points in a tenth of a second: 2000 points a second upwards.
    ASSERT_TRUE(stroke({ 187, 450 }, { 0, -200 }, 0.1));
    const double released = list->contentOffset().y;
    EXPECT_TRUE(list->isDecelerating());
    letRun(0.1);
    const double soon = list->contentOffset().y;
    EXPECT_GT(soon, released);
    letRun(0.2);
    const double later = list->contentOffset().y;
    EXPECT_GT(later - soon, 0);
    EXPECT_LT(later - soon, 2 * (soon - released)) << "slowing down";
    letRun(4);
    EXPECT_FALSE(list->isDecelerating());
    EXPECT_EQ(rests, 1);
    EXPECT_NEAR(list->contentOffset().y, released + 2000 * 0.4995, 2);
}

TEST_F(FingerTest, PulledPastItsTopTheContentResistsAndSpringsBackWhenLetGo)
{
    stroke({ 187, 200 }, { 0, 200 }, 1, 10, false);
    const double pulled = list->contentOffset().y;
    EXPECT_LT(pulled, -50);
    EXPECT_GT(pulled, -(200 - TouchTracker::tapSlop)) << "it follows less than the finger";
    clock += 0.2;
    window->touchUp({ 187, 400 }, clock);
    letRun(0.05);
    EXPECT_GT(list->contentOffset().y, pulled);
    EXPECT_LT(list->contentOffset().y, 0);
    letRun(2);
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_EQ(rests, 1);
}

TEST_F(FingerTest, APagerLandsOnTheNextPageAfterAFlickAndFallsBackAfterAShortSlowDrag)
{
    ASSERT_TRUE(stroke({ 250, 600 }, { -60, 0 }, 0.05));
    letRun(1);
    EXPECT_EQ(pager->contentOffset().x, 300);

    ASSERT_TRUE(stroke({ 250, 600 }, { -60, 0 }, 1));
    letRun(1);
    EXPECT_EQ(pager->contentOffset().x, 300) << "slow and short of a third: back to the page it left";

    ASSERT_TRUE(stroke({ 250, 600 }, { 120, 0 }, 1));
    letRun(1);
    EXPECT_EQ(pager->contentOffset().x, 0) << "past a third, however slow";
}

TEST_F(FingerTest, AFingerPutDownOnCoastingContentStopsItAndTapsNothing)
{
    ASSERT_TRUE(stroke({ 187, 450 }, { 0, -200 }, 0.1));
    letRun(0.1);
    // Where the button now is, the finger stops the list.
    window->touchDown({ 100, 300 }, clock += 0.1);
    const double held = list->contentOffset().y;
    letRun(0.5);
    EXPECT_EQ(list->contentOffset().y, held);
    EXPECT_TRUE(window->touchUp({ 100, 300 }, clock += 0.1));
    EXPECT_EQ(taps, 0);
    // Let go again, it rests where it was held.
    letRun(0.5);
    EXPECT_EQ(list->contentOffset().y, held);

    list->setContentOffset({ 0, 0 });
    window->touchDown({ 100, 140 }, clock += 1);
    EXPECT_TRUE(window->touchUp({ 102, 141 }, clock += 0.1));
    EXPECT_EQ(taps, 1) << "still content: a tap";
}

TEST_F(FingerTest, TheWheelTurnsAPagerAPageAndLoadsMoreAtAListsEnd)
{
    EXPECT_TRUE(window->sendWheel({ 150, 600 }, { 40, 0 }));
    letRun(1);
    EXPECT_EQ(pager->contentOffset().x, 300);

    int loads = 0;
    list->setLoadMoreFooter(LoadMoreFooter::make([&] { ++loads; }));
    EXPECT_TRUE(window->sendWheel({ 187, 300 }, { 0, 5000 }));
    EXPECT_EQ(list->contentOffset().y, list->maximumContentOffset().y);
    ui.pump();
    EXPECT_EQ(loads, 0) << "reaching the end is not yet a pull";
    EXPECT_TRUE(window->sendWheel({ 187, 300 }, { 0, 40 }));
    EXPECT_TRUE(window->sendWheel({ 187, 300 }, { 0, 40 }));
    ui.pump();
    EXPECT_EQ(loads, 1);
}

TEST_F(FingerTest, APullPastTheHeaderShowsItAsTheFingerPullsAndRefreshesOnceLetGo)
{
    int refreshes = 0;
    auto header = RefreshHeader::make([&] { ++refreshes; });
    header->setAutomaticallyChangesAlpha(true);
    list->setRefreshHeader(header);
    ui.pump();

    stroke({ 300, 150 }, { 0, 60 }, 0.5, 5, false);
    EXPECT_GT(header->alpha(), 0.3) << "fading in with the pull";
    EXPECT_LT(header->alpha(), 1);
    EXPECT_EQ(header->state(), RefreshControl::State::idle);
    moveBy({ 0, 140 }, 0.5, 5);
    EXPECT_GE(header->pullDistance(), header->frame().height());
    EXPECT_EQ(header->state(), RefreshControl::State::pulling);
    EXPECT_EQ(refreshes, 0) << "only when let go";
    clock += 0.2;
    window->touchUp(finger, clock);
    ui.pump();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->isRefreshing());
    letRun(2);
    EXPECT_EQ(list->contentOffset().y, -header->frame().height()) << "held open until ended";
    header->endRefreshing();
    EXPECT_EQ(list->contentOffset().y, 0);
}

namespace {

// Two screens on a stack; the top one's view is what the swipe moves.
class SwipeBackTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        auto first = std::make_shared<ViewController>();
        navigation = std::make_shared<NavigationController>(first);
        navigation->setNavigationBarHidden(true, false);
        window = &ui.boot(navigation);
        second = std::make_shared<ViewController>();
        navigation->pushViewController(second, true);
        ui.pump();
    }

    UiDriver ui { env };
    Window* window { nullptr };
    std::shared_ptr<NavigationController> navigation;
    std::shared_ptr<ViewController> second;
    double clock { 10 };
};

} // namespace

TEST_F(SwipeBackTest, ADragFromTheLeftEdgeCarriesTheScreenAndPopsItWhenLetGoFarEnough)
{
    window->touchDown({ 5, 400 }, clock);
    window->touchMoved({ 60, 400 }, clock += 0.2);
    window->touchMoved({ 100, 402 }, clock += 0.2);
    EXPECT_TRUE(navigation->isPoppingInteractively());
    EXPECT_DOUBLE_EQ(second->view()->frame().x(), 95) << "the screen follows the finger";
    // Not far enough and slow: it slides back.
    EXPECT_TRUE(window->touchUp({ 100, 402 }, clock += 0.3));
    EXPECT_FALSE(navigation->isPoppingInteractively());
    EXPECT_EQ(navigation->topViewController(), second.get());
    ui.advance(1);
    EXPECT_EQ(second->view()->frame().x(), 0);

    window->touchDown({ 5, 400 }, clock += 1);
    window->touchMoved({ 200, 400 }, clock += 0.2);
    EXPECT_TRUE(window->touchUp({ 220, 400 }, clock += 0.02));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // Away from the edge the same drag is no swipe back.
    navigation->pushViewController(second, false);
    window->touchDown({ 80, 400 }, clock += 1);
    window->touchMoved({ 300, 400 }, clock += 0.2);
    window->touchUp({ 300, 400 }, clock += 0.02);
    EXPECT_EQ(navigation->topViewController(), second.get());

    // A screen that turns the swipe off keeps it off.
    navigation->setInteractivePopEnabled(false);
    window->touchDown({ 5, 400 }, clock += 1);
    window->touchMoved({ 300, 400 }, clock += 0.2);
    window->touchUp({ 300, 400 }, clock += 0.02);
    EXPECT_EQ(navigation->topViewController(), second.get());
}

TEST_F(FingerTest, AButtonLooksPressedWhileTheFingerRestsOnItAndNotOnceItDrags)
{
    window->touchDown({ 100, 140 }, clock);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_TRUE(window->touchUp({ 100, 141 }, clock += 0.1));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(taps, 1);

    stroke({ 100, 140 }, { 0, 100 }, 0.5, 10, false);
    EXPECT_FALSE(button->isHighlighted()) << "the finger scrolls the list instead";
    window->touchUp(finger, clock += 0.3);
    EXPECT_EQ(taps, 1);
}

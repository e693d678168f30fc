#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;
using ::testing::ElementsAre;

namespace {

// Records what a scroll view reports, in order, with the offset at each report.
struct ScrollLog {
    std::vector<std::string> events;
    std::vector<Point> scrolledTo;

    void attach(ScrollView& scroll)
    {
        scroll.onDidScroll = [this](ScrollView& view) { scrolledTo.push_back(view.contentOffset()); };
        scroll.onWillBeginDragging = [this](ScrollView&) { events.push_back("begin"); };
        scroll.onDidEndDragging = [this](ScrollView&, bool decelerate) {
            events.push_back(decelerate ? "end-drag decelerating" : "end-drag");
        };
        scroll.onDidEndDecelerating = [this](ScrollView& view) {
            events.push_back("end-decelerating x=" + std::to_string(static_cast<int>(view.contentOffset().x)));
        };
        scroll.onDidEndScrollingAnimation = [this](ScrollView&) { events.push_back("end-animation"); };
    }
};

class ScrollViewTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        screen = std::make_shared<ViewController>();
        ui.boot(screen);
    }

    // Four pages of 300 points side by side.
    std::shared_ptr<ScrollView> addPager()
    {
        auto pager = View::make<ScrollView>(Rect { 0, 100, 300, 200 });
        pager->setContentSize({ 1200, 200 });
        pager->setPagingEnabled(true);
        screen->view()->addSubview(pager);
        ui.pump();
        return pager;
    }

    std::shared_ptr<ViewController> screen;
    UiDriver ui { env };
};

} // namespace

TEST_F(ScrollViewTest, APagingDragLandsOnAPageBoundaryAndReportsIt)
{
    auto pager = addPager();
    ScrollLog log;
    log.attach(*pager);

    ASSERT_TRUE(ui.drag(*pager, -120, 0));
    EXPECT_EQ(pager->contentOffset(), (Point { 300, 0 }));
    EXPECT_THAT(log.events, ElementsAre("begin", "end-drag decelerating", "end-decelerating x=300"));
    // During the drag the content followed the finger; the settle then moved it to the page.
    EXPECT_THAT(log.scrolledTo, ElementsAre(Point { 120, 0 }, Point { 300, 0 }));
}

TEST_F(ScrollViewTest, APagingDragGoesOnPastAThirdOfAPageAndFallsBackBeforeIt)
{
    struct Case {
        double startPage;
        double dx;
        double endPage;
    };
    const Case cases[] = {
        { 0, -99, 0 }, // under a third: back to where it was
        { 0, -101, 1 },
        { 1, 101, 0 },
        { 1, 99, 1 },
        { 1, -390, 3 }, // past one page and a third: on to the next boundary that way
        { 3, -200, 3 }, // past the last page: springs back
        { 0, 200, 0 }, // before the first: springs back
    };
    auto pager = addPager();
    for (const Case& c : cases) {
        pager->setContentOffset({ c.startPage * 300, 0 });
        ASSERT_TRUE(ui.drag(*pager, c.dx, 0));
        EXPECT_EQ(pager->contentOffset().x, c.endPage * 300) << "from page " << c.startPage << " by " << c.dx;
    }
}

TEST_F(ScrollViewTest, CodeSetOffsetsReportScrollingButNoDrag)
{
    auto pager = addPager();
    ScrollLog log;
    log.attach(*pager);

    pager->setContentOffset({ 600, 0 });
    EXPECT_THAT(log.scrolledTo, ElementsAre(Point { 600, 0 }));
    EXPECT_TRUE(log.events.empty());

    // An animated change takes its value at once and reports its end when its time is up.
    pager->setContentOffset({ 900, 0 }, true);
    EXPECT_EQ(pager->contentOffset(), (Point { 900, 0 }));
    ui.advance(ScrollView::scrollAnimationDuration / 2);
    EXPECT_TRUE(log.events.empty());
    ui.advance(ScrollView::scrollAnimationDuration / 2);
    EXPECT_THAT(log.events, ElementsAre("end-animation"));

    // A newer change cuts the running animation short: only one end is reported.
    pager->setContentOffset({ 0, 0 }, true);
    pager->setContentOffset({ 300, 0 }, true);
    ui.advance(1);
    EXPECT_THAT(log.events, ElementsAre("end-animation", "end-animation"));
}

TEST_F(ScrollViewTest, BouncingLetsADragOvershootAndSpringBackWhileNoBounceClamps)
{
    auto list = View::make<ScrollView>(Rect { 0, 0, 375, 400 });
    list->setContentSize({ 375, 1000 });
    screen->view()->addSubview(list);
    ScrollLog log;
    log.attach(*list);

    ASSERT_TRUE(ui.drag(*list, 0, 150));
    EXPECT_THAT(log.scrolledTo, ElementsAre(Point { 0, -150 }, Point { 0, 0 }));

    log.scrolledTo.clear();
    list->setBounces(false);
    ASSERT_TRUE(ui.drag(*list, 0, -900));
    EXPECT_THAT(log.scrolledTo, ElementsAre(Point { 0, 600 }));
    EXPECT_EQ(list->contentOffset(), (Point { 0, 600 }));
}

TEST_F(ScrollViewTest, ContentInsetWidensWhereTheContentRests)
{
    auto list = View::make<ScrollView>(Rect { 0, 0, 375, 400 });
    list->setContentSize({ 375, 1000 });
    list->setContentInset({ 20, 0, 30, 0 });
    screen->view()->addSubview(list);

    EXPECT_EQ(list->minimumContentOffset(), (Point { 0, -20 }));
    EXPECT_EQ(list->maximumContentOffset(), (Point { 0, 630 }));
    ASSERT_TRUE(ui.drag(*list, 0, 100));
    EXPECT_EQ(list->contentOffset(), (Point { 0, -20 }));
    ASSERT_TRUE(ui.scrollTo(*list, { 0, 2000 }));
    EXPECT_EQ(list->contentOffset(), (Point { 0, 630 }));
}

TEST_F(ScrollViewTest, ChildrenAreTouchedWhereTheOffsetShowsThem)
{
    auto list = View::make<ScrollView>(Rect { 0, 100, 375, 400 });
    list->setContentSize({ 375, 2000 });
    auto button = View::make<Button>(Rect { 20, 900, 200, 44 });
    button->setTitle("更多");
    int taps = 0;
    button->addAction([&] { ++taps; });
    list->addSubview(button);
    screen->view()->addSubview(list);
    ui.pump();

    // Below the visible part: off screen and clipped.
    EXPECT_FALSE(ui.tap(*button));
    ASSERT_TRUE(ui.scrollTo(*list, { 0, 700 }));
    EXPECT_EQ(button->frameInWindow().y(), 300);
    ASSERT_TRUE(ui.tapText("更多"));
    EXPECT_EQ(taps, 1);
}

TEST_F(ScrollViewTest, AListInsideAPagerTakesVerticalDragsAndLeavesSidewaysOnesToThePager)
{
    auto pager = addPager();
    auto list = View::make<ScrollView>(Rect { 0, 0, 300, 200 });
    list->setContentSize({ 300, 800 });
    pager->addSubview(list);
    ui.pump();

    ASSERT_TRUE(ui.drag(*list, 10, -150));
    EXPECT_EQ(list->contentOffset(), (Point { 0, 150 }));
    EXPECT_EQ(pager->contentOffset(), (Point { 0, 0 }));

    ASSERT_TRUE(ui.drag(*list, -200, 20));
    EXPECT_EQ(pager->contentOffset(), (Point { 300, 0 }));
    EXPECT_EQ(list->contentOffset(), (Point { 0, 150 }));
}

TEST_F(ScrollViewTest, AScrollViewThatCannotScrollThatWayPassesTheDragOn)
{
    auto pager = addPager();
    auto inner = View::make<ScrollView>(Rect { 0, 0, 300, 200 });
    inner->setContentSize({ 300, 800 });
    pager->addSubview(inner);

    inner->setScrollEnabled(false);
    EXPECT_FALSE(ui.drag(*inner, 0, -100)) << "nothing else here scrolls vertically";
    EXPECT_EQ(inner->contentOffset(), (Point { 0, 0 }));
    ASSERT_TRUE(ui.drag(*inner, -200, 0));
    EXPECT_EQ(pager->contentOffset(), (Point { 300, 0 }));

    pager->setContentOffset({ 0, 0 });
    pager->setScrollEnabled(false);
    EXPECT_FALSE(ui.drag(*inner, -200, 0));
    EXPECT_EQ(pager->contentOffset(), (Point { 0, 0 }));
}

TEST_F(ScrollViewTest, ATextViewScrollsTextTallerThanItselfAndOnlyThat)
{
    auto notes = View::make<TextView>(Rect { 20, 100, 200, 60 });
    notes->setEditable(false);
    notes->setFont(platform::graphics::Font::system(15));
    std::string text;
    for (int line = 1; line <= 20; ++line)
        text += "第" + std::to_string(line) + "行更新说明\n";
    notes->setText(text);
    screen->view()->addSubview(notes);
    ui.pump();

    EXPECT_GT(notes->contentSize().height, 300);
    ASSERT_TRUE(ui.drag(*notes, 0, -100));
    EXPECT_DOUBLE_EQ(notes->contentOffset().y, 100);
    ASSERT_TRUE(ui.drag(*notes, 0, -1000));
    EXPECT_DOUBLE_EQ(notes->contentOffset().y, notes->maximumContentOffset().y);

    notes->setText("一行");
    notes->setContentOffset({ 0, 0 });
    ui.pump();
    EXPECT_FALSE(ui.drag(*notes, 0, -100));
    EXPECT_DOUBLE_EQ(notes->contentOffset().y, 0);
}

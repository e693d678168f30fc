/*
 * Drives the full-screen picture viewer with a fake server and simulated touches, and checks its
 * pager offset, its page dots and how it closes. show() builds a viewer, puts it on the window and
 * pumps, so layout and downloads are done before a test looks at it. The helpers for dots and
 * pictures search inside m_viewer, so a viewer must be set there first. A page is as wide as the
 * 375 point screen, so page n rests at offset 375 * n.
 */
#include "foundation/ui/DesignUnits.h"
#include "game/JOVPicScrollView.h"
#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using design::h;
using design::hex;
using design::w;
using platform::testing::FakeReply;

namespace {

// The viewer on the key window of a 375 x 812 screen, as a tap on the header's strip leaves it.
class ScreenshotViewerTest : public AppTest {
protected:
    ScreenshotViewerTest()
    {
        ui.boot(std::make_shared<ViewController>());
        // The route is matched without the query, so "shot.png?0" and "shot.png?4" both get this
        // picture.
        env.server().route("/shot.png", FakeReply::bytes(*platform::graphics::Image::filled(16, 9, hex("#2089FE"))->pngData(), "image/png"));
    }

    JOVPicScrollView& show(int count, int index)
    {
        // The number after "?" gives each page an address of its own, which lets the first test
        // count five requests for five pages.
        std::vector<std::string> addresses;
        for (int i = 0; i < count; ++i)
            addresses.push_back("http://box.example/shot.png?" + std::to_string(i));
        m_viewer = JOVPicScrollView::initPicViewViewWithPicArr(std::move(addresses), index);
        ui.window().addSubview(m_viewer);
        ui.pump();
        return *m_viewer;
    }

    // The result of the tag search is dereferenced, so page must be below the viewer's picture
    // count. For a page past the end the search gives null.
    View& dot(int page) { return *ui.findTag(JOVPicScrollView::dotTagBase + page, m_viewer.get()); }

    // The pages whose dots are marked blue.
    std::vector<int> markedDots(int count)
    {
        // A dot that is neither blue nor grey fails the test here, so a page left out of the
        // result is known to be grey.
        std::vector<int> marked;
        for (int page = 0; page < count; ++page) {
            if (dot(page).backgroundColor() == hex("#2089FE"))
                marked.push_back(page);
            else
                EXPECT_EQ(dot(page).backgroundColor(), hex("#D2D2D2"));
        }
        return marked;
    }

    std::vector<ImageView*> pictures() { return ui.findAll<ImageView>(&m_viewer->pager()); }

    platform::testing::UiDriver ui { env };
    std::shared_ptr<JOVPicScrollView> m_viewer;
};

} // namespace

TEST_F(ScreenshotViewerTest, OpensOnTheAskedPictureWithItsDotMarked)
{
    auto& viewer = show(5, 2);
    EXPECT_EQ(viewer.frame(), (Rect { 0, 0, 375, 812 }));
    EXPECT_EQ(viewer.backgroundColor(), Color::black());
    EXPECT_EQ(viewer.pager().contentSize(), (Size { 375 * 5, 812 }));
    EXPECT_DOUBLE_EQ(viewer.pager().contentOffset().x, 750);
    EXPECT_EQ(markedDots(5), std::vector<int> { 2 });
    EXPECT_EQ(viewer.selectedPointView(), &dot(2));

    const auto shown = pictures();
    ASSERT_EQ(shown.size(), 5u);
    // It is the left edges that are centred, not the dots: with five dots, dot 2 starts at (375 -
    // w(55) * 4) / 2 + w(55) * 2 = 187.5, exactly half the width.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[static_cast<std::size_t>(i)]->frame(), (Rect { 375.0 * i, 0, 375, 812 }));
        EXPECT_NE(shown[static_cast<std::size_t>(i)]->image(), nullptr);
        // The dots' left edges lie 55 px apart about the middle, 160 px above the bottom.
        EXPECT_DOUBLE_EQ(dot(i).frame().x(), (375 - w(55) * 4) / 2 + w(55) * i);
        EXPECT_DOUBLE_EQ(dot(i).frame().y(), 812 - h(160));
        EXPECT_DOUBLE_EQ(dot(i).frame().width(), w(25));
    }
    EXPECT_EQ(env.server().requestsTo("shot.png").size(), 5u);
}

TEST_F(ScreenshotViewerTest, TheDotFollowsOnlyWhenASwipeComesToRest)
{
    auto& viewer = show(5, 2);
    // Moved in code, the pager does not settle, and the marked dot stays.
    viewer.pager().setContentOffset({ 375 * 4, 0 });
    EXPECT_EQ(markedDots(5), std::vector<int> { 2 });
    viewer.pager().setContentOffset({ 375 * 2, 0 });

    // The pager is back at 750, so a drag of 250 of the 375 points settles on page 3 at 1125. The
    // later drag of 60 is too short to turn the page.
    ASSERT_TRUE(ui.drag(viewer.pager(), -250, 0));
    EXPECT_DOUBLE_EQ(viewer.pager().contentOffset().x, 375 * 3);
    EXPECT_EQ(markedDots(5), std::vector<int> { 3 });
    EXPECT_EQ(viewer.selectedPointView(), &dot(3));

    // A swipe that comes back to the same page changes nothing.
    ASSERT_TRUE(ui.drag(viewer.pager(), -60, 0));
    EXPECT_EQ(markedDots(5), std::vector<int> { 3 });
}

TEST_F(ScreenshotViewerTest, TheEndsDoNotBounce)
{
    auto& viewer = show(2, 0);
    ASSERT_FALSE(viewer.pager().bounces());
    ui.drag(viewer.pager(), 200, 0);
    EXPECT_DOUBLE_EQ(viewer.pager().contentOffset().x, 0);
    EXPECT_EQ(markedDots(2), std::vector<int> { 0 });
}

TEST_F(ScreenshotViewerTest, OnePictureHasOneDotWhoseLeftEdgeIsTheMiddle)
{
    show(1, 0);
    EXPECT_EQ(pictures().size(), 1u);
    // With one dot the spacing term is zero, which leaves (375 - 0) / 2 = 187.5.
    EXPECT_DOUBLE_EQ(dot(0).frame().x(), 375.0 / 2);
    EXPECT_EQ(ui.findTag(JOVPicScrollView::dotTagBase + 1, m_viewer.get()), nullptr);
}

TEST_F(ScreenshotViewerTest, APictureThatDoesNotLoadIsGreyAndStillCloses)
{
    env.server().route("/gone.png", FakeReply::text("", 404));
    // One address that loads, one answered with 404 and one that cannot be parsed: both kinds of
    // failure must end in the same grey.
    m_viewer = JOVPicScrollView::initPicViewViewWithPicArr({ "http://box.example/shot.png", "http://box.example/gone.png", "not an address" }, 0);
    ui.window().addSubview(m_viewer);
    ui.pump();
    const auto shown = pictures();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->backgroundColor(), Color::clear());
    EXPECT_EQ(shown[1]->backgroundColor(), hex("#E2E2E2"));
    EXPECT_EQ(shown[2]->backgroundColor(), hex("#E2E2E2"));

    // Moves from page 0 to page 1, so that the tap lands on a picture that failed.
    ASSERT_TRUE(ui.drag(m_viewer->pager(), -250, 0));
    ASSERT_TRUE(ui.tapAt({ 100, 300 }));
    EXPECT_EQ(m_viewer->superview(), nullptr);
}

TEST_F(ScreenshotViewerTest, ATapAnywhereOnAPictureClosesTheViewer)
{
    for (const Point point : { Point { 20, 40 }, Point { 187, 406 }, Point { 360, 790 } }) {
        SCOPED_TRACE(point.x);
        // The tap takes the viewer off the window, so each point needs a new one. The reference
        // stays valid after the removal because m_viewer still owns it.
        auto& viewer = show(3, 1);
        ASSERT_TRUE(ui.tapAt(point));
        EXPECT_EQ(viewer.superview(), nullptr);
        EXPECT_TRUE(ui.overlays().empty());
    }
}

/*
 * Drives a paged guide screen through a simulated user interface and checks when it is offered,
 * how its pages are laid out, which pictures it holds and what its button does. Most tests give
 * the guide its page list, boot it as the app's screen, then scroll, drag or tap and read frames,
 * colours and images back from its views. Page names may be app images or web addresses, the
 * latter answered by a fake server that has to be set up before the guide boots. Expected
 * positions are computed from design pixels on a 375 by 812 screen, where page n starts at x = 375
 * * n.
 */
#include "app/JOVGuideVC.h"
#include "foundation/store/CoreArchive.h"
#include "platform/core/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/testing/FakeServer.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::testing::FakeReply;
using platform::testing::UiDriver;
using ::testing::DoubleNear;

namespace {

// Design pixels in points on the 375-point screen: whole thirds, then scaled from 360.
double pt(int designPixels)
{
    // The integer division has to come first, as it drops the remainder: 25 gives 8, then 8 * 375
    // / 360 = 8.33. Dividing by 3.0 would give 8.68 and miss the tolerance of 1e-9 used below.
    return (designPixels / 3) * 375.0 / 360;
}

class GuideTest : public AppTest {
protected:
    // The page list is set before booting, so the guide has it when its views are built. A block
    // can still be set on the returned guide afterwards.
    std::shared_ptr<JOVGuideVC> showGuide(std::vector<std::string> pages)
    {
        auto guide = std::make_shared<JOVGuideVC>();
        guide->setImgNameArr(std::move(pages));
        ui.boot(guide);
        return guide;
    }

    // The dots of one page, left to right: the plain views on that page of the scroll view.
    std::vector<View*> dotsOnPage(const JOVGuideVC& guide, int page) const
    {
        std::vector<View*> dots;
        for (const auto& view : guide.scrollView->subviews()) {
            const Rect frame = view->frame();
            // The exact class name leaves out the pictures and the button, which share the scroll
            // view. The range is half open, so a view at x = 375 counts for page 1 and not for
            // page 0. Nothing is sorted: the order is that of the subviews.
            if (view->className() == "View" && frame.x() >= 375.0 * page && frame.x() < 375.0 * (page + 1))
                dots.push_back(view.get());
        }
        return dots;
    }

    UiDriver ui { env };
};

} // namespace

TEST_F(GuideTest, TheGuideIsShownOncePerBuild)
{
    struct Case {
        const char* name;
        // No value means that the key is absent, a different case from a stored text.
        std::optional<std::string> stored;
        bool shows;
    };
    const Case cases[] = {
        { "first launch ever", std::nullopt, true },
        { "same build", "7", false },
        { "updated build", "6", true },
        { "stored empty text", "", true },
    };
    // Asking the question also stores the running build, so each round sets or removes the mark
    // first; otherwise it would find the "7" left by the round before.
    for (const auto& each : cases) {
        env.setBundleSettings({ { "CFBundleVersion", "7" } });
        if (each.stored)
            CoreArchive::setStr(*each.stored, JOVGuideVC::versionKey);
        else
            env.environment().defaults->removeObjectForKey(JOVGuideVC::versionKey);
        EXPECT_EQ(JOVGuideVC::canShowNewFeature(), each.shows) << each.name;
        // The mark is the running build from the moment of the decision: asked again, no.
        EXPECT_EQ(CoreArchive::strForKey(JOVGuideVC::versionKey).str(), "7") << each.name;
        EXPECT_FALSE(JOVGuideVC::canShowNewFeature()) << each.name;
    }
}

// Dots and button sit in the scroll view's content, so their expected x includes the offset of
// their page.
TEST_F(GuideTest, EachPageCarriesItsDotsAndTheLastTheButton)
{
    auto guide = showGuide({ "guild_img_1one", "guild_img_2two", "guild_img_3three" });
    const auto& scroll = *guide->scrollView;
    EXPECT_EQ(scroll.frame(), Rect(0, 0, 375, 812));
    EXPECT_EQ(scroll.contentSize(), Size(3 * 375, 812));
    EXPECT_TRUE(scroll.isPagingEnabled());
    EXPECT_FALSE(scroll.bounces());
    EXPECT_FALSE(scroll.showsHorizontalScrollIndicator());
    EXPECT_FALSE(scroll.showsVerticalScrollIndicator());
    ASSERT_EQ(guide->pageViews().size(), 3u);
    EXPECT_EQ(guide->pageViews()[2]->frame(), Rect(750, 0, 375, 812));
    EXPECT_TRUE(guide->pageViews()[2]->isUserInteractionEnabled());

    // A row is one long dot and two short ones, each short one adding a gap: (375 - 20.83 - (8.33
    // + 10.42) * 2) / 2 = 158.33. The total is the same whichever dot is long, so the row starts
    // at the same place on each page.
    const double rowLeft = (375 - pt(60) - (pt(25) + pt(30)) * 2) / 2;
    for (int page = 0; page < 3; ++page) {
        const auto dots = dotsOnPage(*guide, page);
        ASSERT_EQ(dots.size(), 3u) << "page " << page;
        double x = 375.0 * page + rowLeft;
        for (int dot = 0; dot < 3; ++dot) {
            const bool own = dot == page;
            const Rect frame = dots[dot]->frame();
            EXPECT_THAT(frame.x(), DoubleNear(x, 1e-9)) << page << "/" << dot;
            EXPECT_THAT(frame.y(), DoubleNear(812 - pt(200), 1e-9));
            EXPECT_THAT(frame.width(), DoubleNear(own ? pt(60) : pt(25), 1e-9));
            EXPECT_THAT(frame.height(), DoubleNear(pt(25), 1e-9));
            EXPECT_THAT(dots[dot]->layer().cornerRadius, DoubleNear(pt(25) / 2, 1e-9));
            EXPECT_EQ(dots[dot]->backgroundColor(), own ? Color::fromRGB(0x2089FE) : Color::fromRGB(0xD2D2D2));
            // Stepping by the dot's own width moves the dots after the long one further right. On
            // page 1 they start at 533.33, 552.08 and 583.33.
            x += frame.width() + pt(30);
        }
    }

    const auto buttons = ui.findAll<Button>(guide->scrollView.get(), false);
    ASSERT_EQ(buttons.size(), 1u);
    const Button& enter = *buttons.front();
    EXPECT_EQ(enter.currentTitle(), "立即体验");
    // Centred on the third page: 750 + (375 - 138.54) / 2 = 868.23. Its top edge, 743.25, is the
    // same as that of the dots.
    EXPECT_THAT(enter.frame().x(), DoubleNear(750 + (375 - pt(400)) / 2, 1e-9));
    EXPECT_THAT(enter.frame().y(), DoubleNear(812 - pt(200), 1e-9));
    EXPECT_THAT(enter.frame().width(), DoubleNear(pt(400), 1e-9));
    EXPECT_THAT(enter.frame().height(), DoubleNear(pt(110), 1e-9));
    EXPECT_EQ(enter.layer().cornerRadius, 18);
    EXPECT_EQ(enter.titleFont().size, 16);
    EXPECT_EQ(enter.backgroundColor(), Color::fromRGB(0x2089FE));
    EXPECT_EQ(enter.currentTitleColor(), Color::fromRGB(0xffffff));
}

TEST_F(GuideTest, HandingOverLetsGoOfThePicturesOutOfSight)
{
    auto guide = showGuide({ "guild_img_1one", "guild_img_2two", "guild_img_3three" });
    int handedOver = 0;
    guide->setBlock([&] { ++handedOver; });
    // Going page by page brings the button into sight for the tap and lets the middle page load
    // its picture, so that there is one to let go.
    ASSERT_TRUE(ui.scrollTo(*guide->scrollView, { 375, 0 }));
    ASSERT_TRUE(ui.scrollTo(*guide->scrollView, { 750, 0 }));

    ASSERT_TRUE(ui.tapText("立即体验"));

    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(guide->pageViews()[0]->image(), nullptr);
    EXPECT_EQ(guide->pageViews()[1]->image(), nullptr);
    ASSERT_TRUE(guide->pageViews()[2]->image());
    EXPECT_EQ(guide->pageViews()[2]->image()->name(), "guild_img_3three");
    // Nothing is left to swipe back to while the next screen comes, and pages moved in code bring
    // no picture back.
    EXPECT_FALSE(guide->scrollView->isScrollEnabled());
    guide->scrollView->setContentOffset({ 375, 0 });
    EXPECT_EQ(guide->pageViews()[1]->image(), nullptr);
}

TEST_F(GuideTest, ThePagesInSightAndTheOneAfterHoldTheirPictures)
{
    // Each page is a full-screen picture: a page two swipes away holds none until it comes near.
    env.server().route("/images/guide-1.png", FakeReply::bytes(*Image::filled(30, 60, Color::fromRGB(0x34c77b))->pngData(), "image/png"));
    env.server().route("/images/guide-2.png", FakeReply::bytes(*Image::filled(30, 60, Color::fromRGB(0x2089fe))->pngData(), "image/png"));
    // Both kinds of page name have to follow the same rule. The third address differs from the
    // first by its query, yet is answered with the same picture.
    const std::vector<std::vector<std::string>> guides {
        { "guild_img_1one", "guild_img_2two", "guild_img_3three" },
        { "http://box.example/images/guide-1.png", "http://box.example/images/guide-2.png", "http://box.example/images/guide-1.png?v=3" },
    };
    for (const auto& pages : guides) {
        SCOPED_TRACE(pages[0]);
        auto guide = showGuide(pages);
        auto& scroll = *guide->scrollView;
        // Pumps before looking, so that replies already on their way have become pictures when the
        // pages are read.
        const auto held = [&] {
            ui.pump();
            std::vector<bool> shown;
            for (const auto& page : guide->pageViews())
                shown.push_back(page->image() != nullptr);
            return shown;
        };
        EXPECT_EQ(held(), (std::vector<bool> { true, true, false }));
        ASSERT_TRUE(ui.scrollTo(scroll, { 375, 0 }));
        EXPECT_EQ(held(), (std::vector<bool> { false, true, true }));

        // A finger carrying the pages back brings the first into sight, and its picture with it;
        // nothing is let go before the pages rest.
        scroll.beginDragging();
        // At offset 100 the screen spans 100 to 475, which shows parts of pages 0 and 1.
        scroll.dragTo({ 100, 0 });
        EXPECT_EQ(held(), (std::vector<bool> { true, true, true }));
        scroll.endDragging({ 1000, 0 });
        // Letting go of the third picture waits for the scroll view to rest, so the deceleration
        // has to run out before the last check.
        ui.advance(2);
        ASSERT_FALSE(scroll.isDecelerating());
        EXPECT_EQ(scroll.contentOffset(), Point(0, 0));
        EXPECT_EQ(held(), (std::vector<bool> { true, true, false }));
    }
}

// With no short dots the row is the long dot alone, centred at (375 - 20.83) / 2 = 177.08. Two
// taps run the block twice: the guide neither leaves by itself nor limits the block to one run, so
// a block that must act once has to see to that.
TEST_F(GuideTest, AOnePageGuideShowsOneLongBlueDotAndTheButton)
{
    int runs = 0;
    auto guide = std::make_shared<JOVGuideVC>();
    guide->setImgNameArr({ "guild_img_1one" });
    guide->setBlock([&runs] { ++runs; });
    ui.boot(guide);
    const auto dots = dotsOnPage(*guide, 0);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_THAT(dots[0]->frame().x(), DoubleNear((375 - pt(60)) / 2, 1e-9));
    EXPECT_THAT(dots[0]->frame().width(), DoubleNear(pt(60), 1e-9));
    EXPECT_EQ(dots[0]->backgroundColor(), Color::fromRGB(0x2089FE));
    ASSERT_TRUE(ui.tapText("立即体验"));
    ASSERT_TRUE(ui.tapText("立即体验"));
    EXPECT_EQ(runs, 2);
}

// The second address has no route on the server, so its page keeps the grey background and no
// picture. The failed load must not disturb the app image beside it.
TEST_F(GuideTest, AnAppImageStaysWhenItsNameDoesNotLoadAsAnAddress)
{
    auto guide = showGuide({ "guild_img_2two", "http://box.example/images/gone.png" });
    ui.pump();
    ASSERT_TRUE(guide->pageViews()[0]->image());
    EXPECT_EQ(guide->pageViews()[0]->image()->name(), "guild_img_2two");
    EXPECT_EQ(guide->pageViews()[1]->image(), nullptr);
    EXPECT_EQ(guide->pageViews()[1]->backgroundColor(), Color::fromRGB(0xE2E2E2));
}

// The block is optional: a tap without one has to leave the guide on top instead of calling an
// empty function.
TEST_F(GuideTest, WithoutABlockTheButtonDoesNothing)
{
    auto guide = showGuide({ "guild_img_1one" });
    ASSERT_TRUE(ui.tapText("立即体验"));
    EXPECT_EQ(ui.topScreen(), guide.get());
}

TEST_F(GuideTest, WhileItsPicturesLoadTheFirstFrameShowsNoBackArrowOrBarLine)
{
    // Replies are held before booting, so the pages are still without pictures when the frame is
    // rendered. A loaded picture would cover the very places that are compared.
    env.server().setHoldsReplies(true);
    auto guide = showGuide({ "http://box.example/images/guide-1.png", "http://box.example/images/guide-2.png" });
    ASSERT_EQ(guide->pageViews()[0]->image(), nullptr);
    for (const Button* button : ui.findAll<Button>())
        EXPECT_NE(button->accessibilityIdentifier(), "back");
    const auto frame = Renderer::render(ui.window());
    // Where the arrow and the hairline of a page's own bar would be, the page is as plain as in its middle.
    const Color plain = frame->pixelAt({ 187, 400 });
    // The bar would end at 44 + 44.79 = 88.79, which puts the probes at y = 66.92 for the arrow
    // and 88.29 for the line, half a point above the edge.
    const double barBottom = 44 + pt(130);
    EXPECT_EQ(frame->pixelAt({ 20, barBottom - pt(65) }), plain);
    EXPECT_EQ(frame->pixelAt({ 187, barBottom - 0.5 }), plain);
}

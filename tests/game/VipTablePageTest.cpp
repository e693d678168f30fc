/*
 * Opens the page with the VIP table's picture on a navigation stack and checks both ends of its
 * load: the picture fitted into the content area, or a toast and a step back to the opener. A test
 * sets the fake server's route first, then calls open(), which returns once the load has been
 * pumped, so a page that failed may already be off the stack by then. Holding the replies back
 * lets a test change the stack while a load is still on its way.
 */
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "tests/support/AppTest.h"
#include "wallet/JOVVIPVC.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::testing::FakeReply;

namespace {

// The VIP table pushed over a page, as the detail header opens it.
class VipTablePageTest : public AppTest {
protected:
    VipTablePageTest() { ui.boot(navigation); }

    std::shared_ptr<JOVVIPVC> open(const std::string& address)
    {
        auto vip = std::make_shared<JOVVIPVC>();
        // The address is set before the push, so the page already has it when it comes on screen
        // and loads.
        vip->setVip_table_pic(address);
        navigation->pushViewController(vip, true);
        ui.pump();
        return vip;
    }

    bool toastShows(const std::string& text)
    {
        // Only overlays that are tips views count, so the same text elsewhere on the screen is not
        // taken for a toast.
        for (auto* overlay : ui.overlays()) {
            if (dynamic_cast<JOVBaseTipsView*>(overlay) && ui.findText(text, overlay))
                return true;
        }
        return false;
    }

    // The order of these members matters, as they are initialised in it: navigation takes opener
    // as its root, and the constructor's body then boots ui with navigation.
    std::shared_ptr<JOVBaseViewController> opener = std::make_shared<JOVBaseViewController>();
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(opener);
    platform::testing::UiDriver ui { env };
};

} // namespace

TEST_F(VipTablePageTest, ThePictureFillsTheContentAreaWholeUnderItsTitle)
{
    env.server().route("/vip.png", FakeReply::bytes(*platform::graphics::Image::filled(90, 140, Color::white())->pngData(), "image/png"));
    auto vip = open("http://box.example/vip.png");
    EXPECT_TRUE(vip->bTitleLab->isEffectivelyVisible());
    EXPECT_EQ(vip->bTitleLab->text(), "VIP表");
    ASSERT_NE(vip->imgView->image(), nullptr);
    // The width of 90 shows that this is the served picture and not some placeholder.
    EXPECT_EQ(vip->imgView->image()->pixelWidth(), 90);
    EXPECT_EQ(vip->imgView->contentMode(), platform::graphics::ContentMode::scaleAspectFit);
    EXPECT_EQ(vip->imgView->frame(), vip->bContentView->bounds());
    EXPECT_EQ(ui.topScreen(), vip.get());
    EXPECT_FALSE(toastShows(JOVVIPVC::failureMessage));
}

TEST_F(VipTablePageTest, APictureThatFailsToastsAndGoesBack)
{
    env.server().route("/gone.png", FakeReply::text("", 404));
    // A 404, an empty address and a text that is no address must all end the same way, whether or
    // not a request could be sent.
    for (const char* address : { "http://box.example/gone.png", "", "no address" }) {
        SCOPED_TRACE(address);
        open(address);
        EXPECT_TRUE(toastShows(JOVVIPVC::failureMessage));
        EXPECT_EQ(ui.topScreen(), opener.get());
        EXPECT_TRUE(navigation->lastTransitionAnimated());
        // Gives the toast time to go before the next address is tried, since that round looks for
        // the same text.
        ui.advance(1);
    }
}

TEST_F(VipTablePageTest, AFailureAfterThePageWasLeftChangesNothing)
{
    env.server().route("/slow.png", FakeReply::text("", 500));
    // With replies held, open() returns while the page is still waiting, and the test decides when
    // the failure arrives.
    env.server().setHoldsReplies(true);

    // Covered by another page: the later failure takes neither page away.
    auto vip = open("http://box.example/slow.png");
    auto over = std::make_shared<JOVBaseViewController>();
    navigation->pushViewController(over, false);
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(ui.topScreen(), over.get());
    // The three are the opener, the waiting page and the page over it. A failure that popped
    // without looking at the top would leave two.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_FALSE(toastShows(JOVVIPVC::failureMessage));

    // Gone back from while something still holds it: nothing is popped.
    navigation->setViewControllers({ opener }, false);
    // Keeping the pointer keeps the page alive after the pop, so the late reply meets a living
    // page that is no longer on the stack.
    auto left = open("http://box.example/slow.png");
    navigation->popViewController(false);
    ui.pump();
    // The first page's reply has left the queue, so index 0 is now this page's.
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(ui.topScreen(), opener.get());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(toastShows(JOVVIPVC::failureMessage));
}

TEST_F(VipTablePageTest, TallAndWidePicturesAreFittedWholeWithBlankBandsBeside)
{
    using platform::graphics::Image;
    env.server().route("/tall.png", FakeReply::bytes(*Image::filled(100, 1000, Color::fromRGB(0xFF0000))->pngData(), "image/png"));
    env.server().route("/wide.png", FakeReply::bytes(*Image::filled(1000, 100, Color::fromRGB(0x0000FF))->pngData(), "image/png"));
    struct Case {
        const char* address;
        Color colour;
        bool tall;
    };
    for (const auto& c : { Case { "http://box.example/tall.png", Color::fromRGB(0xFF0000), true },
             Case { "http://box.example/wide.png", Color::fromRGB(0x0000FF), false } }) {
        SCOPED_TRACE(c.address);
        auto vip = open(c.address);
        // The view is drawn to a bitmap because its frame fills the area in both cases. Only the
        // pixels tell where the picture itself lies.
        const auto bitmap = platform::ui::Renderer::render(*vip->imgView, 1);
        ASSERT_NE(bitmap, nullptr);
        const Rect area = vip->imgView->bounds();
        const Point centre { area.width() / 2, area.height() / 2 };
        EXPECT_EQ(bitmap->pixelAt(centre), c.colour);
        // A tall picture fills the height and leaves the sides blank; a wide one the other way.
        const Point side { 2, area.height() / 2 };
        const Point top { area.width() / 2, 2 };
        // In an area of 375 by 700, say, the tall picture would be 70 wide and cover x from 152.5
        // to 222.5, so x = 2 is blank while y = 2 is covered. Comparing with c.tall checks both
        // directions with the same two lines.
        EXPECT_EQ(bitmap->pixelAt(side) == c.colour, !c.tall);
        EXPECT_EQ(bitmap->pixelAt(top) == c.colour, c.tall);
        navigation->popViewController(false);
        ui.pump();
    }
}

TEST_F(VipTablePageTest, ASecondOpeningIsServedFromTheCache)
{
    env.server().route("/vip.png", FakeReply::bytes(*platform::graphics::Image::filled(90, 140, Color::white())->pngData(), "image/png"));
    open("http://box.example/vip.png");
    navigation->popViewController(false);
    ui.pump();
    // This is a new page object, so its picture cannot be left over from the first one. The single
    // request shows that the second load did not reach the server.
    auto again = open("http://box.example/vip.png");
    ASSERT_NE(again->imgView->image(), nullptr);
    EXPECT_EQ(again->imgView->image()->pixelWidth(), 90);
    EXPECT_EQ(env.server().requestsTo("/vip.png").size(), 1u);
}

/*
 * Runs the captcha picture and the code countdown against a fake server and a clock that moves
 * only when a test advances it. The captcha tests give one route pictures of different widths,
 * fetch into a button named by its tag, and read that button's normal image back after pumping.
 * The countdown tests advance the seconds and read the button's title and enabled state. The
 * fixtures own the screen and the button, so a test can drop either halfway through and see that
 * late work copes.
 */
#include "account/CaptchaPicture.h"
#include "account/CodeCountdown.h"
#include "platform/graphics/Image.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <string>

using platform::testing::EnvironmentTest;
using platform::testing::FakeReply;
using platform::ui::Button;
using platform::ui::ControlState;
using platform::ui::View;

namespace {

// A picture of `width` x 10 pixels, to tell fetches apart.
std::string pictureOfWidth(int width)
{
    return platform::graphics::Image::filled(width, 10, platform::graphics::Color::white())->pngData().value_or("");
}

class CaptchaPictureTest : public EnvironmentTest {
protected:
    CaptchaPictureTest()
    {
        // The base address carries no path; the first test expects the request itself to put app/
        // before the route's name.
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" } });
        // Two buttons, so that a test can also see that a fetch for one tag leaves the other
        // without a picture.
        for (const int tag : { 7, 8 }) {
            auto button = View::make<Button>();
            button->setTag(tag);
            screenView->addSubview(button);
        }
    }

    std::shared_ptr<platform::graphics::Image> shown(int tag)
    {
        // Null means the button has no picture. The tag has to be 7 or 8 and the screen still
        // there, as the view found is dereferenced unchecked.
        return dynamic_cast<Button&>(*screenView->viewWithTag(tag)).image(ControlState::normal);
    }

    std::shared_ptr<View> screenView = View::make();
};

class CodeCountdownTest : public EnvironmentTest {
protected:
    std::shared_ptr<Button> button = View::make<Button>();
    CodeCountdown countdown { button, [](long seconds) { return std::to_string(seconds) + "s"; }, "重发验证码" };
};

} // namespace

TEST_F(CaptchaPictureTest, APlainGetOfTheBaseAddressSetsThePictureOnTheTaggedButton)
{
    env.server().route("user/imageVerify", FakeReply::bytes(pictureOfWidth(30), "image/png"));
    CaptchaPicture captcha(screenView);
    captcha.fetch(8);
    // The fetch returns before its reply is handled, so the picture can't be there until the pump.
    EXPECT_EQ(shown(8), nullptr);
    env.pump();
    ASSERT_NE(shown(8), nullptr);
    EXPECT_EQ(shown(8)->size().width, 30);
    EXPECT_EQ(shown(7), nullptr);
    const auto& sent = env.server().requests().back();
    EXPECT_EQ(sent.url, "http://box.example/app/user/imageVerify");
    EXPECT_EQ(sent.method, platform::net::HttpRequest::Method::get);
    EXPECT_TRUE(sent.fields.empty());
}

TEST_F(CaptchaPictureTest, TheNewestFetchWinsAndAFetchWithoutAPictureClearsIt)
{
    env.server().setHoldsReplies(true);
    CaptchaPicture captcha(screenView);
    env.server().route("user/imageVerify", FakeReply::bytes(pictureOfWidth(10), "image/png"));
    captcha.fetch(7);
    env.server().route("user/imageVerify", FakeReply::bytes(pictureOfWidth(20), "image/png"));
    captcha.fetch(8);
    // Replies go out in reverse: 1 is the later fetch with width 20, 0 the earlier one with width
    // 10. The late arrival of the earlier one must change neither button.
    env.server().deliverHeldReply(1);
    env.pump();
    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_EQ(shown(8)->size().width, 20);
    // The older one, for another button of the same screen, is dropped too.
    EXPECT_EQ(shown(7), nullptr);

    env.server().setHoldsReplies(false);
    // Bytes that are no image, an error status and no reply at all count alike. Every round ends
    // with a good fetch, which gives the next round a picture to clear.
    for (const auto& nothing : { FakeReply::text("not a picture"), FakeReply::text("", 500), FakeReply::transportFailure() }) {
        env.server().route("user/imageVerify", nothing);
        captcha.fetch(8);
        env.pump();
        EXPECT_EQ(shown(8), nullptr);
        env.server().route("user/imageVerify", FakeReply::bytes(pictureOfWidth(20), "image/png"));
        captcha.fetch(8);
        env.pump();
    }
}

TEST_F(CaptchaPictureTest, APictureForAScreenThatIsGoneSetsNothing)
{
    env.server().route("user/imageVerify", FakeReply::bytes(pictureOfWidth(10), "image/png"));
    env.server().setHoldsReplies(true);
    {
        CaptchaPicture captcha(screenView);
        captcha.fetch(7);
    }
    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_EQ(shown(7), nullptr);

    CaptchaPicture captcha(screenView);
    captcha.fetch(7);
    // The other way round: the fetcher lives on and its screen goes. The next held reply has index
    // 1, since a delivered one keeps its place.
    screenView.reset();
    env.server().deliverHeldReply(1);
    EXPECT_NO_FATAL_FAILURE(env.pump());
}

TEST_F(CodeCountdownTest, CountsDownTheSecondsThenOffersTheButtonAgain)
{
    countdown.start();
    EXPECT_TRUE(countdown.isCounting());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "60s");
    env.advance(1);
    EXPECT_EQ(button->currentTitle(), "59s");
    // 1 + 58 seconds have passed, so 60 - 59 = 1 is left and the button is still disabled.
    env.advance(58);
    EXPECT_EQ(button->currentTitle(), "1s");
    EXPECT_FALSE(button->isEnabled());
    env.advance(1);
    EXPECT_EQ(button->currentTitle(), "重发验证码");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(countdown.isCounting());
    EXPECT_EQ(countdown.secondsLeft(), 0);
}

TEST_F(CodeCountdownTest, ANewStartBeginsAgainWithOneTimerAndStopOrItsEndEndsTheTicks)
{
    countdown.start();
    env.advance(10);
    countdown.start();
    env.advance(1);
    // One tick a second, not two.
    EXPECT_EQ(countdown.secondsLeft(), 59);
    countdown.stop();
    env.advance(5);
    // Stopping freezes the count and the title where they are; it neither goes back to 60 nor
    // shows the final title.
    EXPECT_EQ(countdown.secondsLeft(), 59);
    EXPECT_EQ(button->currentTitle(), "59s");

    {
        CodeCountdown gone(button, [](long) { return std::string("counting"); }, "ready");
        gone.start();
    }
    // 61 seconds is longer than a whole count, so a timer that outlived its owner would have put
    // "ready" on the button by now.
    env.advance(61);
    EXPECT_EQ(button->currentTitle(), "counting");

    // A button that is gone is no reason to fail.
    countdown.start();
    button.reset();
    EXPECT_NO_FATAL_FAILURE(env.advance(61));
    EXPECT_FALSE(countdown.isCounting());
}

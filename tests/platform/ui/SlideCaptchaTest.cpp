/*
 * Drives a captcha from outside, through a fake server and simulated touches, and checks what it
 * sends, shows and reports. One recording object serves as both delegates and writes each notice
 * as a short string, so a test can compare the order of events at once. The usual path is a
 * request for a challenge, a slide, a result notice and, if the owner wants it, a post to the
 * second endpoint whose answer the owner accepts or rejects. Tests call ui.pump() before they look
 * at the effect of a delivered reply.
 */
#include "platform/core/Application.h"
#include "platform/core/WallClock.h"
#include "platform/sdk/SlideCaptcha.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

using namespace platform::sdk;
using platform::net::HttpRequest;
using platform::net::HttpResponse;
using platform::testing::EnvironmentTest;
using platform::testing::FakeReply;
using platform::testing::UiDriver;
using platform::ui::Rect;
using platform::ui::View;
using ::testing::ElementsAre;

namespace {

// Records every question and notice; answers as a test sets it.
class RecordingOwner : public SlideCaptchaDelegate, public SlideCaptchaViewDelegate {
public:
    void captchaWillSendFirstRequest(const HttpRequest& request, std::function<void(HttpRequest)> replace) override
    {
        // Stored before the replacement runs, so firstRequests holds what the captcha proposed,
        // not what went out.
        firstRequests.push_back(request);
        // The request travels back through the callback, so the plain case has to hand it on
        // unchanged.
        if (replacement)
            replacement(request, replace);
        else
            replace(request);
    }
    // False unless a test switches it on; a solved slide then ends with the result notice alone.
    bool captchaShouldUseDefaultSecondaryValidation() override { return validatesItself; }
    void captchaDidReceiveResult(const std::string& code, const nlohmann::json& result, const std::string&) override
    {
        notices.push_back("result " + code);
        results.push_back(result);
    }
    void captchaDidReceiveSecondaryValidation(const std::string& data, const HttpResponse&,
        const std::optional<SlideCaptchaError>& error, std::function<void(SecondaryDecision)> decide) override
    {
        // An error hides the data, so a failed exchange reads the same whatever came with it.
        notices.push_back(error ? "validation failed" : "validation " + data);
        // Decides within the call, so the captcha has its answer before this method returns.
        decide(decision);
    }
    void captchaDidFail(const SlideCaptchaError& error) override { notices.push_back("error " + std::to_string(error.code)); }
    void captchaUserDidClose() override { notices.push_back("closed"); }

    // Empty means the request passes unchanged. A replacement may call the callback more than
    // once, which the first test uses.
    std::function<void(const HttpRequest&, std::function<void(HttpRequest)>)> replacement;
    bool validatesItself { false };
    SecondaryDecision decision { SecondaryDecision::accept };
    std::vector<HttpRequest> firstRequests;
    std::vector<std::string> notices;
    // Grows together with the "result" notices and holds the JSON that the notice text leaves out.
    std::vector<nlohmann::json> results;
};

// Gives each test a booted window, a captcha with one owner for both roles, a fixed clock and a
// first endpoint that answers with challenge c1.
class SlideCaptchaTest : public EnvironmentTest {
protected:
    SlideCaptchaTest()
    {
        // The captcha needs a key window to show itself in; the last test takes it away and gets
        // an error.
        ui.boot(std::make_shared<platform::ui::ViewController>());
        captcha->setDelegate(owner);
        captcha->setViewDelegate(owner);
        // The fraction shows that the address carries whole milliseconds: 1700000000123.4 is sent
        // as t=1700000000123.
        platform::core::WallClock::current().setMillisecondsSince1970(1700000000123.4);
        answerChallenge("c1");
    }

    // Affects later requests only; a challenge the captcha already holds stays as it is.
    void answerChallenge(const std::string& challenge)
    {
        env.server().route("Gt/init", FakeReply::json({ { "success", 1 }, { "challenge", challenge } }));
    }

    // Counts what reached the fake server, so a registration the captcha skips leaves the number
    // unchanged.
    std::size_t registrations() { return env.server().requestsTo("Gt/init").size(); }

    // The fixture's own reference keeps the owner alive for the whole test, however the captcha
    // holds its delegates.
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    // First and second endpoint, then the number that comes back as timeoutSeconds on the first
    // request.
    std::shared_ptr<SlideCaptcha> captcha = SlideCaptcha::make("http://box.example/app/Gt/init", "http://box.example/app/User/user_login", 5);
    UiDriver ui { env };
};

} // namespace

TEST_F(SlideCaptchaTest, RegisteringSendsTheOwnersReplacementOfTheFirstRequestOnceAndKeepsTheChallenge)
{
    // Answers twice, first with the replacement and then with the original. Only the first answer
    // may be sent, which the single registration and the body "body" confirm below.
    owner->replacement = [](const HttpRequest& request, std::function<void(HttpRequest)> replace) {
        auto replaced = HttpRequest::rawPost(request.url + "&own=1", "body");
        // The new request is built from an address and a body alone, so the captcha's headers are
        // carried over by hand.
        replaced.headers = request.headers;
        replace(replaced);
        replace(request);
    };
    captcha->registerCaptcha();
    // Comes before the first reply is in, and must neither ask the owner again nor send a second
    // request.
    captcha->registerCaptcha();
    ui.pump();

    ASSERT_EQ(owner->firstRequests.size(), 1u);
    const auto& asked = owner->firstRequests[0];
    EXPECT_EQ(asked.method, HttpRequest::Method::get);
    EXPECT_EQ(asked.url, "http://box.example/app/Gt/init?t=1700000000123");
    EXPECT_EQ(asked.timeoutSeconds, 5);
    ASSERT_EQ(registrations(), 1u);
    const auto& sent = env.server().requests()[0];
    // The owner's address goes out as given: the captcha's t parameter first, then the owner's
    // addition.
    EXPECT_EQ(sent.query, "t=1700000000123&own=1");
    EXPECT_EQ(sent.body, "body");
    EXPECT_EQ(sent.headers, asked.headers);
    EXPECT_EQ(captcha->challenge(), "c1");

    // A challenge is held: nothing more is asked.
    captcha->registerCaptcha();
    // Gives a stray request the chance to reach the server before the count is taken.
    ui.pump();
    EXPECT_EQ(registrations(), 1u);
}

TEST_F(SlideCaptchaTest, TheSliderSolvesTheHeldChallengeAndTheNextStartAsksForANewOne)
{
    captcha->setBackdrop(CaptchaBackdrop::dark);
    captcha->registerCaptcha();
    ui.pump();
    captcha->start(true);
    // A start while the view is already up still counts, and its animation flag replaces the
    // earlier one, but it asks for no further challenge.
    captcha->start(false);
    EXPECT_EQ(captcha->startCount(), 2);
    EXPECT_FALSE(captcha->lastStartAnimated());
    ASSERT_TRUE(captcha->isShown());
    EXPECT_EQ(captcha->view()->superview(), &ui.window());
    EXPECT_EQ(captcha->view()->backgroundColor(), platform::graphics::Color::black(0.6));
    EXPECT_NE(ui.findText(SlideCaptchaView::title), nullptr);
    EXPECT_EQ(registrations(), 1u);

    // A tap on the slider is enough to solve here; the drag has its own test below.
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
    EXPECT_THAT(owner->notices, ElementsAre("result 1"));
    const auto& result = owner->results[0];
    EXPECT_EQ(result["geetest_challenge"], "c1");
    // The value itself is not known to the test, so only its form is checked: 32 lowercase
    // hexadecimal digits.
    EXPECT_THAT(result["geetest_validate"].get<std::string>(), ::testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(result["geetest_seccode"], result["geetest_validate"].get<std::string>() + "|slide");
    EXPECT_FALSE(captcha->isShown());
    // Solving uses the challenge up. With none held, the start below has to register again and
    // receives c2.
    EXPECT_EQ(captcha->challenge(), "");

    answerChallenge("c2");
    captcha->start(true);
    ui.pump();
    EXPECT_EQ(registrations(), 2u);
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
    EXPECT_EQ(owner->results.back()["geetest_challenge"], "c2");
}

TEST_F(SlideCaptchaTest, TheKnobFollowsTheFingerAndOnlyADragToTheEndSolves)
{
    captcha->registerCaptcha();
    ui.pump();
    captcha->start(false);
    ui.pump();
    ASSERT_TRUE(captcha->isShown());
    auto* slider = ui.findText(SlideCaptchaView::sliderTitle);
    ASSERT_NE(slider, nullptr);
    // Touches are given in window coordinates, while the knob's frame is relative to the slider;
    // that is why knob positions are compared with the track's width and not with its x.
    const Rect track = slider->frameInWindow();
    auto& window = ui.window();
    // Relies on the knob being the slider's last subview.
    View* knob = slider->subviews().back().get();

    // Halfway and let go: the knob went along and comes back; nothing is solved.
    double clock = 1;
    // The 22 points put the finger on the knob, and the distance moved counts, not the place:
    // going from x + 22 to x + 22 + width / 2 puts the knob at width / 2.
    window.touchDown({ track.x() + 22, track.midY() }, clock);
    window.touchMoved({ track.x() + 22 + track.width() / 2, track.midY() }, clock += 0.3);
    EXPECT_NEAR(knob->frame().x(), track.width() / 2, 0.5) << "the knob follows the finger";
    window.touchUp({ track.x() + 22 + track.width() / 2, track.midY() }, clock += 0.3);
    // Leaves time for the knob to travel back before its frame is read.
    ui.advance(1);
    EXPECT_EQ(knob->frame().x(), 0);
    EXPECT_TRUE(owner->notices.empty());
    EXPECT_TRUE(captcha->isShown());

    // All the way along: solved.
    window.touchDown({ track.x() + 22, track.midY() }, clock += 1);
    // The finger goes 30 points beyond the track, while the knob's right edge must stop at the
    // track's end.
    window.touchMoved({ track.maxX() + 30, track.midY() }, clock += 0.3);
    EXPECT_EQ(knob->frame().maxX(), track.width()) << "never past the track's end";
    window.touchUp({ track.maxX() + 30, track.midY() }, clock += 0.3);
    ui.pump();
    EXPECT_THAT(owner->notices, ElementsAre("result 1"));
    EXPECT_FALSE(captcha->isShown());
}

TEST_F(SlideCaptchaTest, ASlideBeforeTheChallengeCameWaitsForIt)
{
    // Set before the start, so the request that the start sends stays unanswered.
    env.server().setHoldsReplies(true);
    captcha->start(false);
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
    EXPECT_TRUE(owner->notices.empty());
    EXPECT_TRUE(captcha->isShown());
    // The arriving challenge completes the earlier slide; no second touch is made.
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_THAT(owner->notices, ElementsAre("result 1"));
    EXPECT_EQ(owner->results[0]["geetest_challenge"], "c1");
}

TEST_F(SlideCaptchaTest, TheDefaultValidationPostsTheValuesAndTheOwnerDecides)
{
    env.server().route("User/user_login", FakeReply::text("ok"));
    owner->validatesItself = true;
    // No registerCaptcha call is needed: a start without a challenge asks for one itself.
    captcha->start(false);
    ui.pump();
    // The view waits for the second endpoint's answer and the owner's decision.
    env.server().setHoldsReplies(true);
    // Replies are held only once the challenge is in, so held reply 0 is the answer to the post.
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
    EXPECT_TRUE(captcha->isShown());
    env.server().setHoldsReplies(false);
    // Ending the hold affects later replies; the one already held is still delivered by hand.
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_THAT(owner->notices, ElementsAre("result 1", "validation ok"));
    const auto* posted = env.server().lastRequestTo("User/user_login");
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->field("geetest_challenge"), "c1");
    EXPECT_EQ(posted->field("geetest_validate"), owner->results[0]["geetest_validate"]);
    EXPECT_FALSE(captcha->isShown());

    // A rejected captcha stays for another try; a failed exchange is passed on as an error.
    owner->decision = SecondaryDecision::reject;
    env.server().route("User/user_login", FakeReply::transportFailure());
    answerChallenge("c2");
    captcha->start(false);
    ui.pump();
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
    ui.pump();
    // The notices were not cleared after the first round, so only the newest one is compared.
    EXPECT_EQ(owner->notices.back(), "validation failed");
    EXPECT_TRUE(captcha->isShown());
}

TEST_F(SlideCaptchaTest, ClosingOrAnErrorEndsTheCaptchaWithoutAResult)
{
    captcha->start(false);
    ui.pump();
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::closeTitle));
    EXPECT_FALSE(captcha->isShown());
    EXPECT_EQ(ui.findText(SlideCaptchaView::title), nullptr);
    // The challenge was not used: the next start needs none.
    captcha->start(false);
    ui.pump();
    EXPECT_EQ(registrations(), 1u);
    // The code passes through to the owner unchanged, as "error 7".
    captcha->fail({ 7, "lost" });
    EXPECT_FALSE(captcha->isShown());
    EXPECT_THAT(owner->notices, ElementsAre("closed", "error 7"));
    EXPECT_TRUE(owner->results.empty());
}

TEST_F(SlideCaptchaTest, AFirstEndpointWithoutAChallengeIsAnError)
{
    // Each reply fails in its own way: bad status, no JSON, success 0, empty challenge, a number
    // for a challenge, no answer at all.
    const FakeReply replies[] = {
        FakeReply::text("not found", 404),
        FakeReply::text("<html>"),
        FakeReply::json({ { "success", 0 }, { "challenge", "c" } }),
        FakeReply::json({ { "success", 1 }, { "challenge", "" } }),
        FakeReply::json({ { "success", 1 }, { "challenge", 12 } }),
        FakeReply::transportFailure(),
    };
    // The same captcha goes through all the rounds, so a failure must leave neither a challenge
    // nor a pending request behind; otherwise the next start would not ask and no new error would
    // come.
    for (const auto& reply : replies) {
        owner->notices.clear();
        env.server().route("Gt/init", reply);
        captcha->start(false);
        ui.pump();
        EXPECT_FALSE(captcha->isShown()) << reply.body;
        ASSERT_EQ(owner->notices.size(), 1u) << reply.body;
        EXPECT_THAT(owner->notices[0], ::testing::StartsWith("error ")) << reply.body;
    }
}

TEST_F(SlideCaptchaTest, WithoutAKeyWindowTheStartIsAnError)
{
    ui.window().setRootViewController(nullptr);
    platform::core::Application::current().setKeyWindow(nullptr);
    captcha->start(true);
    // There is no pump in between: the start fails within the call itself.
    EXPECT_FALSE(captcha->isShown());
    EXPECT_THAT(owner->notices, ElementsAre("error -3"));
}

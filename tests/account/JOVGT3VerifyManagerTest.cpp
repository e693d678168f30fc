/*
 * Exercises the captcha step that stands between a tap and the action it guards, from the switch
 * that turns it on to the three values a solved slider leaves behind. Each test talks to one
 * shared JOVGT3VerifyManager over a fake server and hands it a completion that counts its runs, so
 * it can tell whether and how often the guarded action would go ahead. A switch of "1" holds the
 * completion until the slider is solved, and the other values tried here run it at once. While the
 * switch is still unknown, a start first asks user/thirdparty and then follows the reply.
 */
#include "account/JOVGT3VerifyManager.h"
#include "foundation/net/CommonFunc.h"
#include "foundation/net/SigningSalt.h"
#include "platform/core/WallClock.h"
#include "platform/sdk/SlideCaptcha.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/ViewController.h"

#include <gmock/gmock.h>

using platform::net::HttpRequest;
using platform::sdk::SlideCaptchaView;
using platform::testing::EnvironmentTest;
using platform::testing::FakeReply;
using platform::testing::UiDriver;

namespace {

class CaptchaStepTest : public EnvironmentTest {
protected:
    CaptchaStepTest()
    {
        // Address, clock and challenge are set before the manager is fetched, because its client
        // registers by itself as soon as the loop runs, without waiting for a start.
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" } });
        // The fraction shows the rounding: 1767225600123.6 goes out as t=1767225600124, where
        // cutting it off would give 123 at the end.
        platform::core::WallClock::current().setMillisecondsSince1970(1767225600123.6);
        answerChallenge("c1");
        ui.boot(std::make_shared<platform::ui::ViewController>());
        step = JOVGT3VerifyManager::sharedInstance();
    }

    void answerChallenge(const std::string& challenge)
    {
        // Calling this again replaces the route, which lets a test give a later captcha a
        // challenge of its own.
        env.server().route("Gt/init", FakeReply::json({ { "success", 1 }, { "challenge", challenge } }));
    }

    // A completion that counts its runs.
    JOVGT3VerifyManager::Completion counting(int& runs)
    {
        // The counter is captured by reference, so it must outlive the completion the manager
        // holds.
        return [&runs](bool passed) {
            EXPECT_TRUE(passed);
            ++runs;
        };
    }

    // Built on the env of the base class, which therefore exists before this member.
    UiDriver ui { env };
    // Made once the bundle names the server, as in the app.
    std::shared_ptr<JOVGT3VerifyManager> step;
};

} // namespace

TEST_F(CaptchaStepTest, OneInstanceWhoseClientRegistersAtOnceWithTheTwoEndpoints)
{
    // The login screens read the solved values through sharedInstance(), so a second instance
    // would offer them empty ones.
    EXPECT_EQ(JOVGT3VerifyManager::sharedInstance(), step);
    EXPECT_EQ(step->isOpenGT3(), "0");
    auto& client = step->manager();
    EXPECT_EQ(client.firstEndpoint(), "http://box.example/app/Gt/init");
    EXPECT_EQ(client.secondEndpoint(), "http://box.example/app/User/user_login");
    EXPECT_EQ(client.timeoutSeconds(), 5.0);
    EXPECT_EQ(client.backdrop(), platform::sdk::CaptchaBackdrop::dark);
    EXPECT_FALSE(step->captchaShouldUseDefaultSecondaryValidation());
    // No start has been made, yet the request goes out here: the challenge is fetched ahead so
    // that a first start can show the slider without waiting.
    ui.pump();
    EXPECT_EQ(env.server().requestsTo("Gt/init").size(), 1u);
    // The client holds this challenge from its registration, while the manager's own gt3Challenge
    // stays empty until a result arrives.
    EXPECT_EQ(client.challenge(), "c1");
    // Nothing solved yet in this run.
    EXPECT_EQ(step->gt3Challenge(), "");
    EXPECT_EQ(step->gt3Validate(), "");
    EXPECT_EQ(step->gt3Seccode(), "");
}

TEST_F(CaptchaStepTest, TheFirstRequestBecomesAPostOfTheBareSignatureWithOneTimeItem)
{
    ui.pump();
    const auto* sent = env.server().lastRequestTo("Gt/init");
    ASSERT_NE(sent, nullptr);
    // The digest covers the salt alone, with no parameter mixed in, so the same body fits every
    // request below.
    const std::string bareSignature = CommonFunc::md5(std::string(kRequestSigningSalt));
    EXPECT_THAT(bareSignature, ::testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(sent->method, HttpRequest::Method::post);
    EXPECT_EQ(sent->url, "http://box.example/app/Gt/init?t=1767225600124");
    EXPECT_EQ(sent->body, bareSignature);
    // The body is the bare signature and no key=value pair, so nothing in it is read as a form
    // field.
    EXPECT_TRUE(sent->fields.empty());

    // Whatever the service put in the query, whichever headers it set.
    for (const char* query : { "", "?t=1", "?a=1&t=2&b=%20", "?" }) {
        auto asked = HttpRequest::get(std::string("http://cap.example/app/Gt/init") + query);
        asked.headers = { { "Accept", "application/json" }, { "X-Client", "slide 2" } };
        asked.timeoutSeconds = 5;
        // Stays empty unless the callback runs before the call returns, so the assertion below
        // also rules out a late answer.
        std::optional<HttpRequest> replaced;
        step->captchaWillSendFirstRequest(asked, [&](HttpRequest request) { replaced = std::move(request); });
        ASSERT_TRUE(replaced) << query;
        EXPECT_EQ(replaced->url, "http://cap.example/app/Gt/init?t=1767225600124") << query;
        EXPECT_EQ(replaced->method, HttpRequest::Method::post);
        EXPECT_EQ(replaced->body, bareSignature);
        EXPECT_TRUE(replaced->form.empty());
        // Only address, method and body are replaced; the headers and the timeout are carried over
        // from the request asked about.
        EXPECT_EQ(replaced->headers, asked.headers);
        EXPECT_EQ(replaced->timeoutSeconds, 5);
    }
}

TEST_F(CaptchaStepTest, AnySwitchButOneRunsTheCompletionBeforeTheStartReturns)
{
    // The switch is compared as exact text: "true" and a "1" with a blank before it both count as
    // off.
    for (const char* value : { "0", "", "2", "true", " 1" }) {
        // Setting the switch by hand also makes it known; otherwise the start would ask the server
        // and runs would still be 0 on return.
        step->setIsOpenGT3(value);
        int runs = 0;
        step->startGT3Captcha(counting(runs));
        EXPECT_EQ(runs, 1) << value;
        EXPECT_FALSE(step->manager().isShown()) << value;
    }
    // Checked after all five rounds: the client was not even started, which a hidden view alone
    // would not prove.
    EXPECT_EQ(step->manager().startCount(), 0);
}

TEST_F(CaptchaStepTest, SwitchOneShowsTheCaptchaAndOnlyASolvedOneRunsTheCompletionOnce)
{
    step->setIsOpenGT3("1");
    // Lets the registration reply arrive, so the start below finds a challenge and shows the
    // slider without another pump.
    ui.pump();
    int runs = 0;
    step->startGT3Captcha(counting(runs));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(step->manager().lastStartAnimated());
    ASSERT_NE(ui.findText(SlideCaptchaView::title), nullptr);

    // This tap solves the slider, and the result reaches the manager within it: values stored,
    // completion run.
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(step->gt3Challenge(), "c1");
    EXPECT_THAT(step->gt3Validate(), ::testing::MatchesRegex("[0-9a-f]{32}"));
    // The code is derived from the validate value: 32 hex digits followed by "|slide" make 38
    // characters.
    EXPECT_EQ(step->gt3Seccode(), step->gt3Validate() + "|slide");

    // A late or repeated result finds the completion gone: no second login goes out.
    step->captchaDidReceiveResult("1", { { "geetest_challenge", "again" } }, "success");
    EXPECT_EQ(runs, 1);
    // Storing the values does not depend on a waiting completion, so the repeated result still
    // replaces the challenge.
    EXPECT_EQ(step->gt3Challenge(), "again");
}

TEST_F(CaptchaStepTest, ACloseOrAnErrorRunsNothingAndANewTapStartsAnew)
{
    step->setIsOpenGT3("1");
    ui.pump();
    // Each start gets a counter of its own, so a completion kept by mistake would show which start
    // it came from.
    int closedRuns = 0;
    step->startGT3Captcha(counting(closedRuns));
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::closeTitle));
    EXPECT_EQ(ui.findText(SlideCaptchaView::title), nullptr);

    EXPECT_EQ(ui.findText(JOVGT3VerifyManager::serviceFailureMessage), nullptr) << "a close is the user's own: nothing to say";

    int failedRuns = 0;
    step->startGT3Captcha(counting(failedRuns));
    // An error takes the slider down as a close does, but it also shows a message, since the user
    // did not ask for it.
    step->manager().fail({ -2, "lost" });
    EXPECT_EQ(ui.findText(SlideCaptchaView::title), nullptr);
    EXPECT_NE(ui.findText(JOVGT3VerifyManager::serviceFailureMessage), nullptr);
    ui.advance(1.5);

    int runs = 0;
    step->startGT3Captcha(counting(runs));
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
    // Read after the third captcha is solved, because a completion left over from an earlier start
    // would run at that moment.
    EXPECT_EQ(closedRuns, 0);
    EXPECT_EQ(failedRuns, 0);
    EXPECT_EQ(runs, 1);
}

TEST_F(CaptchaStepTest, AResultReplacesItsValuesKeyByKeyAndKeepsWhatItLacks)
{
    step->captchaDidReceiveResult("1", { { "geetest_challenge", "c" }, { "geetest_validate", "v" }, { "geetest_seccode", "s" } }, "");
    // The number 42 is stored as the text "42", the unknown key is passed over, and the two
    // missing keys keep "c" and "s".
    step->captchaDidReceiveResult("1", { { "geetest_validate", 42 }, { "other", "x" } }, "");
    EXPECT_EQ(step->gt3Challenge(), "c");
    EXPECT_EQ(step->gt3Validate(), "42");
    EXPECT_EQ(step->gt3Seccode(), "s");
    // A null is not the same as a missing key: it empties the value. The values are stored
    // whatever the first argument says.
    step->captchaDidReceiveResult("0", { { "geetest_seccode", nullptr } }, "");
    EXPECT_EQ(step->gt3Seccode(), "");
    // A result that is no dictionary changes nothing, so the challenge from the first call is
    // still there.
    step->captchaDidReceiveResult("1", "not a dictionary", "");
    EXPECT_EQ(step->gt3Challenge(), "c");
}

// The service cannot be reached: the tap that wanted the captcha hears why nothing comes, and the next
// tap asks the service again.
TEST_F(CaptchaStepTest, AnUnreachableServiceSaysSoAndTheNextTapTriesAgain)
{
    step->setIsOpenGT3("1");
    ui.pump();
    int runs = 0;
    // The challenge fetched ahead is spent by a first captcha.
    step->startGT3Captcha(counting(runs));
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
    ASSERT_EQ(runs, 1);

    env.server().route("Gt/init", FakeReply::transportFailure());
    // Counted here because the captcha above has already caused requests; the tap must add exactly
    // one.
    const auto asked = env.server().requestsTo("Gt/init").size();
    step->startGT3Captcha(counting(runs));
    ui.pump();
    EXPECT_EQ(env.server().requestsTo("Gt/init").size(), asked + 1);
    EXPECT_NE(ui.findText(JOVGT3VerifyManager::serviceFailureMessage), nullptr);
    EXPECT_EQ(ui.findText(SlideCaptchaView::title), nullptr);
    EXPECT_EQ(runs, 1);
    ui.advance(1.5);

    // A new challenge text proves that the second solved captcha used a freshly fetched one and
    // not "c1" again.
    answerChallenge("c2");
    step->startGT3Captcha(counting(runs));
    ui.pump();
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(step->gt3Challenge(), "c2");
}

// Before any reply has told the server's switch in this run, a start asks for it (or joins the
// request on its way) and goes on as the reply says: a registration from the mine tab, with no login
// screen shown yet, still gets the captcha the server asks for.
TEST_F(CaptchaStepTest, BeforeTheServersSwitchIsKnownAStartWaitsForItAndGoesOnAsItSays)
{
    struct Case {
        const char* name;
        nlohmann::json data;
        bool shows;
    };
    const Case cases[] = {
        { "on", { { "smart_verify_switch", "1" } }, true },
        { "off", { { "smart_verify_switch", "0" } }, false },
        { "not named: the switch as it stands", nlohmann::json::object(), false },
    };
    for (const auto& [name, data, shows] : cases) {
        SCOPED_TRACE(name);
        // Each round needs a manager that has not heard the switch, and one environment would
        // carry the answer over to the next case.
        platform::testing::TestEnvironment fresh;
        fresh.setBundleSettings({ { "VAROBASEURL", "http://box.example" } });
        fresh.server().route("Gt/init", FakeReply::json({ { "success", 1 }, { "challenge", "c1" } }));
        fresh.server().route("user/thirdparty", FakeReply::json({ { "code", 200 }, { "data", data } }));
        // Holding the reply keeps the start waiting, so the state between question and answer can
        // be looked at.
        fresh.server().setHoldsReplies("user/thirdparty", true);
        UiDriver driver(fresh);
        driver.boot(std::make_shared<platform::ui::ViewController>());
        auto manager = JOVGT3VerifyManager::sharedInstance();
        EXPECT_FALSE(manager->hasServerSwitch());

        int firstRuns = 0;
        int runs = 0;
        manager->startGT3Captcha(counting(firstRuns));
        // A second tap meanwhile replaces the completion; one request asks for the switch.
        manager->startGT3Captcha(counting(runs));
        driver.pump();
        EXPECT_EQ(fresh.server().requestsTo("user/thirdparty").size(), 1u);
        EXPECT_EQ(runs + firstRuns, 0);
        EXPECT_FALSE(manager->manager().isShown());

        // The service failing meanwhile ends nothing: the start had shown nothing yet.
        manager->captchaDidFail({ -2, "lost" });
        EXPECT_EQ(driver.findText(JOVGT3VerifyManager::serviceFailureMessage), nullptr);

        fresh.server().setHoldsReplies("user/thirdparty", false);
        fresh.server().deliverHeldReply("user/thirdparty", 0);
        driver.pump();
        // This holds for the third case too: a reply that names no switch still settles the
        // question, and the switch stays "0".
        EXPECT_TRUE(manager->hasServerSwitch());
        EXPECT_EQ(manager->manager().isShown(), shows);
        if (shows) {
            ASSERT_TRUE(driver.tapText(SlideCaptchaView::sliderTitle));
        }
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(firstRuns, 0);

        // Known now: the next start asks nothing.
        manager->startGT3Captcha(counting(runs));
        if (shows) {
            ASSERT_TRUE(driver.tapText(SlideCaptchaView::sliderTitle));
        }
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(fresh.server().requestsTo("user/thirdparty").size(), 1u);
    }
}

TEST_F(CaptchaStepTest, ASwitchRequestThatFailsSaysSoRunsNothingAndTheNextStartAsksAgain)
{
    env.server().route("user/thirdparty", FakeReply::transportFailure());
    int runs = 0;
    step->startGT3Captcha(counting(runs));
    ui.pump();
    // The failed request drops the completion instead of running it as if the captcha were off.
    EXPECT_EQ(runs, 0);
    EXPECT_NE(ui.findText("盒子开小差啦"), nullptr);
    EXPECT_FALSE(step->hasServerSwitch());
    ui.advance(1.5);

    env.server().route("user/thirdparty", FakeReply::json({ { "code", 200 }, { "data", { { "smart_verify_switch", "0" } } } }));
    step->startGT3Captcha(counting(runs));
    ui.pump();
    // One run and not two: only the second start's completion runs, the first one's went with the
    // failure.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(env.server().requestsTo("user/thirdparty").size(), 2u);
}

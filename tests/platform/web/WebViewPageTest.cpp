/*
 * Drives a WebView by calls that take a page's part: scripts with set answers, panels a page would
 * open, simulated links and loads finished by hand. Script answers arrive through the main queue,
 * so tests queue work, check that nothing has come yet where that matters, and then call
 * env.pump(). Recording delegates write down what the view told them and can hold an answer back
 * for later. The view does not keep its delegates alive, so each test holds the shared pointer for
 * as long as it wants callbacks. The lifetime tests release the view, or a delegate, at awkward
 * moments and check what is still heard.
 */
#include "RecordingDelegates.h"

#include "platform/core/UserDefaults.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/web/UserAgentText.h"
#include "platform/web/WebView.h"

#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace platform::web;
using namespace webtest;
using platform::core::UserDefaults;
using platform::testing::EnvironmentTest;
using platform::ui::View;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

// Holds what a completion delivered. The count matters because a default result is already null:
// only calls == 1 tells a null answer from one that has not come.
struct ScriptAnswer {
    int calls { 0 };
    nlohmann::json result;
    std::optional<WebError> error;

    // The lambda captures this, so the object must stay where it is and outlive the pump that runs
    // the completion; a copy or move made in between would not receive the answer.
    WebView::JavaScriptCompletion completion()
    {
        return [this](const nlohmann::json& value, const std::optional<WebError>& failure) {
            ++calls;
            result = value;
            error = failure;
        };
    }
};

using WebViewScriptTest = EnvironmentTest;

TEST_F(WebViewScriptTest, ScriptAnswersOnTheNextTurnOfTheMainQueue)
{
    auto webView = View::make<WebView>();
    ScriptAnswer agent;
    ScriptAnswer unknown;
    webView->evaluateJavaScript("navigator.userAgent", agent.completion());
    webView->evaluateJavaScript("shareOutCompleteTask('wxroom')", unknown.completion());
    webView->evaluateJavaScript("fireAndForget()");
    // Still zero before the pump: a completion does not run inside evaluateJavaScript, so a caller
    // can finish its own set-up first.
    EXPECT_EQ(agent.calls, 0);
    EXPECT_EQ(unknown.calls, 0);
    // The scripts are noted when they are asked for, in call order, without waiting for the queue,
    // and the one without a completion is noted as well.
    EXPECT_THAT(webView->evaluatedScripts(),
        ElementsAre("navigator.userAgent", "shareOutCompleteTask('wxroom')", "fireAndForget()"));

    env.pump();
    EXPECT_EQ(agent.calls, 1);
    EXPECT_EQ(agent.result, webView->userAgent());
    EXPECT_FALSE(agent.error);
    // A script nobody set an answer for is no failure: its completion runs once, with null and no
    // error.
    EXPECT_EQ(unknown.calls, 1);
    EXPECT_TRUE(unknown.result.is_null());
    EXPECT_FALSE(unknown.error);
}

TEST_F(WebViewScriptTest, ScriptedAnswersAndFailuresReplaceTheBuiltInOnes)
{
    auto webView = View::make<WebView>();
    webView->setScriptResult("document.title", "Game");
    // A number where the built-in answer would be a string shows that the set answer wins and
    // keeps its JSON type.
    webView->setScriptResult("navigator.userAgent", 42);
    webView->setScriptFailure("broken(", { 4, "SyntaxError" });
    ScriptAnswer title;
    ScriptAnswer agent;
    ScriptAnswer broken;
    webView->evaluateJavaScript("document.title", title.completion());
    webView->evaluateJavaScript("navigator.userAgent", agent.completion());
    webView->evaluateJavaScript("broken(", broken.completion());
    env.pump();

    EXPECT_EQ(title.result, "Game");
    EXPECT_EQ(agent.result, 42);
    EXPECT_TRUE(broken.result.is_null());
    // An assertion, since the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(broken.error);
    EXPECT_EQ(*broken.error, (WebError { 4, "SyntaxError" }));

    // A result set for the same script text takes the place of the failure set earlier, so the
    // error is gone too, not just overruled in the value.
    webView->setScriptResult("broken(", "fixed");
    ScriptAnswer fixed;
    webView->evaluateJavaScript("broken(", fixed.completion());
    env.pump();
    EXPECT_EQ(fixed.result, "fixed");
    EXPECT_FALSE(fixed.error);
}

TEST_F(WebViewScriptTest, DefaultAgentIsTheRegisteredOneElseThePlatformsOwn)
{
    // Made before anything is registered, so that it can show below that a later change of the
    // default does not reach a view that already exists.
    const auto builtIn = View::make<WebView>();
    EXPECT_THAT(builtIn->userAgent(), StartsWith("Mozilla/5.0"));
    EXPECT_EQ(builtIn->userAgent(), WebView::defaultUserAgent());

    const std::string original = builtIn->userAgent();
    const std::string registered = original + " app/player";
    UserDefaults::current().registerDefaults({ { "UserAgent", registered } });
    EXPECT_EQ(WebView::defaultUserAgent(), registered);
    auto later = View::make<WebView>();
    EXPECT_EQ(later->userAgent(), registered);
    EXPECT_EQ(builtIn->userAgent(), original) << "a web view keeps the agent it was made with";

    ScriptAnswer agent;
    // The blanks around the expression and the semicolon after it do not keep it from being
    // recognised as the question for the agent.
    later->evaluateJavaScript(" navigator.userAgent; ", agent.completion());
    env.pump();
    EXPECT_EQ(agent.result, registered);

    // A stored value outranks a registered default, which still stands underneath it.
    UserDefaults::current().setString("UserAgent", "Stored/1.0");
    EXPECT_EQ(WebView::defaultUserAgent(), "Stored/1.0");
    UserDefaults::current().setString("UserAgent", "");
    EXPECT_THAT(WebView::defaultUserAgent(), StartsWith("Mozilla/5.0")) << "an empty value is no agent";
}

TEST_F(WebViewScriptTest, CustomAgentReplacesTheDefaultInScriptsAndRequests)
{
    auto webView = View::make<WebView>();
    const std::string defaultAgent = webView->userAgent();
    webView->setCustomUserAgent("Custom/2.0 app/player");
    EXPECT_EQ(webView->customUserAgent(), "Custom/2.0 app/player");
    EXPECT_EQ(webView->userAgent(), "Custom/2.0 app/player");

    ScriptAnswer agent;
    webView->evaluateJavaScript("navigator.userAgent", agent.completion());
    webView->load({ "https://example.test/game", {} });
    // Header names are compared without regard to case: the lower-case name counts as an agent
    // already given. Comparing the whole map shows that no second "User-Agent" entry was added
    // beside it.
    webView->load({ "https://example.test/own", { { "user-agent", "Given/1" } } });
    env.pump();
    EXPECT_EQ(agent.result, "Custom/2.0 app/player");
    EXPECT_EQ(webView->loadedRequests().at(0).headers.at("User-Agent"), "Custom/2.0 app/player");
    EXPECT_EQ(webView->loadedRequests().at(1).headers, (std::map<std::string, std::string> { { "user-agent", "Given/1" } }));

    // An empty custom agent means none, so the view falls back to the default it had at the start.
    webView->setCustomUserAgent("");
    EXPECT_EQ(webView->userAgent(), defaultAgent);
}

TEST_F(WebViewScriptTest, AnAgentThatIsNoHttpAgentIsRefusedAndThePageKeepsItsOwn)
{
    auto webView = View::make<WebView>();
    const std::string own = webView->userAgent();
    // A version with a "/" of its own: what joining a mark to an agent by a "/" makes.
    webView->setCustomUserAgent(own + "/app/player");
    ScriptAnswer agent;
    webView->evaluateJavaScript("navigator.userAgent", agent.completion());
    webView->load({ "https://example.test/game", {} });
    env.pump();
    // Script and request are both checked, as a page and its server must be told the same agent
    // after a refusal.
    EXPECT_EQ(agent.result, own);
    EXPECT_EQ(webView->loadedRequests().at(0).headers.at("User-Agent"), own);
}

TEST(UserAgentTextTest, ProductsAndCommentsWithOneBlankBetweenMakeAnAgent)
{
    // What is allowed: a product without a version, comments nested as long as their parentheses
    // balance, and a tab as the blank between two parts.
    for (const char* valid : { "Engine", "Engine/1.0", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148 app/ruravo",
             "A/1 (nested (comment) here) B/2", "A/1\t(tab)" }) {
        EXPECT_TRUE(UserAgentText::isValid(valid)) << valid;
    }
    // What is refused: nothing at all, a blank at either end, a second "/" in a product, an empty
    // name or version, a comment before the first product, unbalanced parentheses, and a quote,
    // line break or non-ASCII letter in the text.
    for (const char* invalid : { "", " A/1", "A/1 ", "A/1/app/x", "A/", "/1", "(comment) A/1", "A/1 (open", "A/1 B/2)",
             "A/1  ", "A\"/1", "A/1\nB/2", "名字/1" }) {
        EXPECT_FALSE(UserAgentText::isValid(invalid)) << invalid;
    }
}

using WebViewPanelTest = EnvironmentTest;

TEST_F(WebViewPanelTest, WithoutUIDelegatePanelsAnswerAsAnEngineDoesAlone)
{
    auto webView = View::make<WebView>();
    auto alert = webView->runJavaScriptAlert("Saved");
    auto confirm = webView->runJavaScriptConfirm("Leave?");
    auto prompt = webView->runJavaScriptPrompt("Name", "guest");
    // With nobody to ask, each panel is answered before the call returns, so a page's script would
    // not be left waiting: confirm says no and prompt gives no text.
    EXPECT_TRUE(alert->answered);
    EXPECT_TRUE(confirm->answered);
    EXPECT_FALSE(confirm->confirmed);
    EXPECT_TRUE(prompt->answered);
    EXPECT_EQ(prompt->text, std::nullopt);

    // A delegate that is gone counts as none.
    auto ui = std::make_shared<RecordingUIDelegate>();
    webView->setUIDelegate(ui);
    // This was the only owner, so the view is left with a delegate that no longer exists.
    ui.reset();
    EXPECT_FALSE(webView->runJavaScriptConfirm("Leave?")->confirmed);
}

TEST_F(WebViewPanelTest, UIDelegateShowsEachPanelAndItsAnswerReachesThePage)
{
    // The prompt has two empty-looking answers that must stay apart: "" is an empty text that was
    // accepted, nullopt is a prompt that was cancelled.
    struct Case {
        bool confirmAnswer;
        std::optional<std::string> promptAnswer;
    };
    for (const auto& c : { Case { true, "typed" }, Case { false, "" }, Case { false, std::nullopt } }) {
        auto webView = View::make<WebView>();
        auto ui = std::make_shared<RecordingUIDelegate>();
        ui->confirmAnswer = c.confirmAnswer;
        ui->promptAnswer = c.promptAnswer;
        webView->setUIDelegate(ui);

        EXPECT_TRUE(webView->runJavaScriptAlert("Saved")->answered);
        auto confirm = webView->runJavaScriptConfirm("Leave?");
        auto prompt = webView->runJavaScriptPrompt("Name", "guest");
        EXPECT_TRUE(confirm->answered);
        EXPECT_EQ(confirm->confirmed, c.confirmAnswer);
        EXPECT_TRUE(prompt->answered);
        EXPECT_EQ(prompt->text, c.promptAnswer);
        EXPECT_THAT(ui->panels, ElementsAre("alert Saved", "confirm Leave?", "prompt Name [guest]"));
    }
}

TEST_F(WebViewPanelTest, PanelStaysOpenUntilAnsweredAndTheFirstAnswerCounts)
{
    auto webView = View::make<WebView>();
    auto ui = std::make_shared<RecordingUIDelegate>();
    // The delegate now keeps each panel's handler in its pending members instead of calling it,
    // which lets the test choose when to answer.
    ui->answerAtOnce = false;
    webView->setUIDelegate(ui);

    auto alert = webView->runJavaScriptAlert("Saved");
    auto confirm = webView->runJavaScriptConfirm("Leave?");
    auto prompt = webView->runJavaScriptPrompt("Name", "");
    EXPECT_FALSE(alert->answered);
    EXPECT_FALSE(confirm->answered);
    EXPECT_FALSE(prompt->answered);

    // Each handler is called twice with different answers. The second call must change nothing:
    // confirm stays true and the prompt keeps "first".
    ui->pendingConfirm(true);
    ui->pendingConfirm(false);
    ui->pendingPrompt(std::string("first"));
    ui->pendingPrompt(std::nullopt);
    webView.reset(); // answering after the web view is gone is harmless
    ui->pendingAlert();
    EXPECT_TRUE(alert->answered);
    EXPECT_TRUE(confirm->confirmed);
    EXPECT_EQ(prompt->text, "first");
}

using WebViewLifetimeTest = EnvironmentTest;

TEST_F(WebViewLifetimeTest, PendingScriptCompletionIsDroppedWithTheWebView)
{
    auto webView = View::make<WebView>();
    ScriptAnswer answer;
    // A probe for the completion's lifetime: the lambda holds a copy of this pointer, so the weak
    // pointer expires only once the lambda itself has been destroyed.
    auto capturedOwner = std::make_shared<int>(0);
    std::weak_ptr<int> owner = capturedOwner;
    webView->evaluateJavaScript("navigator.userAgent", [&answer, capturedOwner](const nlohmann::json&, const std::optional<WebError>&) {
        ++answer.calls;
    });
    // Drops the test's own reference; with it in place the weak pointer could not expire, whatever
    // the view did.
    capturedOwner.reset();
    webView.reset();
    // Gives a completion still waiting in the queue its chance to run, so that a count of zero
    // means it was dropped rather than merely late.
    env.pump();
    EXPECT_EQ(answer.calls, 0);
    EXPECT_TRUE(owner.expired()) << "the completion is released, not kept for ever";
}

TEST_F(WebViewLifetimeTest, DecisionAnsweredAfterTheWebViewIsGoneDoesNothing)
{
    auto webView = View::make<WebView>();
    auto delegate = std::make_shared<RecordingNavigationDelegate>();
    // Without an answer set, the delegate collects the decision handlers in pending, so both
    // navigations are still undecided when the view goes.
    delegate->answer.reset();
    webView->setNavigationDelegate(delegate);
    auto decision = webView->load({ "https://example.test/a", {} });
    auto newWindow = webView->simulateLinkNavigation("https://example.test/b", LinkTarget::newWindow);
    webView.reset();

    for (auto& handler : delegate->pending)
        handler(NavigationActionPolicy::allow);
    // The decisions outlive the view and take the answer, but no load follows from it: the events
    // below hold the two questions and no start.
    EXPECT_TRUE(decision->isAllowed());
    EXPECT_TRUE(newWindow->isAllowed());
    EXPECT_THAT(delegate->events, ElementsAre("decide other https://example.test/a",
                                      "decide link https://example.test/b newWindow"));
}

TEST_F(WebViewLifetimeTest, DelegatesThatAreGoneHearNothing)
{
    auto webView = View::make<WebView>();
    auto navigation = std::make_shared<RecordingNavigationDelegate>();
    webView->setNavigationDelegate(navigation);
    webView->load({ "https://example.test/a", {} });
    navigation.reset();
    // The load ends as usual although its listener has gone; a missing delegate silences the
    // report, not the navigation.
    EXPECT_TRUE(webView->finishLoad("A"));

    auto ui = std::make_shared<RecordingUIDelegate>();
    // A window is on offer, so a delegate still alive could have opened it; once it is gone the
    // link opens nothing and the view stays on its page.
    ui->windowToOpen = View::make<WebView>();
    webView->setUIDelegate(ui);
    ui.reset();
    webView->simulateLinkNavigation("https://example.test/popup", LinkTarget::newWindow);
    EXPECT_EQ(webView->url(), "https://example.test/a");
}

TEST_F(WebViewLifetimeTest, DelegateMayReleaseTheWebViewFromAnyCallback)
{
    struct Case {
        const char* name;
        // Takes the owning pointer by reference, because the callback has to clear the test's own
        // pointer and not a copy that leaves the view alive.
        std::function<void(RecordingNavigationDelegate&, std::shared_ptr<WebView>&)> arrange;
        std::function<void(WebView&)> act;
    };
    const std::vector<Case> cases = {
        { "while deciding",
            [](RecordingNavigationDelegate& d, std::shared_ptr<WebView>& held) {
                d.onDecide = [&held](WebView&, const NavigationAction&) { held.reset(); };
            },
            [](WebView& view) { view.load({ "https://example.test/a", {} }); } },
        { "when the load starts",
            [](RecordingNavigationDelegate& d, std::shared_ptr<WebView>& held) {
                d.onStart = [&held](WebView&) { held.reset(); };
            },
            [](WebView& view) { view.simulateLinkNavigation("https://example.test/a"); } },
        { "when the load finishes",
            [](RecordingNavigationDelegate& d, std::shared_ptr<WebView>& held) {
                d.onFinish = [&held](WebView&) { held.reset(); };
            },
            [](WebView& view) {
                // Finishing needs a load under way, so this case starts one first; the view is
                // released only inside finishLoad.
                view.load({ "https://example.test/a", {} });
                view.finishLoad("A");
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto delegate = std::make_shared<RecordingNavigationDelegate>();
        // The only owner, as a superview would be; the delegate lets go of it mid-call.
        auto held = View::make<WebView>();
        held->setNavigationDelegate(delegate);
        c.arrange(*delegate, held);
        // A plain pointer adds no owner. From the callback on, the view has to see its own running
        // call through without the test keeping it alive.
        WebView* view = held.get();
        c.act(*view);
        // Also proves that the callback ran, as nothing else clears the pointer.
        EXPECT_EQ(held, nullptr);
    }
}

TEST_F(WebViewLifetimeTest, DelegateMayReleaseTheWebViewWhenItsLoadIsReplaced)
{
    struct Releaser : NavigationDelegate {
        // Points at the test's owning pointer and must be set before the first load, since the
        // callback dereferences it unchecked.
        std::shared_ptr<WebView>* held { nullptr };
        void didFailNavigation(WebView&, const WebError&) override { held->reset(); }
    };
    auto releaser = std::make_shared<Releaser>();
    auto held = View::make<WebView>();
    releaser->held = &held;
    held->setNavigationDelegate(releaser);
    WebView* view = held.get();
    view->load({ "https://example.test/a", {} });
    // The first load is still unfinished, so this one replaces it. The view reports the old load
    // as failed, and that report releases the view while this call is still running.
    view->load({ "https://example.test/b", {} });
    EXPECT_EQ(held, nullptr);
}

} // namespace

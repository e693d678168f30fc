#include "RecordingDelegates.h"

#include "platform/core/MessageChannel.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/Window.h"
#include "platform/web/RecordingWebEngine.h"
#include "platform/web/RemoteWebEngineFactory.h"
#include "platform/web/WebEngineHostConnection.h"
#include "platform/web/WebEngineServer.h"
#include "platform/web/WebView.h"

#include <cairo.h>
#include <gmock/gmock.h>

#include <functional>
#include <optional>

using namespace platform::web;
using namespace webtest;
using platform::core::MessageChannel;
using platform::core::UniqueDescriptor;
using platform::testing::EnvironmentTest;
using platform::ui::View;
using ::testing::ElementsAre;

namespace {

// Recording engines that the test plays from the serving side, as the engine's process would.
class PlayedEngines final : public WebEngineFactory {
public:
    struct Made {
        RecordingWebEngine* engine;
        WebEngineClient* client;
    };
    std::vector<Made> made;
    std::string agent = "Played/1.0";

    std::unique_ptr<WebEngine> makeEngine(WebEngineClient& client, const WebViewConfiguration&, double) override
    {
        auto engine = std::make_unique<RecordingWebEngine>(client);
        made.push_back({ engine.get(), &client });
        return engine;
    }
    std::string platformUserAgent() override { return agent; }
};

class MessageLog : public ScriptMessageHandler {
public:
    std::vector<ScriptMessage> messages;
    void didReceiveScriptMessage(UserContentController&, const ScriptMessage& message) override { messages.push_back(message); }
};

// Web views whose engines run behind a channel, served in this same process by a server over
// recording engines: each launch makes a fresh server, which the test may end.
class RemoteWebEngineTest : public EnvironmentTest {
protected:
    RemoteWebEngineTest()
    {
        env.environment().webEngines = std::make_shared<RemoteWebEngineFactory>([this](std::string& error) { return launch(error); });
        webView = makeWebView();
        // The serving side makes its engine once it hears of the web view.
        EXPECT_TRUE(env.runUntil([&] { return !engines->made.empty(); }));
    }
    ~RemoteWebEngineTest() override
    {
        webView.reset();
        env.environment().webEngines.reset();
        server.reset();
    }

    // A serving side of its own for each launch, whose engines say `agent` is theirs.
    std::shared_ptr<WebEngineHostConnection> launch(std::string& error)
    {
        UniqueDescriptor here;
        UniqueDescriptor there;
        if (!MessageChannel::makePair(here, there, error))
            return nullptr;
        ++launches;
        engines = std::make_shared<PlayedEngines>();
        engines->agent = agent;
        serverChannel = std::make_shared<MessageChannel>(std::move(there), env.environment().runLoop);
        server = std::make_unique<WebEngineServer>(serverChannel, engines);
        return std::make_shared<WebEngineHostConnection>(std::make_shared<MessageChannel>(std::move(here), env.environment().runLoop));
    }

    std::shared_ptr<WebView> makeWebView()
    {
        WebViewConfiguration configuration;
        configuration.userContentController()->addScriptMessageHandler(messages, "pay");
        auto made = View::make<WebView>(platform::ui::Rect { 0, 0, 200, 100 }, configuration);
        made->setNavigationDelegate(navigation);
        made->setUIDelegate(ui);
        return made;
    }

    // Waits for a script's answer from the serving side: whatever was sent before it has been taken
    // there, and whatever that side sent before the answer has arrived.
    void roundTrip()
    {
        bool answered = false;
        webView->evaluateJavaScript("0", [&](const nlohmann::json&, const std::optional<WebError>&) { answered = true; });
        ASSERT_TRUE(env.runUntil([&] { return answered; }));
    }

    // With a second page open beside the first, a page shown on the first loads another and drops the
    // second as it hears that its serving side ended, which `findTheEnd` brings about; the page it
    // loads then goes to the next serving side.
    void loadAnotherAndDropTheSecondAsTheEndIsHeard(const std::function<void(WebView& second)>& findTheEnd)
    {
        auto second = makeWebView();
        ASSERT_TRUE(env.runUntil([&] { return engines->made.size() == 2; }));
        RecordingWebEngine& first = *engines->made.front().engine;
        webView->load({ "https://h5.example/a", {} });
        ASSERT_TRUE(env.runUntil([&] { return first.isLoading(); }));
        first.finishLoad("首页");
        ASSERT_TRUE(env.runUntil([&] { return webView->title() == "首页"; }));
        bool heard = false;
        webView->evaluateJavaScript("navigator.userAgent", [&](const nlohmann::json&, const std::optional<WebError>& error) {
            if (!error)
                return;
            heard = true;
            webView->load({ "https://h5.example/b", {} });
            second.reset();
        });

        server.reset();
        serverChannel.reset();
        findTheEnd(*second);
        EXPECT_FALSE(heard) << "the pages hear of the end on a later turn";
        ASSERT_TRUE(env.runUntil([&] { return heard; }));
        ASSERT_TRUE(env.runUntil([&] { return launches == 2 && !engines->made.empty() && served().isLoading(); }));
        EXPECT_EQ(served().url(), "https://h5.example/b");
    }

    RecordingWebEngine& served() { return *engines->made.back().engine; }
    WebEngineClient& servedClient() { return *engines->made.back().client; }

    std::string agent = "Played/1.0";
    int launches { 0 };
    std::shared_ptr<PlayedEngines> engines;
    std::shared_ptr<MessageChannel> serverChannel;
    std::unique_ptr<WebEngineServer> server;
    std::shared_ptr<RecordingNavigationDelegate> navigation = std::make_shared<RecordingNavigationDelegate>();
    std::shared_ptr<RecordingUIDelegate> ui = std::make_shared<RecordingUIDelegate>();
    std::shared_ptr<MessageLog> messages = std::make_shared<MessageLog>();
    std::shared_ptr<WebView> webView;
};

TEST_F(RemoteWebEngineTest, APageIsAskedAboutLoadedAndReadAcrossTheChannel)
{
    EXPECT_EQ(webView->userAgent(), "Played/1.0") << "the serving side's own agent";
    navigation->answer = std::nullopt;
    auto decision = webView->load({ "https://h5.example/shop", { { "X-Token", "t1" } } });
    ASSERT_TRUE(decision);
    EXPECT_EQ(webView->url(), "https://h5.example/shop") << "the address asked for shows at once, as an engine shows it";
    ASSERT_TRUE(env.runUntil([&] { return navigation->pending.size() == 1; }));
    EXPECT_TRUE(decision->isPending());
    std::exchange(navigation->pending, {}).front()(NavigationActionPolicy::allow);
    ASSERT_TRUE(env.runUntil([&] { return !decision->isPending(); }));
    EXPECT_TRUE(decision->isAllowed()) << "the decision that the load asked for fills in";
    ASSERT_TRUE(env.runUntil([&] { return webView->isLoading(); }));
    EXPECT_EQ(served().loadedRequests().back().headers.at("X-Token"), "t1");

    served().finishLoad("商城");
    ASSERT_TRUE(env.runUntil([&] { return navigation->events.size() == 3; }));
    EXPECT_THAT(navigation->events, ElementsAre("decide other https://h5.example/shop", "start https://h5.example/shop",
                                        "finish https://h5.example/shop"));
    EXPECT_EQ(webView->title(), "商城") << "the state comes before the event that it explains";
    EXPECT_FALSE(webView->isLoading());
    served().setPageTitle("商城首页");
    EXPECT_TRUE(env.runUntil([&] { return webView->title() == "商城首页"; })) << "a change that no event tells";

    // Scripts answer, and fail, as the serving engine says.
    served().setScriptResult("1 + 1", 2);
    served().setScriptFailure("missing()", { 7, "missing is not defined" });
    std::vector<std::pair<nlohmann::json, std::optional<WebError>>> answers;
    for (const char* script : { "1 + 1", "missing()" })
        webView->evaluateJavaScript(script, [&](const nlohmann::json& result, const std::optional<WebError>& error) { answers.emplace_back(result, error); });
    ASSERT_TRUE(env.runUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[0].first, 2);
    EXPECT_FALSE(answers[0].second);
    EXPECT_EQ(answers[1].second, (WebError { 7, "missing is not defined" }));

    // A page's message reaches the handler of its name, with the address and frame it came from.
    servedClient().didReceiveScriptMessage({ "pay", { { "order", "A1" } }, "https://h5.example/shop", "https://ads.example" });
    ASSERT_TRUE(env.runUntil([&] { return messages->messages.size() == 1; }));
    EXPECT_EQ(messages->messages[0].body, (nlohmann::json { { "order", "A1" } }));
    EXPECT_EQ(messages->messages[0].pageURL, "https://h5.example/shop");
    EXPECT_EQ(messages->messages[0].frameOrigin, "https://ads.example");

    // The history moves leave from what the other side last told.
    EXPECT_FALSE(webView->goBack()) << "nothing to go back to";
    navigation->answer = NavigationActionPolicy::cancel;
    auto reload = webView->reload();
    ASSERT_TRUE(reload);
    EXPECT_EQ(reload->action.navigationType, NavigationType::reload);
    ASSERT_TRUE(env.runUntil([&] { return reload->isCancelled(); }));
}

TEST_F(RemoteWebEngineTest, PanelsWaitForTheirAnswerAndOneNeverGivenIsDismissed)
{
    ui->answerAtOnce = false;
    std::optional<bool> confirmed;
    servedClient().runJavaScriptConfirmPanel("离开吗？", [&](bool answer) { confirmed = answer; });
    ASSERT_TRUE(env.runUntil([&] { return ui->pendingConfirm != nullptr; }));
    EXPECT_FALSE(confirmed);
    std::exchange(ui->pendingConfirm, nullptr)(true);
    ASSERT_TRUE(env.runUntil([&] { return confirmed.has_value(); }));
    EXPECT_TRUE(*confirmed);

    std::optional<std::optional<std::string>> typed;
    servedClient().runJavaScriptTextInputPanel("昵称", "玩家", [&](std::optional<std::string> text) { typed = text; });
    ASSERT_TRUE(env.runUntil([&] { return ui->pendingPrompt != nullptr; }));
    EXPECT_THAT(ui->panels, ElementsAre("confirm 离开吗？", "prompt 昵称 [玩家]"));
    std::exchange(ui->pendingPrompt, nullptr)(std::string("小明"));
    ASSERT_TRUE(env.runUntil([&] { return typed.has_value(); }));
    EXPECT_EQ(*typed, "小明");

    // Let go of unanswered: the serving side's engine hears nothing, and closes its panel as dismissed.
    bool alertAnswered = false;
    auto panelHeld = std::make_shared<int>(0);
    const std::weak_ptr<int> held = panelHeld;
    servedClient().runJavaScriptAlertPanel("已保存", [&, panelHeld = std::move(panelHeld)] { alertAnswered = true; });
    ASSERT_TRUE(env.runUntil([&] { return ui->pendingAlert != nullptr; }));
    ui->pendingAlert = nullptr;
    roundTrip();
    EXPECT_FALSE(alertAnswered);
    EXPECT_TRUE(held.expired()) << "the serving side let go of the panel's answer unanswered";
}

TEST_F(RemoteWebEngineTest, ThePageIsDrawnFromItsPictureOnlyWhileInAWindow)
{
    // Whether the served page's panel shows where the web view draws it, from the picture it was sent.
    const auto panelShows = [&] {
        platform::graphics::Bitmap bitmap({ 200, 100 }, 3);
        {
            platform::graphics::Canvas canvas(bitmap);
            webView->drawContent(canvas);
        }
        cairo_surface_flush(bitmap.surface());
        const auto* pixels = cairo_image_surface_get_data(bitmap.surface());
        const int stride = cairo_image_surface_get_stride(bitmap.surface());
        return (*(reinterpret_cast<const std::uint32_t*>(pixels + 60 * stride) + 60) & 0xffffffu) == 0xf2f4f7u;
    };
    webView->loadHTMLString("<p>x</p>", "https://h5.example/a");
    ASSERT_TRUE(env.runUntil([&] { return served().isLoading(); }));
    served().finishLoad("页面");
    roundTrip();
    EXPECT_FALSE(panelShows()) << "no picture comes for a page out of any window";

    auto window = platform::ui::Window::make();
    window->addSubview(webView);
    EXPECT_TRUE(env.runUntil(panelShows));
    served().setPageTitle("新标题");
    EXPECT_TRUE(env.runUntil([&] { return webView->title() == "新标题" && panelShows(); }));
    webView->removeFromSuperview();
    EXPECT_FALSE(panelShows()) << "out of the window, the picture goes at once";
}

TEST_F(RemoteWebEngineTest, WhenTheServingProcessEndsEveryPageHearsAndTheNextLoadStartsAnother)
{
    webView->load({ "https://h5.example/a", {} });
    ASSERT_TRUE(env.runUntil([&] { return served().isLoading(); }));
    served().finishLoad("首页");
    ASSERT_TRUE(env.runUntil([&] { return webView->title() == "首页"; }));
    bool scriptFailed = false;
    std::optional<bool> elementTapped;
    webView->evaluateJavaScript("1 + 1", [&](const nlohmann::json&, const std::optional<WebError>& error) { scriptFailed = error.has_value(); });
    webView->tapElementShowingText("立即充值", [&](bool tapped) { elementTapped = tapped; });

    server.reset();
    serverChannel.reset();
    ASSERT_TRUE(env.runUntil([&] { return scriptFailed && elementTapped.has_value(); }));
    EXPECT_FALSE(*elementTapped);
    EXPECT_FALSE(webView->isLoading());
    EXPECT_FALSE(webView->typeText("x")) << "input goes nowhere";
    EXPECT_EQ(navigation->events.back(), "terminated https://h5.example/a") << "the page hears it, last";
    EXPECT_TRUE(webView->hasEndedPage());

    // A web view made later, and the next load of the one kept, each start on another serving side.
    auto next = makeWebView();
    EXPECT_EQ(launches, 2);
    next->load({ "https://h5.example/b", {} });
    ASSERT_TRUE(env.runUntil([&] { return !engines->made.empty() && served().isLoading(); }));
    EXPECT_EQ(served().url(), "https://h5.example/b");
    webView->load({ "https://h5.example/c", {} });
    ASSERT_TRUE(env.runUntil([&] { return engines->made.size() == 2 && served().isLoading(); }));
    EXPECT_EQ(launches, 2);
    EXPECT_EQ(served().url(), "https://h5.example/c");
    EXPECT_EQ(webView->userAgent(), "Played/1.0");
    served().finishLoad("第三页");
    EXPECT_TRUE(env.runUntil([&] { return webView->title() == "第三页" && !webView->hasEndedPage(); }));
}

// A page that loads another as it hears that its serving side ended lets go of the last hold on
// that side's connection while the connection is still telling its pages.
TEST_F(RemoteWebEngineTest, APageThatLoadsAnotherAsItsServingSideEndsOutlivesTheConnectionThatTellsIt)
{
    loadAnotherAndDropTheSecondAsTheEndIsHeard([](WebView&) { });
}

// A page that writes to a serving side already gone finds it out in its own call, which the end it
// finds must outlive: the pages hear of the end on a later turn, when one may drop the page that wrote.
TEST_F(RemoteWebEngineTest, APageWhoseWriteFindsTheServingSideGoneHearsOfTheEndAfterItsCall)
{
    loadAnotherAndDropTheSecondAsTheEndIsHeard([](WebView& second) { second.load({ "https://h5.example/c", {} }); });
}

// A page still on its way when the serving side ends loads again, once, on another.
TEST_F(RemoteWebEngineTest, APageOnItsWayWhenTheServingProcessEndsLoadsAgainOnAnother)
{
    webView->load({ "https://h5.example/a", {} });
    ASSERT_TRUE(env.runUntil([&] { return served().isLoading(); }));
    server.reset();
    serverChannel.reset();
    ASSERT_TRUE(env.runUntil([&] { return launches == 2 && !engines->made.empty() && served().isLoading(); }));
    EXPECT_EQ(served().url(), "https://h5.example/a");
    EXPECT_FALSE(navigation->heard("terminated"));
    served().finishLoad("首页");
    EXPECT_TRUE(env.runUntil([&] { return webView->title() == "首页" && !webView->isLoading(); }));
    EXPECT_FALSE(webView->hasEndedPage());
}

TEST_F(RemoteWebEngineTest, APageWhoseProcessEndedShowsNothingAndItsReloadLoadsItAnew)
{
    auto window = platform::ui::Window::make();
    window->addSubview(webView);
    webView->setCustomUserAgent("Custom/1.0");
    webView->load({ "https://h5.example/a", {} });
    ASSERT_TRUE(env.runUntil([&] { return served().isLoading(); }));
    served().finishLoad("首页");
    ASSERT_TRUE(env.runUntil([&] { return webView->title() == "首页"; }));

    // The process that ran the page ended there: the page hears it, shows nothing, and the other
    // side lets go of its engine.
    servedClient().webContentProcessDidTerminate();
    ASSERT_TRUE(env.runUntil([&] { return navigation->heard("terminated"); }));
    EXPECT_TRUE(webView->hasEndedPage());
    EXPECT_FALSE(webView->isLoading());
    EXPECT_FALSE(webView->canGoBack()) << "the history went with the page";
    EXPECT_EQ(webView->url(), "https://h5.example/a");
    ASSERT_TRUE(webView->reload());
    roundTrip();
    EXPECT_EQ(engines->made.size(), 2u) << "the reload made another engine there";
    EXPECT_EQ(launches, 1) << "the serving side itself goes on";
    EXPECT_EQ(served().loadedRequests().back().url, "https://h5.example/a");
    EXPECT_EQ(served().loadedRequests().back().headers.at("User-Agent"), "Custom/1.0") << "what the web view set holds for its new engine";
    EXPECT_FALSE(webView->hasEndedPage());
}

TEST_F(RemoteWebEngineTest, AServingSideThatStopsAnsweringIsEndedAndItsPagesLoadAgain)
{
    env.environment().webEngines = std::make_shared<RemoteWebEngineFactory>([this](std::string& error) { return launch(error); }, 0.2);
    webView = makeWebView();
    webView->load({ "https://h5.example/a", {} });
    ASSERT_TRUE(env.runUntil([&] { return !engines->made.empty() && served().isLoading(); }));
    served().finishLoad("首页");
    // A serving side that answers goes on being asked, and goes on.
    env.runLoop().runUntil([] { return false; }, 0.6);
    EXPECT_FALSE(navigation->heard("terminated"));

    // It stops: nothing it was sent is read any more.
    serverChannel->serve(nullptr);
    ASSERT_TRUE(env.runUntil([&] { return navigation->heard("terminated"); }));
    EXPECT_EQ(navigation->events.back(), "terminated https://h5.example/a");
    webView->load({ "https://h5.example/b", {} });
    EXPECT_EQ(launches, 3);
    ASSERT_TRUE(env.runUntil([&] { return !engines->made.empty() && served().isLoading(); }));
    EXPECT_EQ(served().url(), "https://h5.example/b");
}

TEST_F(RemoteWebEngineTest, AResponseIsDecidedByTheNavigationDelegateAndACancelledOneFailsTheLoad)
{
    webView->load({ "https://h5.example/a", {} });
    ASSERT_TRUE(env.runUntil([&] { return served().isLoading(); }));
    ASSERT_TRUE(served().receiveResponse(200));
    roundTrip();
    EXPECT_TRUE(served().isLoading());

    navigation->responseAnswer = NavigationResponsePolicy::cancel;
    ASSERT_TRUE(served().receiveResponse(403));
    ASSERT_TRUE(env.runUntil([&] { return navigation->heard("failProvisional"); }));
    EXPECT_EQ(navigation->events.back(), "failProvisional  " + std::to_string(WebError::interruptedByPolicyCode));
    ASSERT_EQ(navigation->responses.size(), 2u);
    EXPECT_EQ(navigation->responses[1].statusCode, 403);
    EXPECT_EQ(navigation->responses[1].url, "https://h5.example/a");
    EXPECT_TRUE(navigation->responses[1].isForMainFrame);
}

TEST_F(RemoteWebEngineTest, AServingSideWithoutAnEngineToGiveLeavesWebViewsRecording)
{
    // As the engine's process answers when its display cannot start: no agent.
    agent.clear();
    env.environment().webEngines = std::make_shared<RemoteWebEngineFactory>([this](std::string& error) { return launch(error); });
    auto first = makeWebView();
    auto second = makeWebView();
    EXPECT_TRUE(first->recordingEngine() && second->recordingEngine());
    EXPECT_FALSE(first->userAgent().empty());
    EXPECT_EQ(launches, 2) << "the first serving side was tried once, then no more";
    first.reset();
    second.reset();
}

} // namespace

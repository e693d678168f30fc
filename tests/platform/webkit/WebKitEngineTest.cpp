#include "../net/AnswerWhileTheLoopSleeps.h"
#include "../web/RecordingDelegates.h"
#include "tests/support/ServerGate.h"
#include "tests/support/SharedWebEngines.h"
#include "tests/support/WebEngineProcesses.h"

#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/core/FileIO.h"
#include "platform/core/MainQueue.h"
#include "platform/graphics/Bitmap.h"
#include "platform/net/CurlTransport.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "platform/web/RemoteWebEngineFactory.h"
#include "platform/web/WebEngineHostConnection.h"
#include "platform/webkit/GLibEventSource.h"

#include <cairo.h>
#include <glib.h>
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <filesystem>
#include <optional>
#include <thread>

#include <signal.h>
#include <string.h>
#include <unistd.h>

using namespace platform::web;
using namespace webtest;
using platform::testing::EnvironmentTest;
using platform::ui::View;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Writes down every message that reaches it.
class MessageLog : public ScriptMessageHandler {
public:
    std::vector<ScriptMessage> messages;
    void didReceiveScriptMessage(UserContentController&, const ScriptMessage& message) override { messages.push_back(message); }
};

struct ScriptAnswer {
    bool answered { false };
    nlohmann::json result;
    std::optional<WebError> error;

    WebView::JavaScriptCompletion completion()
    {
        return [this](const nlohmann::json& value, const std::optional<WebError>& failure) {
            answered = true;
            result = value;
            error = failure;
        };
    }
};

const platform::testing::TemporaryFolder& websiteDataFolder()
{
    return sharedWebEnginesFolder();
}

std::shared_ptr<RemoteWebEngineFactory> sharedEngines()
{
    return sharedWebEngines(PLATFORM_WEB_ENGINE_HOST_PATH);
}

// Whether a GL driver (Mesa's, its software renderer's LLVM) is mapped into the process.
bool glDriverIsLoadedIn(const std::string& process)
{
    const auto maps = platform::core::FileIO::read("/proc/" + process + "/maps");
    return !maps || maps->find("/dri/") != std::string::npos || maps->find("libLLVM") != std::string::npos
        || maps->find("libgallium") != std::string::npos;
}

// Web views on WebKitGTK, which runs in a process of its own as it does for the app (a private X
// server there when there is no display); each test in a fresh environment. The tests are few and
// each tries much.
class WebKitEngineTest : public EnvironmentTest {
protected:
    explicit WebKitEngineTest(std::shared_ptr<RemoteWebEngineFactory> engines = sharedEngines())
        : factory(std::move(engines))
    {
        env.environment().webEngines = factory;
        webView = makeWebView();
    }
    ~WebKitEngineTest() override
    {
        window.reset();
        webView.reset();
        env.environment().webEngines.reset();
    }

    // A web view of the phone's width in the window, whose messages under "pay" reach `messages`.
    std::shared_ptr<WebView> makeWebView()
    {
        WebViewConfiguration configuration;
        configuration.userContentController()->addScriptMessageHandler(messages, "pay");
        auto made = View::make<WebView>(platform::ui::Rect { 0, 0, 375, 600 }, configuration);
        made->setNavigationDelegate(navigation);
        made->setUIDelegate(ui);
        window->addSubview(made);
        return made;
    }

    // The colour of the web view's drawn pixel at a point, as the window shows it.
    std::uint32_t drawnPixel(int x, int y)
    {
        const auto bitmap = platform::ui::Renderer::render(*webView, 1);
        cairo_surface_flush(bitmap->surface());
        const auto* pixels = cairo_image_surface_get_data(bitmap->surface());
        const int stride = cairo_image_surface_get_stride(bitmap->surface());
        return *(reinterpret_cast<const std::uint32_t*>(pixels + y * stride) + x) & 0xffffffu;
    }

    // Loads `html` as a page of `base`, or the page at `url`, and waits until it has finished.
    void show(const std::string& html, const std::string& base = "http://127.0.0.1:9/")
    {
        waitForFinish([&] { return webView->loadHTMLString(html, base); });
    }
    void visit(const std::string& url)
    {
        waitForFinish([&] { return webView->load({ url, {} }); });
    }
    void waitForFinish(const std::function<std::shared_ptr<const NavigationDecision>()>& start)
    {
        const auto before = navigation->events.size();
        ASSERT_TRUE(start());
        ASSERT_TRUE(env.runUntil([&] {
            return std::any_of(navigation->events.begin() + static_cast<long>(before), navigation->events.end(),
                [](const std::string& event) { return event.starts_with("finish"); });
        }));
    }

    nlohmann::json evaluate(const std::string& script, std::optional<WebError>* error = nullptr)
    {
        ScriptAnswer answer;
        webView->evaluateJavaScript(script, answer.completion());
        EXPECT_TRUE(env.runUntil([&] { return answer.answered; })) << script;
        if (error)
            *error = answer.error;
        return answer.result;
    }

    // The engine's process of these web views, once started, and the web processes it runs now.
    pid_t engineProcess() const
    {
        const auto& connection = factory->connection();
        return connection ? connection->process() : -1;
    }
    std::vector<pid_t> webProcesses() const { return webProcessesOf(engineProcess()); }

    std::shared_ptr<RemoteWebEngineFactory> factory;
    std::shared_ptr<platform::ui::Window> window = platform::ui::Window::make();
    std::shared_ptr<RecordingNavigationDelegate> navigation = std::make_shared<RecordingNavigationDelegate>();
    std::shared_ptr<RecordingUIDelegate> ui = std::make_shared<RecordingUIDelegate>();
    std::shared_ptr<MessageLog> messages = std::make_shared<MessageLog>();
    std::shared_ptr<WebView> webView;
};

constexpr const char* shopPage = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>商城</title>
<style>body{margin:0;font-family:sans-serif} #banner{height:120px;background:#2089fe}</style></head>
<body><div id="banner"></div>
<button onclick="window.webkit.messageHandlers.pay.postMessage({order: 'A1', amount: 6})">立即充值</button>
<p>会员专享</p></body></html>)HTML";

TEST_F(WebKitEngineTest, APageIsShownAndItsScriptsReachOnlyTheNamesRegistered)
{
    ASSERT_FALSE(factory->platformUserAgent().empty()) << "the web engine's process did not start";
    show(shopPage);
    EXPECT_THAT(navigation->events, ElementsAre("decide other http://127.0.0.1:9/", "start http://127.0.0.1:9/",
                                        "finish http://127.0.0.1:9/"));
    // The title may come just after the load finishes, as it does on a phone.
    EXPECT_TRUE(env.runUntil([&] { return webView->title() == "商城"; }));

    // A tap found by text goes through the page like a finger's, and the button's message arrives.
    bool tapped = false;
    bool answered = false;
    webView->tapElementShowingText("立即充值", [&](bool found) {
        answered = true;
        tapped = found;
    });
    ASSERT_TRUE(env.runUntil([&] { return !messages->messages.empty(); }));
    EXPECT_TRUE(answered && tapped);
    EXPECT_EQ(messages->messages.at(0).name, "pay");
    EXPECT_EQ(messages->messages.at(0).pageURL, "http://127.0.0.1:9/") << "a message names the page it came from";
    EXPECT_EQ(messages->messages.at(0).body, (nlohmann::json { { "order", "A1" }, { "amount", 6 } }));

    // Every JSON kind arrives as it was posted; a name nobody registered is not there for the page.
    evaluate("window.webkit.messageHandlers.pay.postMessage('text'); window.webkit.messageHandlers.pay.postMessage([1, null])");
    ASSERT_TRUE(env.runUntil([&] { return messages->messages.size() == 3; }));
    EXPECT_EQ(messages->messages.at(1).body, "text");
    EXPECT_EQ(messages->messages.at(2).body, (nlohmann::json::array({ 1, nullptr })));
    EXPECT_EQ(evaluate("typeof window.webkit.messageHandlers.login"), "undefined");

    // Names come and go with the content controller.
    webView->configuration().userContentController()->addScriptMessageHandler(messages, "login");
    webView->configuration().userContentController()->removeScriptMessageHandler("pay");
    EXPECT_EQ(evaluate("typeof window.webkit.messageHandlers.pay"), "undefined");
    EXPECT_EQ(evaluate("typeof window.webkit.messageHandlers.login.postMessage"), "function");

    // The page's picture is drawn into the web view's frame: its blue banner shows.
    ASSERT_TRUE(env.runUntil([&] { return !webView->visibleText().empty() && webView->visibleText().find("会员专享") != std::string::npos; }))
        << webView->visibleText();
    EXPECT_EQ(drawnPixel(100, 60), 0x2089feu) << std::hex << drawnPixel(100, 60);
    // The page sees the phone's screen, not the engine's private display of a desktop's size.
    const auto& device = platform::core::Device::current().profile();
    EXPECT_EQ(evaluate("screen.width + 'x' + screen.height"),
        std::to_string(static_cast<int>(device.screenWidth)) + "x" + std::to_string(static_cast<int>(device.screenHeight)));

    // A page that draws itself anew shows its new picture.
    evaluate("document.getElementById('banner').style.background = '#34c77b'; 'changed'");
    EXPECT_TRUE(env.runUntil([&] { return drawnPixel(100, 60) == 0x34c77bu; })) << std::hex << drawnPixel(100, 60);
    evaluate("document.getElementById('banner').style.background = '#2089fe'; 'back'");
    ASSERT_TRUE(env.runUntil([&] { return drawnPixel(100, 60) == 0x2089feu; }));

    // Off screen the page keeps no picture; back on screen it is drawn again.
    webView->removeFromSuperview();
    EXPECT_NE(drawnPixel(100, 60), 0x2089feu);
    window->addSubview(webView);
    EXPECT_TRUE(env.runUntil([&] { return drawnPixel(100, 60) == 0x2089feu; }));

    // The page was painted by the web process and drawn here from its picture: no GL driver came into
    // this process or the engine's on the way.
    EXPECT_FALSE(glDriverIsLoadedIn("self"));
    EXPECT_FALSE(glDriverIsLoadedIn(std::to_string(engineProcess())));
}

TEST_F(WebKitEngineTest, ScriptsAnswerPanelsWaitAndTheAgentIsTheOneConfigured)
{
    webView->setCustomUserAgent("Custom/2.0 app/player");
    show("<title>t</title><p>x</p>");
    std::optional<WebError> error;
    EXPECT_EQ(evaluate("navigator.userAgent"), "Custom/2.0 app/player");
    EXPECT_EQ(evaluate("({ sum: 1 + 2, list: ['a'] })", &error), (nlohmann::json { { "sum", 3 }, { "list", { "a" } } }));
    EXPECT_FALSE(error);
    EXPECT_TRUE(evaluate("missing()", &error).is_null());
    ASSERT_TRUE(error);
    EXPECT_THAT(error->message, HasSubstr("missing"));

    // The page waits for each panel's answer, which the UI delegate gives when it likes.
    ui->answerAtOnce = false;
    ScriptAnswer panels;
    webView->evaluateJavaScript("alert('已保存'); [confirm('离开吗？'), prompt('昵称', '玩家')]", panels.completion());
    ASSERT_TRUE(env.runUntil([&] { return ui->pendingAlert != nullptr; }));
    EXPECT_THAT(ui->panels, ElementsAre("alert 已保存"));
    std::exchange(ui->pendingAlert, nullptr)();
    ASSERT_TRUE(env.runUntil([&] { return ui->pendingConfirm != nullptr; }));
    EXPECT_FALSE(panels.answered);
    std::exchange(ui->pendingConfirm, nullptr)(true);
    ASSERT_TRUE(env.runUntil([&] { return ui->pendingPrompt != nullptr; }));
    EXPECT_THAT(ui->panels, ElementsAre("alert 已保存", "confirm 离开吗？", "prompt 昵称 [玩家]"));
    std::exchange(ui->pendingPrompt, nullptr)(std::string("小明"));
    ASSERT_TRUE(env.runUntil([&] { return panels.answered; }));
    EXPECT_EQ(panels.result, (nlohmann::json { true, "小明" }));
}

TEST_F(WebKitEngineTest, NavigationsAreDecidedByTheDelegateAndOtherSchemesNeverOpen)
{
    platform::testing::LoopbackServer server;
    const std::string start = server.baseURL() + "/";
    server.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<a id='next' href='/next'>next</a> <a id='tel' href='tel:10086'>call</a>", "text/html");
    });
    server.server().Get("/next", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<title>next</title><p>next page</p>", "text/html");
    });
    visit(start);

    // A cancelled link loads nothing; an allowed phone link is asked about and still not opened.
    navigation->answer = NavigationActionPolicy::cancel;
    navigation->events.clear();
    evaluate("document.getElementById('next').click()");
    ASSERT_TRUE(env.runUntil([&] { return !navigation->events.empty(); }));
    navigation->answer = NavigationActionPolicy::allow;
    evaluate("document.getElementById('tel').click()");
    ASSERT_TRUE(env.runUntil([&] { return navigation->events.size() == 2; }));
    // Nothing more comes of either.
    env.runLoop().runUntil([] { return false; }, 0.3);
    EXPECT_THAT(navigation->events, ElementsAre("decide link " + server.baseURL() + "/next", "decide link tel:10086"));
    EXPECT_EQ(webView->url(), start);
    // A link leaves from the page that shows it; the app's own load leaves from nowhere.
    EXPECT_EQ(navigation->actions.front().source.pageURL, "");
    EXPECT_EQ(navigation->actions.back().source.pageURL, start);

    // An allowed link loads, and the history goes back through the delegate too.
    evaluate("document.getElementById('next').click()");
    ASSERT_TRUE(env.runUntil([&] { return webView->title() == "next" && !webView->isLoading(); }));
    EXPECT_TRUE(webView->canGoBack());
    auto back = webView->goBack();
    ASSERT_TRUE(back);
    ASSERT_TRUE(env.runUntil([&] { return webView->url() == start && !webView->isLoading(); }));
    EXPECT_TRUE(back->isAllowed());
    EXPECT_EQ(back->action.navigationType, NavigationType::backForward);
    EXPECT_EQ(webView->forwardList().size(), 1u);
}

// A page of one site with a frame of its own and a frame of another (an advert's, on another port):
// every message names the frame that posted it, whatever the other site's frame tries, and a
// navigation names the page and, when the page can tell, the frame that asked for it.
TEST_F(WebKitEngineTest, AFrameSpeaksOnlyForItsOwnOriginAndNavigationsNameWhoAsked)
{
    platform::testing::LoopbackServer site;
    platform::testing::LoopbackServer other;
    const std::string page = site.baseURL() + "/";
    site.server().Get("/", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content("<title>site</title><iframe src='/own'></iframe><iframe src='" + other.baseURL()
                + "/advert'></iframe><script>window.webkit.messageHandlers.pay.postMessage('main')</script>",
            "text/html");
    });
    site.server().Get("/own", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<script>window.webkit.messageHandlers.pay.postMessage('own frame')</script>", "text/html");
    });
    site.server().Get("/plain", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<title>plain</title><iframe src='/own'></iframe><a id='wx' href='weixin://dl/business'>wx</a>"
                             "<a id='call' target='_blank' href='tel:10086'>call</a>",
            "text/html");
    });
    // Every way a frame's script might speak for the page around it.
    other.server().Get("/advert", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"HTML(<body><script>
            var pay = function (body) { window.webkit.messageHandlers.pay.postMessage(body); };
            pay('advert');
            try { parent.webkit.messageHandlers.pay.postMessage('through parent'); } catch (e) {}
            try { top.webkit.messageHandlers.pay.postMessage('through top'); } catch (e) {}
            var blank = document.createElement('iframe');
            document.body.appendChild(blank);
            try { blank.contentWindow.webkit.messageHandlers.pay.postMessage('blank frame'); } catch (e) {}
            window.dispatchEvent(new CustomEvent('page-message-posted', { detail: JSON.stringify(['pay', '"forged"']) }));
            try { delete window.webkit; pay('after delete'); } catch (e) {}
            pay('last');
            location.href = 'weixin://dl/business';
        </script></body>)HTML",
            "text/html");
    });
    visit(page);
    const auto bodies = [&] {
        std::vector<std::string> heard;
        for (const auto& message : messages->messages)
            heard.push_back(message.body.is_string() ? message.body.get<std::string>() : message.body.dump());
        return heard;
    };
    const auto heard = [&](const std::string& body) {
        const auto all = bodies();
        return std::find(all.begin(), all.end(), body) != all.end();
    };
    const auto decided = [&](const std::string& url) -> const NavigationAction* {
        for (const auto& action : navigation->actions) {
            if (action.request.url == url)
                return &action;
        }
        return nullptr;
    };
    ASSERT_TRUE(env.runUntil([&] { return heard("main") && heard("own frame") && heard("last") && decided("weixin://dl/business"); }));
    env.runLoop().runUntil([] { return false; }, 0.3);
    for (const auto& message : messages->messages) {
        SCOPED_TRACE(message.body.dump());
        EXPECT_EQ(message.pageURL, page);
        const bool own = message.body == "main" || message.body == "own frame";
        EXPECT_EQ(message.frameOrigin, own ? site.baseURL() : other.baseURL());
    }
    EXPECT_TRUE(heard("advert") && heard("forged"));
    // The other site's frame asked to leave; the page holds it, so it cannot tell which frame did.
    EXPECT_EQ(decided("weixin://dl/business")->source, (NavigationSource { page, "" }));

    // A page whose frames are all its own names its origin for whichever asked, a new window too.
    visit(site.baseURL() + "/plain");
    navigation->actions.clear();
    evaluate("document.getElementById('wx').click(); document.getElementById('call').click(); 'clicked'");
    ASSERT_TRUE(env.runUntil([&] { return decided("weixin://dl/business") && decided("tel:10086"); }));
    EXPECT_EQ(decided("weixin://dl/business")->source, (NavigationSource { site.baseURL() + "/plain", site.baseURL() }));
    EXPECT_FALSE(decided("tel:10086")->hasTargetFrame);
    EXPECT_EQ(decided("tel:10086")->source, (NavigationSource { site.baseURL() + "/plain", site.baseURL() }));

    // A load made on a page's behalf is asked about as that page's, across the engine's process.
    const NavigationSource onBehalf { other.baseURL() + "/advert", other.baseURL() };
    navigation->actions.clear();
    ASSERT_TRUE(webView->load({ "weixin://dl/other", {} }, onBehalf));
    ASSERT_TRUE(env.runUntil([&] { return decided("weixin://dl/other") != nullptr; }));
    EXPECT_EQ(decided("weixin://dl/other")->source, onBehalf);
}

TEST_F(WebKitEngineTest, AWebViewDestroyedMidLoadCallsNothingBack)
{
    platform::testing::LoopbackServer server;
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock waiting(lock);
        released.wait_for(waiting, std::chrono::seconds(10), [&] { return release; });
        response.set_content("<p>late</p>", "text/html");
    });
    ASSERT_TRUE(webView->load({ server.baseURL() + "/slow", {} }));
    ASSERT_TRUE(env.runUntil([&] { return navigation->events.size() == 2; }));
    ScriptAnswer script;
    webView->evaluateJavaScript("1 + 1", script.completion());
    webView->removeFromSuperview();
    webView.reset();
    {
        std::lock_guard releasing(lock);
        release = true;
    }
    released.notify_all();
    env.runLoop().runUntil([] { return false; }, 1);
    EXPECT_THAT(navigation->events, ElementsAre("decide other " + server.baseURL() + "/slow", "start " + server.baseURL() + "/slow"));
    EXPECT_FALSE(script.answered);
}

TEST_F(WebKitEngineTest, APanelAnsweredAtOnceOrNeverEndsAndThePageGoesOn)
{
    show("<title>t</title><p>x</p>");
    // A host that cannot show its panel answers inside the engine's question.
    EXPECT_EQ(evaluate("alert('a'); [confirm('c'), prompt('p', 'd')]"), (nlohmann::json { true, "typed" }));
    EXPECT_THAT(ui->panels, ElementsAre("alert a", "confirm c", "prompt p [d]"));

    // A panel whose answer is let go of unanswered is dismissed: confirm no, prompt nothing.
    ui->answerAtOnce = false;
    ScriptAnswer dropped;
    webView->evaluateJavaScript("[confirm('c2'), prompt('p2', 'd2')]", dropped.completion());
    ASSERT_TRUE(env.runUntil([&] { return ui->pendingConfirm != nullptr; }));
    ui->pendingConfirm = nullptr;
    ASSERT_TRUE(env.runUntil([&] { return ui->pendingPrompt != nullptr; }));
    ui->pendingPrompt = nullptr;
    ASSERT_TRUE(env.runUntil([&] { return dropped.answered; }));
    EXPECT_EQ(dropped.result, (nlohmann::json { false, nullptr }));

    // A page that goes with its panel up leaves nothing waiting in the web process the pages share:
    // the next page loads and runs, and the old panel's late answer does nothing.
    webView->evaluateJavaScript("alert('left open')", {});
    ASSERT_TRUE(env.runUntil([&] { return ui->pendingAlert != nullptr; }));
    webView->removeFromSuperview();
    webView.reset();
    std::exchange(ui->pendingAlert, nullptr)();
    webView = makeWebView();
    show("<title>next</title><p>y</p>");
    EXPECT_EQ(evaluate("1 + 1"), 2);
}

TEST_F(WebKitEngineTest, EveryPageRunsInTheOneWebProcess)
{
    platform::testing::LoopbackServer first;
    platform::testing::LoopbackServer second;
    for (auto* server : { &first, &second }) {
        server->server().Get("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>site</title><p>page</p>", "text/html");
        });
    }
    visit(first.baseURL() + "/");
    auto other = makeWebView();
    webView->load({ first.baseURL() + "/", {} });
    // Another site, as the cloud game's or an advert's page is.
    std::string secondSite = second.baseURL();
    secondSite.replace(secondSite.find("127.0.0.1"), 9, "localhost");
    other->load({ secondSite + "/", {} });
    ASSERT_TRUE(env.runUntil([&] { return other->title() == "site" && webView->title() == "site"; }));
    EXPECT_EQ(webProcesses().size(), 1u);
}

TEST_F(WebKitEngineTest, PageAddressesNeverReachTheDiskAndALogOutForgetsWhatPagesLeft)
{
    platform::testing::LoopbackServer server;
    const std::string token = "tok3n5ecret42";
    // The operator's hand-off: an address with the login redirects to a page whose address has it too.
    server.server().Get("/handoff/" + token, [&](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/page/app_token/" + token + ".html");
    });
    server.server().Get("/page/app_token/" + token + ".html", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "max-age=3600");
        response.set_header("Set-Cookie", "session=c00kieva1ue; Max-Age=3600; Path=/");
        response.set_content("<title>logged in</title><p>page</p>", "text/html");
    });
    visit(server.baseURL() + "/handoff/" + token);
    ASSERT_TRUE(env.runUntil([&] { return webView->title() == "logged in"; }));
    EXPECT_EQ(evaluate("document.cookie"), "session=c00kieva1ue");

    // Once the engine has put the page's cookie on disk, no file it wrote names the address.
    const auto fileHolding = [&](const std::string& text) {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(websiteDataFolder().path(), error)) {
            if (!entry.is_regular_file())
                continue;
            const auto bytes = platform::core::FileIO::read(entry.path());
            if (bytes && bytes->find(text) != std::string::npos)
                return entry.path().string();
        }
        return std::string();
    };
    ASSERT_TRUE(env.runUntil([&] { return !fileHolding("c00kieva1ue").empty(); }));
    EXPECT_EQ(fileHolding(token), "");

    // A log-out: the page's cookie is gone for the next page.
    factory->removeAllWebsiteData();
    ASSERT_TRUE(env.runUntil([&] { return evaluate("document.cookie") == ""; }));
}

TEST_F(WebKitEngineTest, PagesAskWithAValidAgentAndAnInvalidOneIsRefused)
{
    platform::testing::LoopbackServer server;
    std::mutex lock;
    std::vector<std::string> agents;
    server.server().Get("/", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard guard(lock);
        agents.push_back(request.get_header_value("User-Agent"));
        response.set_content("<title>agent</title>", "text/html");
    });
    const std::string platformAgent = evaluate("navigator.userAgent");
    EXPECT_THAT(platformAgent, HasSubstr("Mobile/"));

    // The app's mark as a product of its own reaches the page's requests.
    webView->setCustomUserAgent(platformAgent + " app/ruravo");
    visit(server.baseURL() + "/");
    {
        std::lock_guard guard(lock);
        ASSERT_FALSE(agents.empty());
        EXPECT_EQ(agents.back(), platformAgent + " app/ruravo");
    }
    // Joined by a "/", the last product's version would hold a "/": the engine keeps its agent.
    webView->setCustomUserAgent(platformAgent + "/app/ruravo");
    EXPECT_EQ(evaluate("navigator.userAgent"), platformAgent + " app/ruravo");
}

TEST_F(WebKitEngineTest, AResponseIsPutToTheDelegateWithItsStatusAndACancelledOneShowsNothing)
{
    platform::testing::LoopbackServer server;
    server.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<title>home</title><p>home</p>", "text/html");
    });
    server.server().Get("/expired", [](const httplib::Request&, httplib::Response& response) {
        response.status = 403;
        response.set_content("<title>登录已过期</title><p>请重新登录</p>", "text/html; charset=utf-8");
    });
    visit(server.baseURL() + "/");
    ASSERT_FALSE(navigation->responses.empty());
    EXPECT_EQ(navigation->responses.back().statusCode, 200);
    EXPECT_TRUE(navigation->responses.back().isForMainFrame);

    // An error page is a page like any other for an engine: it shows unless the delegate says no.
    visit(server.baseURL() + "/expired");
    EXPECT_EQ(navigation->responses.back().statusCode, 403);
    EXPECT_EQ(navigation->responses.back().url, server.baseURL() + "/expired");
    ASSERT_TRUE(env.runUntil([&] { return webView->title() == "登录已过期"; }));

    webView->goBack();
    ASSERT_TRUE(env.runUntil([&] { return webView->title() == "home" && !webView->isLoading(); }));
    navigation->responseAnswer = NavigationResponsePolicy::cancel;
    navigation->events.clear();
    ASSERT_TRUE(webView->load({ server.baseURL() + "/expired", {} }));
    ASSERT_TRUE(env.runUntil([&] { return navigation->heard("fail"); }));
    EXPECT_EQ(navigation->events.back(), "failProvisional " + server.baseURL() + "/ " + std::to_string(WebError::interruptedByPolicyCode));
    EXPECT_EQ(webView->title(), "home") << "the page shown before stays";
}

// Web views whose engine runs in a process of its own, which takes a page that leaves a question
// unanswered for a few seconds for stopped: the tests end and stop processes.
class WebKitEngineFailureTest : public WebKitEngineTest {
protected:
    static constexpr double unresponsiveSeconds = 4;
    // Time enough for a stopped process to be found and for a new one to start, on a busy machine.
    static constexpr double recoverySeconds = 60;

    WebKitEngineFailureTest()
        : WebKitEngineTest(std::make_shared<RemoteWebEngineFactory>(
              [](std::string& error) {
                  return WebEngineHostConnection::launch(PLATFORM_WEB_ENGINE_HOST_PATH,
                      RemoteWebEngineFactory::hostArguments(dataFolder.path() / "data", dataFolder.path() / "cache", unresponsiveSeconds), error);
              },
              unresponsiveSeconds))
    {
        server.server().Get("/game", [this](const httplib::Request&, httplib::Response& response) {
            // The first game loops forever once it has loaded; the next does not.
            const bool loops = gamesServed++ == 0 && loopingGame;
            response.set_content(loops ? "<title>game</title><p>game</p><script>setTimeout(function () { for (;;) { } }, 50)</script>"
                                       : "<title>game</title><p>game</p>",
                "text/html");
        });
        server.server().Get("/shop", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>shop</title><p>shop</p>", "text/html");
        });
    }
    ~WebKitEngineFailureTest() override
    {
        window.reset();
        webView.reset();
        env.environment().webEngines.reset();
        factory.reset();
    }

    // Loads `path` in `view` and waits until it shows its title and the view has heard the load end
    // (the engine says it no longer loads a moment before): a page whose process ends before that is
    // loaded again on its own rather than told to have ended.
    void showIn(WebView& view, const std::string& path, const std::string& title)
    {
        ASSERT_TRUE(view.load({ server.baseURL() + path, {} })) << path;
        ASSERT_TRUE(env.runUntil([&] { return view.title() == title && !view.isLoading() && !view.isNavigationUnderway(); }, recoverySeconds))
            << path;
    }
    void waitUntilEnded(const std::string& url)
    {
        ASSERT_TRUE(env.runUntil([&] { return navigation->heard("terminated " + url); }, recoverySeconds)) << url;
    }

    static inline platform::testing::TemporaryFolder dataFolder { "gamebox-webkit-failure-test" };
    platform::testing::LoopbackServer server;
    std::atomic<int> gamesServed { 0 };
    bool loopingGame { false };
};

TEST_F(WebKitEngineFailureTest, APageThatLoopsForeverIsEndedAndEveryPageLoadsAgain)
{
    loopingGame = true;
    showIn(*webView, "/game", "game");
    const auto looping = webProcesses();
    ASSERT_EQ(looping.size(), 1u);

    // Every page shares the process that now runs the loop: another web view's page waits for it,
    // until the process is found stopped and ended. The looping page, which had come, is gone; the
    // other, still on its way, loads again by itself, in a new process.
    auto other = makeWebView();
    ASSERT_TRUE(other->load({ server.baseURL() + "/shop", {} }));
    waitUntilEnded(server.baseURL() + "/game");
    EXPECT_TRUE(webView->hasEndedPage());
    ASSERT_TRUE(env.runUntil([&] { return other->title() == "shop" && !other->isLoading(); }, recoverySeconds));
    EXPECT_FALSE(other->hasEndedPage());

    // The next load of the page that went starts in the new process too.
    ASSERT_TRUE(webView->reload());
    ASSERT_TRUE(env.runUntil([&] { return webView->title() == "game" && !webView->isLoading(); }, recoverySeconds));
    const auto after = webProcesses();
    EXPECT_EQ(after.size(), 1u) << "the pages after it share the new process";
    EXPECT_THAT(after, ::testing::Not(::testing::ElementsAreArray(looping)));
    EXPECT_EQ(evaluate("1 + 1"), 2);
}

TEST_F(WebKitEngineFailureTest, AWebOrEngineProcessKilledOrStoppedEndsItsPagesAndTheNextLoadStartsAnother)
{
    struct Victim {
        const char* name;
        std::function<pid_t()> process;
        // Whether the engine's process goes on.
        bool engineStays;
    };
    const Victim victims[] = {
        { "the web process", [&] {
             const auto processes = webProcesses();
             return processes.size() == 1 ? processes.front() : -1;
         },
            true },
        { "the engine's process", [&] { return engineProcess(); }, false },
    };
    for (const auto& [name, victim, engineStays] : victims) {
        for (const int signal : { SIGKILL, SIGSTOP }) {
            SCOPED_TRACE(std::string(name) + " " + strsignal(signal));
            navigation->events.clear();
            showIn(*webView, "/shop", "shop");
            const pid_t process = victim();
            ASSERT_GT(process, 0);
            const auto engine = engineProcess();
            ::kill(process, signal);
            waitUntilEnded(server.baseURL() + "/shop");
            EXPECT_FALSE(webView->isLoading());
            showIn(*webView, "/game", "game");
            EXPECT_EQ(engineProcess() == engine, engineStays);
            EXPECT_THAT(webProcesses(), ::testing::Not(::testing::Contains(process)));
        }
    }
}

TEST_F(WebKitEngineFailureTest, APanelLeftOpenLongerThanAPageMayTakeEndsNothing)
{
    showIn(*webView, "/shop", "shop");
    ui->answerAtOnce = false;
    ScriptAnswer answer;
    webView->evaluateJavaScript("alert('已保存'); 'closed'", answer.completion());
    ASSERT_TRUE(env.runUntil([&] { return ui->pendingAlert != nullptr; }));
    // The page's process waits for the person: it has not stopped.
    env.runLoop().runUntil([] { return false; }, unresponsiveSeconds * 1.5);
    EXPECT_FALSE(navigation->heard("terminated"));
    std::exchange(ui->pendingAlert, nullptr)();
    ASSERT_TRUE(env.runUntil([&] { return answer.answered; }));
    EXPECT_EQ(answer.result, "closed");
    EXPECT_FALSE(webView->hasEndedPage());
}

// The main run loop serves GLib's main context: its events run on the main thread in the loop's
// turns, and work posted from another thread ends a wait in GLib's poll at once.
TEST(GLibEventSourceTest, TheRunLoopServesGLibsMainContext)
{
    platform::testing::TestEnvironment env;
    env.runLoop().setEventSource(std::make_shared<platform::webkit::GLibEventSource>());
    bool fired = false;
    g_timeout_add(10, [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
    }, &fired);
    EXPECT_TRUE(env.runUntil([&] { return fired; }, 5));

    std::atomic<bool> ran { false };
    const auto started = std::chrono::steady_clock::now();
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        platform::core::MainQueue::post([&] { ran = true; });
    });
    // Longer than the loop's own slices: only the post's wake-up ends the wait early. Other GLib
    // sources (a web engine that other tests left running) may end a wait sooner, so wait again
    // until the post has run.
    while (!ran && std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) {
        env.runLoop().waitForWork(5);
        env.pump();
    }
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    env.runLoop().setEventSource(nullptr);
}

// While GLib's context serves the loop, the loop sleeps in GLib's poll, and an exchange's socket ends
// that sleep as it ends the loop's own: the answer arrives with nothing else to wake the loop.
TEST(GLibEventSourceTest, AnExchangeCompletesWhileTheLoopSleepsInGLibsPoll)
{
    platform::testing::TestEnvironment env;
    platform::testing::LoopbackServer server;
    server.server().Get("/ping", [](const httplib::Request&, httplib::Response& response) { response.set_content("pong", "text/plain"); });
    env.runLoop().setEventSource(std::make_shared<platform::webkit::GLibEventSource>());
    auto transport = std::make_unique<platform::net::CurlTransport>(env.environment().runLoop);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto answer = answerWhileTheLoopSleeps(*transport, env.runLoop(), platform::net::HttpRequest::get(server.baseURL() + "/ping"));
        ASSERT_TRUE(answer.response);
        EXPECT_EQ(answer.response->body, "pong");
        EXPECT_LT(answer.took, std::chrono::seconds(10));
    }
    EXPECT_EQ(server.connectionCount(), 1u);
    transport.reset();
    env.runLoop().setEventSource(nullptr);
}

} // namespace

// Whether a page painted something is told by its pictures: a page of its background alone has not,
// a page with a line of text on it has, from the picture that shows the line; the next page starts
// again with nothing painted.
TEST_F(WebKitEngineTest, APageOfItsBackgroundAloneHasPaintedNothingAndOneWithTextHas)
{
    const std::string background = "<style>html, body { margin: 0; height: 100%; background: #10162b; }</style>";
    show(background);
    ASSERT_TRUE(env.runUntil([&] { return !webView->isPicturePending() && !webView->isAwaitingPicture(); }));
    EXPECT_FALSE(webView->hasPaintedContent());

    evaluate("document.body.innerHTML = '<p style=\"color: #fff\">开始游戏</p>'; 'written'");
    EXPECT_TRUE(env.runUntil([&] { return webView->hasPaintedContent(); }));

    show(background + "<body></body>", "http://127.0.0.1:9/next");
    ASSERT_TRUE(env.runUntil([&] { return !webView->isPicturePending() && !webView->isAwaitingPicture(); }));
    EXPECT_FALSE(webView->hasPaintedContent());
}

// A server's redirect is judged as the navigation it redirects: asked for by the page and frame that
// asked for that one, as they were when they asked. The page's own link that its server sends on
// to WeChat names the page, however the page itself came (the app's load of its address before
// included); the app's own load of that address names nobody; a frame of another site inside the page
// leaves the page unable to tell who asked, and stays so when it has turned into a frame of the page's
// own site by the time the redirect comes.
TEST_F(WebKitEngineTest, ARedirectIsAskedForByWhoeverAskedForTheNavigationItRedirectsAsTheyWereThen)
{
    platform::testing::LoopbackServer site;
    platform::testing::LoopbackServer other;
    ServerGate slowPay;
    const std::string home = site.baseURL() + "/";
    site.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<title>home</title><a id='pay' href='/pay'>pay</a>", "text/html");
    });
    site.server().Get("/pay", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("weixin://pay"); });
    site.server().Get("/slowpay", [&](const httplib::Request&, httplib::Response& response) {
        slowPay.pass();
        response.set_redirect("weixin://slow");
    });
    site.server().Get("/own", [](const httplib::Request&, httplib::Response& response) { response.set_content("<p>own</p>", "text/html"); });
    site.server().Get("/framed", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content("<title>framed</title><iframe id='advert' src='" + other.baseURL() + "/advert' onload='this.dataset.loads = (+this.dataset.loads || 0) + 1'></iframe>",
            "text/html");
    });
    // The other site's frame does what its page asks of it: pays on its own site, sends the page to the
    // site's slow payment, or turns into a frame of the page's own site.
    other.server().Get("/advert", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content("<script>addEventListener('message', function (event) {"
                             " if (event.data === 'pay') location.href = '/pay';"
                             " if (event.data === 'top') top.location.href = " + nlohmann::json(site.baseURL() + "/slowpay").dump() + ";"
                             " if (event.data === 'move') location.href = " + nlohmann::json(site.baseURL() + "/own").dump() + "; });</script>",
            "text/html");
    });
    other.server().Get("/pay", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("weixin://other"); });
    const auto decided = [&](const std::string& url) -> std::optional<NavigationSource> {
        for (const auto& action : navigation->actions) {
            if (action.request.url == url)
                return action.source;
        }
        return std::nullopt;
    };

    // The page's own link, on a page the app loaded.
    visit(home);
    navigation->actions.clear();
    evaluate("document.getElementById('pay').click(); 'paying'");
    ASSERT_TRUE(env.runUntil([&] { return decided("weixin://pay").has_value(); }));
    EXPECT_EQ(decided("weixin://pay"), (NavigationSource { home, site.baseURL() }));

    // The app's own load of the same address, after the page's: nobody asked for its redirect.
    navigation->actions.clear();
    ASSERT_TRUE(webView->load({ site.baseURL() + "/pay", {} }));
    ASSERT_TRUE(env.runUntil([&] { return decided("weixin://pay").has_value(); }));
    EXPECT_EQ(decided("weixin://pay"), NavigationSource {});

    // A frame of another site pays on its own site: the page cannot tell who asked.
    const std::string framed = site.baseURL() + "/framed";
    visit(framed);
    ASSERT_TRUE(env.runUntil([&] { return evaluate("document.getElementById('advert').dataset.loads") == "1"; }));
    navigation->actions.clear();
    evaluate("frames[0].postMessage('pay', '*'); 'asked'");
    ASSERT_TRUE(env.runUntil([&] { return decided("weixin://other").has_value(); }));
    EXPECT_EQ(decided("weixin://other"), (NavigationSource { framed, "" }));

    // It sends the page to the site's slow payment, then turns into a frame of the site before the
    // payment's redirect comes: the redirect is still asked for by a page that could not tell.
    navigation->actions.clear();
    evaluate("frames[0].postMessage('top', '*'); 'asked'");
    ASSERT_TRUE(env.runUntil([&] { return slowPay.arrived() == 1; }));
    EXPECT_EQ(decided(site.baseURL() + "/slowpay"), (NavigationSource { framed, "" }));
    evaluate("frames[0].postMessage('move', '*'); 'asked'");
    ASSERT_TRUE(env.runUntil([&] { return evaluate("(function () { try { return frames[0].location.href; } catch (e) { return ''; } })()") == site.baseURL() + "/own"; }));
    EXPECT_EQ(evaluate("self.origin === frames[0].origin"), true) << "every frame of the page is of its site now";
    slowPay.open();
    ASSERT_TRUE(env.runUntil([&] { return decided("weixin://slow").has_value(); }));
    EXPECT_EQ(decided("weixin://slow"), (NavigationSource { framed, "" }));
}

// A page that stops its own navigation before anything of it came (window.stop()) has ended that
// load, and shows what it showed; a navigation that a newer one replaced has not: the newer one
// goes on.
TEST_F(WebKitEngineTest, APageThatStopsItsNavigationEndsItsLoadAndOneReplacedGoesOn)
{
    platform::testing::LoopbackServer server;
    ServerGate slow;
    server.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<title>game</title><p>game</p>", "text/html");
    });
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
        slow.pass();
        response.set_content("<title>slow</title>", "text/html");
    });
    ServerGate next;
    server.server().Get("/next", [&](const httplib::Request&, httplib::Response& response) {
        next.pass();
        response.set_content("<title>next</title><p>next</p>", "text/html");
    });
    visit(server.baseURL() + "/");
    ASSERT_FALSE(webView->isNavigationUnderway());

    evaluate("location.href = '/slow'; 'going'");
    ASSERT_TRUE(env.runUntil([&] { return slow.arrived() == 1 && webView->isNavigationUnderway(); }));
    evaluate("window.stop(); 'stopped'");
    ASSERT_TRUE(env.runUntil([&] { return !webView->isNavigationUnderway(); }));
    EXPECT_EQ(webView->title(), "game");
    EXPECT_FALSE(webView->isLoading());

    navigation->events.clear();
    evaluate("location.href = '/slow'; 'going'");
    ASSERT_TRUE(env.runUntil([&] { return slow.arrived() == 2; }));
    evaluate("location.href = '/next'; 'replaced'");
    ASSERT_TRUE(env.runUntil([&] { return next.arrived() == 1 && navigation->heard("failProvisional"); }));
    EXPECT_TRUE(webView->isNavigationUnderway()) << "the newer one is on its way";
    next.open();
    ASSERT_TRUE(env.runUntil([&] { return webView->title() == "next" && !webView->isNavigationUnderway(); }));
    slow.open();
}

// While a load the app asked for is on its way, the view's address is already the new one, but the
// page on screen is still the old one: what it posts, and the links it follows, name it.
TEST_F(WebKitEngineTest, WhileTheAppsLoadIsOnItsWayThePageOnScreenSpeaksForItself)
{
    platform::testing::LoopbackServer server;
    ServerGate next;
    const std::string shown = server.baseURL() + "/";
    server.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<title>shown</title><p>shown</p>", "text/html");
    });
    server.server().Get("/next", [&](const httplib::Request&, httplib::Response& response) {
        next.pass();
        response.set_content("<title>next</title>", "text/html");
    });
    visit(shown);
    ASSERT_TRUE(webView->load({ server.baseURL() + "/next", {} }));
    ASSERT_TRUE(env.runUntil([&] { return next.arrived() == 1; }));
    EXPECT_EQ(webView->url(), server.baseURL() + "/next");

    navigation->actions.clear();
    evaluate("window.webkit.messageHandlers.pay.postMessage('still here'); location.href = 'weixin://dl/business'; 'asked'");
    ASSERT_TRUE(env.runUntil([&] { return !messages->messages.empty() && !navigation->actions.empty(); }));
    EXPECT_EQ(messages->messages.back().pageURL, shown);
    EXPECT_EQ(navigation->actions.back().source, (NavigationSource { shown, server.baseURL() }));
    next.open();
}

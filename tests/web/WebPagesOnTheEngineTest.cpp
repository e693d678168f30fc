#include "app/AppDelegate.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/net/CurlTransport.h"
#include "platform/testing/EnginePageStandIn.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/web/RemoteWebEngineFactory.h"
#include "platform/web/WebEngineHostConnection.h"
#include "platform/web/WebView.h"
#include "server/DemoServer.h"
#include "tests/support/AppTest.h"
#include "tests/support/WebEngineProcesses.h"
#include "web/JOVPlayGameWkWebViewVC.h"
#include "web/JOVTabTransViewController.h"
#include "web/WebPageFailureView.h"

#include <atomic>
#include <functional>

#include <signal.h>

using namespace platform::ui;
using platform::core::Application;
using platform::core::Device;
using platform::web::RemoteWebEngineFactory;
using platform::web::WebEngineHostConnection;

namespace {

// The web hosts as a person meets them: the demo server's pages over real HTTP, shown by WebKit in
// the engine's own process, which takes a page that leaves a question unanswered for a few seconds
// for stopped. The server can be told to answer the hand-off with an error page, to serve a game
// that loops forever, or one whose page breaks off half way; a later page of the game, "next",
// always breaks off half way.
class WebPagesOnTheEngineTest : public AppTest {
protected:
    static constexpr double unresponsiveSeconds = 4;
    // Time enough for a stopped process to be found and for a new one to start, on a busy machine.
    static constexpr double recoverySeconds = 60;
    static constexpr char gameId[] = "1002";
    static constexpr char gameName[] = "萌宠消消乐";

    enum class Fault { none, handOffAnswers400, handOffAnswers403, gameLoops, gameBreaksOff };
    static constexpr char brokenOffPage[] = "/mobile/game/next";

    WebPagesOnTheEngineTest()
    {
        env.environment().transport = std::make_shared<platform::net::CurlTransport>(env.environment().runLoop);
        env.setBundleSettings({ { "VAROBASEURL", loopback.baseURL() } });
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", demoServer.issueToken("42") }, { "user_id", "42" } });
        engines = std::make_shared<RemoteWebEngineFactory>(
            [this](std::string& error) {
                return WebEngineHostConnection::launch(PLATFORM_WEB_ENGINE_HOST_PATH,
                    RemoteWebEngineFactory::hostArguments(websiteData.path() / "data", websiteData.path() / "cache", unresponsiveSeconds),
                    error);
            },
            unresponsiveSeconds);
        env.environment().webEngines = engines;
        // The app's delegate decides which orientations the window may take.
        app = std::make_shared<AppDelegate>();
        Application::current().setDelegate(app);
        env.pump();
    }

    ~WebPagesOnTheEngineTest() override
    {
        ui.boot(std::make_shared<ViewController>());
        env.pump();
        env.environment().webEngines.reset();
        engines.reset();
        // The client hangs up first, so that the server need not wait out the idle connection it keeps.
        env.environment().transport.reset();
    }

    httplib::Server::HandlerResponse answerWithFault(const httplib::Request& request, httplib::Response& response) const
    {
        const Fault now = fault.load();
        if ((now == Fault::handOffAnswers400 || now == Fault::handOffAnswers403) && request.path.starts_with("/mobile/user/check_auth_code/")) {
            const bool expired = now == Fault::handOffAnswers403;
            response.status = expired ? 403 : 400;
            response.set_content(expired ? "<title>登录已过期</title><p>请回到 App 重新登录。</p>" : "<title>地址有误</title><p>请回到 App 重新打开这个页面。</p>",
                "text/html; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (now == Fault::gameLoops && request.path.starts_with("/mobile/game/open_game/")) {
            response.set_content("<title>game</title><p>game</p><script>setTimeout(function () { for (;;) { } }, 50)</script>", "text/html");
            return httplib::Server::HandlerResponse::Handled;
        }
        if ((now == Fault::gameBreaksOff && request.path.starts_with("/mobile/game/open_game/")) || request.path == brokenOffPage) {
            breakOffHalfWay(response);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    }

    // The first half of a game's page comes, then the connection drops, as a network that breaks off
    // drops it: the game's controls, in the second half, never come.
    static void breakOffHalfWay(httplib::Response& response)
    {
        const std::string firstHalf = "<title>half</title><p>the first half of the game</p>" + std::string(8000, ' ');
        const std::string page = firstHalf + "<button>退出游戏</button>";
        response.set_content_provider(page.size(), "text/html; charset=utf-8",
            [page, sent = firstHalf.size()](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset > 0)
                    return false;
                sink.write(page.data(), sent);
                return true;
            });
    }

    pid_t engineProcess() const
    {
        const auto& connection = engines->connection();
        return connection && connection->isOpen() ? connection->process() : -1;
    }

    // Waits until `web` shows the page titled `title`, loaded.
    ::testing::AssertionResult shows(const platform::web::WebView& web, const std::string& title)
    {
        if (env.runLoop().runUntil([&] { return web.title() == title && !web.isLoading() && !web.isHidden(); }, recoverySeconds))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the page shows \"" << web.title() << "\" at " << web.url();
    }

    static inline platform::testing::TemporaryFolder websiteData { "gamebox-web-pages-on-the-engine" };
    demo::DemoServer demoServer { std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" };
    // Before the server, whose threads read it.
    std::atomic<Fault> fault { Fault::none };
    platform::testing::LoopbackServer loopback { [this](httplib::Server& http) {
        http.set_pre_routing_handler(
            [this](const httplib::Request& request, httplib::Response& response) { return answerWithFault(request, response); });
        demoServer.attach(http);
    } };
    std::shared_ptr<RemoteWebEngineFactory> engines;
    std::shared_ptr<AppDelegate> app;
    platform::testing::UiDriver ui { env };
};

} // namespace

TEST_F(WebPagesOnTheEngineTest, TheTradeTabLoadsAgainAfterItsWebProcessOrTheEngineProcessIsKilled)
{
    auto trade = std::make_shared<JOVTabTransViewController>();
    trade->setWebUrl(JOVTabTransViewController::sitePath);
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({ std::make_shared<NavigationController>(std::make_shared<ViewController>()),
        std::make_shared<NavigationController>(trade) });
    ui.boot(tabs);
    tabs->userSelected(1);
    ui.pump();
    ASSERT_TRUE(shows(*trade->wkWebview(), "交易市场"));

    const std::pair<const char*, std::function<pid_t()>> victims[] = {
        { "the web process", [&] {
             const auto processes = webProcessesOf(engineProcess());
             return processes.empty() ? -1 : processes.front();
         } },
        { "the engine's process", [&] { return engineProcess(); } },
    };
    for (const auto& [name, victim] : victims) {
        SCOPED_TRACE(name);
        const pid_t process = victim();
        ASSERT_GT(process, 0);
        ::kill(process, SIGKILL);
        ASSERT_TRUE(env.runUntil([&] { return trade->failureView() != nullptr; }, recoverySeconds));
        EXPECT_NE(ui.findText(WebPageFailureView::failureText), nullptr);
        ASSERT_TRUE(ui.tapText(WebPageFailureView::failureText));
        ASSERT_TRUE(shows(*trade->wkWebview(), "交易市场"));
        EXPECT_EQ(trade->failureView(), nullptr);
    }
}

// The random exerciser's pages over the real engine: it waits for a load as a person does, takes the
// page for shown once it has come, and not once its process died.
TEST_F(WebPagesOnTheEngineTest, TheExercisersEnginePagesShowOnceLoadedAndNoLongerOnceTheirProcessDied)
{
    const auto killWebProcesses = [&] {
        for (const pid_t process : webProcessesOf(engineProcess()))
            ::kill(process, SIGKILL);
    };
    platform::testing::EnginePageStandIn pages(env.runLoop(), killWebProcesses);
    auto trade = std::make_shared<JOVTabTransViewController>();
    trade->setWebUrl(JOVTabTransViewController::sitePath);
    ui.boot(std::make_shared<NavigationController>(trade));
    auto& page = *trade->wkWebview();
    // The page loads once the page code is here.
    ASSERT_TRUE(env.runUntil([&] { return page.isLoading(); }, recoverySeconds));
    EXPECT_FALSE(pages.showsPage(page));
    EXPECT_EQ(pages.endLoad(page, 0), "the page's load ended");
    ASSERT_TRUE(shows(page, "交易市场"));
    EXPECT_TRUE(pages.showsPage(page));
    EXPECT_EQ(pages.endLoad(page, 0), std::nullopt) << "nothing loads";

    killWebProcesses();
    ASSERT_TRUE(env.runUntil([&] { return trade->failureView() != nullptr; }, recoverySeconds));
    EXPECT_FALSE(pages.showsPage(page));
}

TEST_F(WebPagesOnTheEngineTest, ALandscapeGameThatFailsClosesAndTheAppIsUprightWhereItWas)
{
    auto cameFrom = std::make_shared<ViewController>();
    auto stack = std::make_shared<NavigationController>(cameFrom);
    ui.boot(stack);
    struct Case {
        const char* name;
        Fault fault;
        // What befalls the game once it shows, if anything does.
        std::function<void(platform::web::WebView&)> strike;
        const char* toast;
    };
    const Case cases[] = {
        { "a game that loops forever", Fault::gameLoops, nullptr, JOVPlayGameWkWebViewVC::processFailureMessage },
        { "its web process killed", Fault::none,
            [&](platform::web::WebView&) {
                for (const pid_t process : webProcessesOf(engineProcess()))
                    ::kill(process, SIGKILL);
            },
            JOVPlayGameWkWebViewVC::processFailureMessage },
        { "the operator's 400 page", Fault::handOffAnswers400, nullptr, JOVPlayGameWkWebViewVC::loadFailureMessage },
        { "the operator's 403 page", Fault::handOffAnswers403, nullptr, JOVPlayGameWkWebViewVC::loadFailureMessage },
        { "its page broken off half way", Fault::gameBreaksOff, nullptr, JOVPlayGameWkWebViewVC::loadFailureMessage },
        { "a later page of the game broken off half way", Fault::none,
            [](platform::web::WebView& game) { game.evaluateJavaScript(std::string("location.href = '") + brokenOffPage + "'"); },
            JOVPlayGameWkWebViewVC::loadFailureMessage },
    };
    for (const auto& [name, injected, strike, toast] : cases) {
        SCOPED_TRACE(name);
        fault = injected;
        auto player = std::make_shared<JOVPlayGameWkWebViewVC>();
        player->setGame_id(gameId);
        player->setScreen_type("1");
        player->setFullscreen("0");
        stack->pushViewController(player, true);
        ui.pump();
        EXPECT_TRUE(Device::current().isInterfaceLandscape());
        if (strike) {
            ASSERT_TRUE(shows(*player->wkWebview(), gameName));
            strike(*player->wkWebview());
        }
        ASSERT_TRUE(env.runUntil([&] { return stack->topViewController() == cameFrom.get(); }, recoverySeconds));
        EXPECT_NE(ui.findText(toast), nullptr);
        EXPECT_EQ(Device::current().interfaceOrientation(), 1);
        EXPECT_EQ(ui.window().bounds(), (Rect { 0, 0, 375, 812 }));
        EXPECT_EQ(cameFrom->view()->frame().size, (Size { 375, 812 }));
        EXPECT_FALSE(app->allowRotation);
        ui.advance(JOVBaseTipsView::lifetime + 0.1);
    }

    // The next game plays.
    fault = Fault::none;
    auto player = std::make_shared<JOVPlayGameWkWebViewVC>();
    player->setGame_id(gameId);
    player->setScreen_type("1");
    stack->pushViewController(player, true);
    ui.pump();
    EXPECT_TRUE(shows(*player->wkWebview(), gameName));
}

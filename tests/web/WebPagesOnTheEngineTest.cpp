#include "WebHostFixture.h"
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
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/web/RemoteWebEngineFactory.h"
#include "platform/web/WebEngineHostConnection.h"
#include "platform/web/WebView.h"
#include "server/DemoServer.h"
#include "tests/support/AppTest.h"
#include "tests/support/WebEngineProcesses.h"
#include "game/JOVInfomationDetailVC.h"
#include "web/JOVPlayGameWkWebViewVC.h"
#include "web/JOVTabTransViewController.h"
#include "web/JOVWkWebViewVC.h"
#include "web/WebPageFailureView.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <utility>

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
// that loops forever, one whose page breaks off half way, or one whose page has no length (its end
// is its connection's close, as under HTTP/1.0) and ends after its first fifth, trickles in for a
// minute, for good, or for a few seconds. A later page of the game, "next", always breaks off half
// way; the page "loops" always loops forever.
class WebPagesOnTheEngineTest : public AppTest {
protected:
    static constexpr double unresponsiveSeconds = 4;
    // Time enough for a stopped process to be found and for a new one to start, on a busy machine.
    static constexpr double recoverySeconds = 60;
    static constexpr char gameId[] = "1002";
    static constexpr char gameName[] = "萌宠消消乐";

    enum class Fault {
        none,
        handOffAnswers400,
        handOffAnswers403,
        gameLoops,
        gameBreaksOff,
        gameEndsAfterAFifth,
        gameTricklesForAMinute,
        gameTricklesForGood,
        gameTricklesForSeconds,
    };
    static constexpr char brokenOffPage[] = "/mobile/game/next";
    static constexpr char loopingPage[] = "/h5/loops";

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
        // A page still trickling in stops, so that the server need not wait for it.
        stopping = true;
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
        if (request.path == loopingPage) {
            response.set_content("<title>loops</title><p>loops</p><script>setTimeout(function () { for (;;) { } }, 50)</script>", "text/html");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.path.starts_with("/mobile/game/open_game/")) {
            const auto forGood = std::numeric_limits<double>::infinity();
            switch (now) {
            case Fault::gameEndsAfterAFifth:
                serveWithoutLength(response, 0, true);
                return httplib::Server::HandlerResponse::Handled;
            case Fault::gameTricklesForAMinute:
                serveWithoutLength(response, 60, false);
                return httplib::Server::HandlerResponse::Handled;
            case Fault::gameTricklesForGood:
                serveWithoutLength(response, forGood, false);
                return httplib::Server::HandlerResponse::Handled;
            case Fault::gameTricklesForSeconds:
                serveWithoutLength(response, 3, false);
                return httplib::Server::HandlerResponse::Handled;
            default:
                break;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    }

    // The game's own page, as the demo server makes it.
    static std::string gamePage()
    {
        std::ifstream in(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" / "pages" / "game" / "open_game.html",
            std::ios::binary);
        std::string page { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        for (const auto& [mark, value] : { std::pair<std::string, std::string> { "{{GAME_NAME}}", gameName }, { "{{GAME_ID}}", gameId } }) {
            for (auto at = page.find(mark); at != std::string::npos; at = page.find(mark, at + value.size()))
                page.replace(at, mark.size(), value);
        }
        return page;
    }

    // Sends the game's page with no length, so that its end is its connection's close, as under
    // HTTP/1.0: its first fifth at once, then a blank every tenth of a second for `trickleSeconds` of
    // real time (for good when infinite), then the rest; or, `cut`, the connection ends after the
    // first fifth, which to a browser is the page's end.
    void serveWithoutLength(httplib::Response& response, double trickleSeconds, bool cut) const
    {
        const std::string page = gamePage();
        const std::size_t fifth = page.size() / 5;
        response.set_content_provider("text/html; charset=utf-8",
            [this, page, fifth, trickleSeconds, cut, started = std::chrono::steady_clock::now()](std::size_t offset, httplib::DataSink& sink) {
                if (offset == 0)
                    return sink.write(page.data(), fifth);
                if (cut || stopping)
                    return false;
                if (std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() < trickleSeconds) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    return sink.write(" ", 1);
                }
                if (!sink.write(page.data() + fifth, page.size() - fifth))
                    return false;
                sink.done();
                return true;
            });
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

    // The landscape game's player, pushed on `stack`.
    std::shared_ptr<JOVPlayGameWkWebViewVC> playLandscapeGame(NavigationController& stack)
    {
        auto player = std::make_shared<JOVPlayGameWkWebViewVC>();
        player->setGame_id(gameId);
        player->setScreen_type("1");
        player->setFullscreen("0");
        stack.pushViewController(player, true);
        ui.pump();
        return player;
    }

    // Waits until what the engine's process told of `page` before now has come: the answer to a
    // script asked now comes after it.
    void roundTrip(platform::web::WebView& page)
    {
        auto answered = std::make_shared<bool>(false);
        page.evaluateJavaScript("0", [answered](const nlohmann::json&, const auto&) { *answered = true; });
        ASSERT_TRUE(env.runUntil([&] { return *answered; }, recoverySeconds));
    }

    pid_t engineProcess() const
    {
        const auto& connection = engines->connection();
        return connection && connection->isOpen() ? connection->process() : -1;
    }

    // Waits until `web` shows the page titled `title`, loaded, and has heard of the load's end (the
    // engine tells that it no longer loads a moment before): a page that ends before that is loaded
    // again on its own rather than offered to the user to load again.
    ::testing::AssertionResult shows(const platform::web::WebView& web, const std::string& title)
    {
        if (env.runLoop().runUntil([&] { return web.title() == title && !web.isLoading() && !web.isNavigationUnderway() && !web.isHidden(); }, recoverySeconds))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the page shows \"" << web.title() << "\" at " << web.url();
    }

    static inline platform::testing::TemporaryFolder websiteData { "gamebox-web-pages-on-the-engine" };
    demo::DemoServer demoServer { std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" };
    // Before the server, whose threads read it.
    std::atomic<Fault> fault { Fault::none };
    std::atomic<bool> stopping { false };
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
    const TradeTabs made;
    const auto& [tabs, trade] = made;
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
        auto player = playLandscapeGame(*stack);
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
    auto player = playLandscapeGame(*stack);
    EXPECT_TRUE(shows(*player->wkWebview(), gameName));
}

// A page loops forever, and an article opened right after waits behind it in the web process that
// every page shares: once that process is found stopped and ended, the article, whose page had not
// come, loads again by itself, and its text shows; the looping page, which had come, is gone and
// offers to load again.
TEST_F(WebPagesOnTheEngineTest, AnArticleOpenedWhileAPageLoopsShowsOnceTheStuckProcessIsEnded)
{
    auto stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    ui.boot(stack);
    auto looping = std::make_shared<JOVWkWebViewVC>();
    looping->setWkWebViewType(WkWebViewType::url);
    looping->setUrlStr(loopback.baseURL() + loopingPage);
    stack->pushViewController(looping, true);
    ui.pump();
    ASSERT_TRUE(shows(*looping->wkWebview(), "loops"));

    auto article = std::make_shared<JOVInfomationDetailVC>();
    article->setArticle_id("3002");
    stack->pushViewController(article, true);
    ui.pump();
    auto& page = *article->wkWebView;
    ASSERT_TRUE(env.runUntil([&] { return page.pageText().find("开放双倍经验") != std::string::npos; }, recoverySeconds))
        << "the article shows \"" << page.title() << "\" at " << page.url() << ": " << page.pageText();
    EXPECT_EQ(page.title(), "周末双倍经验活动开启，登录即领礼包");
    EXPECT_EQ(ui.findText(WebPageFailureView::failureText), nullptr);

    ASSERT_TRUE(ui.tap(*article->bBackBtn));
    ASSERT_TRUE(env.runUntil([&] { return stack->topViewController() == looping.get(); }, recoverySeconds));
    EXPECT_NE(looping->failureView(), nullptr);
    EXPECT_NE(ui.findText(WebPageFailureView::failureText), nullptr);
}

// The player's page has its time, on the app's clock, to load and paint something: a page whose
// connection ended after its first fifth (which WebKit takes for a finished page that shows nothing
// of the game), one that trickles in for a minute, and one that never ends each close the player
// upright with its toast when the time is up; a slow page that comes in time plays on.
TEST_F(WebPagesOnTheEngineTest, ALandscapeGameWhosePageHasNotComeInItsTimeClosesUprightAndASlowOneThatCamePlays)
{
    auto cameFrom = std::make_shared<ViewController>();
    auto stack = std::make_shared<NavigationController>(cameFrom);
    ui.boot(stack);
    using platform::web::WebView;
    struct Case {
        const char* name;
        Fault fault;
        // The moment from which the player's time is let run out.
        std::function<bool(const WebView&)> reached;
        bool closes;
    };
    const Case cases[] = {
        { "its page's connection ended after a fifth", Fault::gameEndsAfterAFifth,
            [](const WebView& page) { return page.title() == gameName && !page.isLoading() && !page.isPicturePending() && !page.isAwaitingPicture(); },
            true },
        { "its page trickles in for a minute", Fault::gameTricklesForAMinute,
            [](const WebView& page) { return page.title() == gameName && page.isLoading(); }, true },
        { "its page never ends", Fault::gameTricklesForGood, [](const WebView& page) { return page.title() == gameName && page.isLoading(); },
            true },
        { "its slow page came in time", Fault::gameTricklesForSeconds,
            [](const WebView& page) { return page.title() == gameName && !page.isLoading() && page.hasPaintedContent(); }, false },
    };
    for (const auto& [name, injected, reached, closes] : cases) {
        SCOPED_TRACE(name);
        fault = injected;
        auto player = playLandscapeGame(*stack);
        auto& page = *player->wkWebview();
        ASSERT_TRUE(env.runUntil([&] { return reached(page); }, recoverySeconds))
            << "the page shows \"" << page.title() << "\" at " << page.url() << (page.isLoading() ? ", loading" : "");
        // The page's state comes ahead of the events that go with it: they are in once a script's
        // answer, sent after them, is.
        roundTrip(page);
        EXPECT_EQ(stack->isInteractivePopEnabled(), closes) << "the swipe back leaves a game that shows nothing";

        ui.advance(JOVPlayGameWkWebViewVC::loadDeadlineSeconds);
        if (!closes) {
            EXPECT_EQ(stack->topViewController(), player.get());
            EXPECT_TRUE(shows(page, gameName));
            player->exitView();
            ui.pump();
            continue;
        }
        ASSERT_TRUE(env.runUntil([&] { return stack->topViewController() == cameFrom.get(); }, recoverySeconds));
        EXPECT_NE(ui.findText(JOVPlayGameWkWebViewVC::loadFailureMessage), nullptr);
        EXPECT_EQ(Device::current().interfaceOrientation(), 1);
        EXPECT_EQ(ui.window().bounds(), (Rect { 0, 0, 375, 812 }));
        EXPECT_FALSE(app->allowRotation);
        ui.advance(JOVBaseTipsView::lifetime + 0.1);
    }
}

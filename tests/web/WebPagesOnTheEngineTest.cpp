#include "WebHostFixture.h"
#include "app/AppDelegate.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/net/CurlTransport.h"
#include "platform/testing/CapturedLog.h"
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
#include "tests/support/ServerGate.h"
#include "tests/support/WebEngineProcesses.h"
#include "game/JOVInfomationDetailVC.h"
#include "web/GameLoadingView.h"
#include "web/JOVPlayGameWkWebViewVC.h"
#include "web/JOVTabTransViewController.h"
#include "web/JOVWkWebViewVC.h"
#include "web/WebPageFailureView.h"

#include <array>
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
        // The game's page holds a picture that never comes.
        gameWithStalledPicture,
        // The game's page opens an alert before anything of it shows.
        gameAlertsFirst,
        // The game's page, or the page code and then the game's page, answer when the case's gate
        // opens.
        gameHeld,
        codeAndGameHeld,
    };
    static constexpr char brokenOffPage[] = "/mobile/game/next";
    static constexpr char loopingPage[] = "/h5/loops";
    // A picture that never comes, and a page that answers only when the test says so.
    static constexpr char stalledPicture[] = "/images/stalled.png";
    static constexpr char heldPage[] = "/h5/held";
    static constexpr char welcome[] = "欢迎来到萌宠消消乐";
    static constexpr char weChatPayment[] = "weixin://wap/pay?prepayid=wx20261214&package=2103";
    static constexpr char alipayPayment[] = "alipays://platformapi/startapp?appId=20000067";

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
        // A page still trickling in stops, and every held one answers, so that the server need not
        // wait for them.
        stopping = true;
        stalled.open();
        held.open();
        for (auto& gate : caseGates)
            gate.open();
        ui.boot(std::make_shared<ViewController>());
        env.pump();
        env.environment().webEngines.reset();
        engines.reset();
        // The client hangs up first, so that the server need not wait out the idle connection it keeps.
        env.environment().transport.reset();
    }

    httplib::Server::HandlerResponse answerWithFault(const httplib::Request& request, httplib::Response& response)
    {
        const Fault now = fault.load();
        // A payment of any operator page's own path sends the browser on to the payment app, as H5
        // payments do.
        if (request.path.ends_with("/wxpay") || request.path.ends_with("/alipay")) {
            response.set_redirect(request.path.ends_with("/wxpay") ? weChatPayment : alipayPayment);
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.path == stalledPicture) {
            stalled.pass();
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.path == heldPage) {
            held.pass();
            response.set_content("<title>held</title><p>held</p>", "text/html");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (now == Fault::codeAndGameHeld && request.path.ends_with("user/get_auth_code"))
            caseGate().pass();
        if ((now == Fault::gameHeld || now == Fault::codeAndGameHeld) && request.path.starts_with("/mobile/game/open_game/")) {
            caseGate().pass();
            response.set_content(gamePage(), "text/html; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (now == Fault::gameWithStalledPicture && request.path.starts_with("/mobile/game/open_game/")) {
            std::string page = gamePage();
            page.insert(page.find("<div id=\"keys\">"), std::string("<img src='") + stalledPicture + "' width='40' height='40'>");
            response.set_content(page, "text/html; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (now == Fault::gameAlertsFirst && request.path.starts_with("/mobile/game/open_game/")) {
            std::string page = gamePage();
            page.insert(page.find("<body>") + 6, std::string("<script>alert('") + welcome + "')</script>");
            response.set_content(page, "text/html; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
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

    // The gate of the case under way: each case has its own, which opens once.
    ServerGate& caseGate() { return caseGates.at(caseIndex.load()); }

    static inline platform::testing::TemporaryFolder websiteData { "gamebox-web-pages-on-the-engine" };
    demo::DemoServer demoServer { std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" };
    // Before the server, whose threads read it.
    std::atomic<Fault> fault { Fault::none };
    std::atomic<bool> stopping { false };
    ServerGate stalled;
    ServerGate held;
    std::array<ServerGate, 16> caseGates;
    std::atomic<std::size_t> caseIndex { 0 };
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

// The player judges its game by what the user sees, on the app's clock: a game has come once its page
// painted something, whatever of it still loads, and has its time from the start of its own
// navigation, afresh after a reload of a page whose process was killed, standing still while the
// page waits for a panel's answer. Good games play on past the time (a picture that never comes, a
// later page the game stops, a page code that takes 20 s, a page that waits for its alert's answer, a
// slow page); broken ones close the player upright with the toast when the time is up (a page cut
// short, one that trickles in for a minute or for good, one that never answers), and until then the
// black player offers its back button and the swipe back.
TEST_F(WebPagesOnTheEngineTest, ALandscapeGameIsJudgedByWhatTheUserSeesInItsTimeAndAlwaysLeavesAWayOut)
{
    auto cameFrom = std::make_shared<ViewController>();
    auto stack = std::make_shared<NavigationController>(cameFrom);
    ui.boot(stack);
    using platform::web::WebView;
    constexpr double deadline = JOVPlayGameWkWebViewVC::loadDeadlineSeconds;
    const auto gameShows = [](const JOVPlayGameWkWebViewVC& player) {
        const auto& page = *player.wkWebview();
        return page.title() == gameName && page.hasPaintedContent() && page.pageText().find("退出游戏") != std::string::npos
            && player.loadingView()->isHidden();
    };
    const auto waitForGame = [&](const JOVPlayGameWkWebViewVC& player) {
        ASSERT_TRUE(env.runUntil([&] { return gameShows(player); }, recoverySeconds))
            << "the page shows \"" << player.wkWebview()->title() << "\" at " << player.wkWebview()->url();
        roundTrip(*player.wkWebview());
    };
    // While the game shows nothing, the player waits black with its way back.
    const auto offersAWayOut = [&](const JOVPlayGameWkWebViewVC& player) {
        roundTrip(*player.wkWebview());
        ui.pump();
        EXPECT_TRUE(player.loadingView()->isEffectivelyVisible());
        EXPECT_NE(ui.findImage(GameLoadingView::backImageName, player.loadingView().get()), nullptr);
        EXPECT_TRUE(stack->isInteractivePopEnabled());
    };
    struct Case {
        const char* name;
        Fault fault;
        // Brings the player to the moment from which its time is let run out.
        std::function<void(JOVPlayGameWkWebViewVC&)> reach;
        bool closes;
    };
    const Case cases[] = {
        { "a picture of it never comes", Fault::gameWithStalledPicture,
            [&](JOVPlayGameWkWebViewVC& player) {
                waitForGame(player);
                EXPECT_TRUE(player.wkWebview()->isLoading()) << "the picture is still on its way";
                ui.advance(deadline + 10);
            },
            false },
        { "it stops a page it started", Fault::none,
            [&](JOVPlayGameWkWebViewVC& player) {
                waitForGame(player);
                auto& page = *player.wkWebview();
                page.evaluateJavaScript(std::string("location.href = '") + heldPage + "'");
                ASSERT_TRUE(env.runUntil([&] { return held.arrived() == 1; }, recoverySeconds));
                page.evaluateJavaScript("window.stop()");
                ASSERT_TRUE(env.runUntil([&] { return !page.isNavigationUnderway(); }, recoverySeconds));
                ui.advance(deadline + 10);
                EXPECT_EQ(page.title(), gameName);
            },
            false },
        { "the engine's start and the page code take 20 s, then its page takes its time", Fault::codeAndGameHeld,
            [&](JOVPlayGameWkWebViewVC& player) {
                ASSERT_TRUE(env.runUntil([&] { return caseGate().arrived() == 1; }, recoverySeconds));
                ui.advance(20);
                caseGate().open();
                ASSERT_TRUE(env.runUntil([&] { return caseGate().arrived() == 2; }, recoverySeconds)) << "the game's page is asked for";
                offersAWayOut(player);
                ui.advance(deadline - 1);
                EXPECT_EQ(stack->topViewController(), &player);
                waitForGame(player);
            },
            false },
        { "its web process is killed as it loads, late in its time", Fault::gameHeld,
            [&](JOVPlayGameWkWebViewVC& player) {
                ASSERT_TRUE(env.runUntil([&] { return caseGate().arrived() == 1; }, recoverySeconds));
                ui.advance(deadline - 1);
                for (const pid_t process : webProcessesOf(engineProcess()))
                    ::kill(process, SIGKILL);
                ASSERT_TRUE(env.runUntil([&] { return caseGate().arrived() == 2; }, recoverySeconds)) << "the game loads again";
                ui.advance(deadline - 1);
                EXPECT_EQ(stack->topViewController(), &player) << "its time starts afresh";
                caseGate().open();
                waitForGame(player);
            },
            false },
        { "it opens an alert before it shows", Fault::gameAlertsFirst,
            [&](JOVPlayGameWkWebViewVC& player) {
                ASSERT_TRUE(env.runUntil([&] { return ui.findText(welcome) != nullptr; }, recoverySeconds));
                ui.advance(deadline + 10);
                EXPECT_EQ(stack->topViewController(), &player);
                ASSERT_TRUE(ui.tapText("确认"));
                waitForGame(player);
            },
            false },
        { "its slow page came in time", Fault::gameTricklesForSeconds, [&](JOVPlayGameWkWebViewVC& player) { waitForGame(player); },
            false },
        { "its page's connection ended after a fifth", Fault::gameEndsAfterAFifth,
            [&](JOVPlayGameWkWebViewVC& player) {
                const auto& page = *player.wkWebview();
                ASSERT_TRUE(env.runUntil([&] { return page.title() == gameName && !page.isLoading() && !page.isPicturePending() && !page.isAwaitingPicture(); },
                    recoverySeconds));
                offersAWayOut(player);
            },
            true },
        { "its page trickles in for a minute", Fault::gameTricklesForAMinute,
            [&](JOVPlayGameWkWebViewVC& player) {
                const auto& page = *player.wkWebview();
                ASSERT_TRUE(env.runUntil([&] { return page.title() == gameName && page.isLoading(); }, recoverySeconds));
                offersAWayOut(player);
            },
            true },
        { "its page never ends", Fault::gameTricklesForGood,
            [&](JOVPlayGameWkWebViewVC& player) {
                const auto& page = *player.wkWebview();
                ASSERT_TRUE(env.runUntil([&] { return page.title() == gameName && page.isLoading(); }, recoverySeconds));
                offersAWayOut(player);
            },
            true },
        { "its page never answers", Fault::gameHeld,
            [&](JOVPlayGameWkWebViewVC& player) {
                ASSERT_TRUE(env.runUntil([&] { return caseGate().arrived() == 1; }, recoverySeconds));
                offersAWayOut(player);
            },
            true },
    };
    static_assert(std::size(cases) < std::tuple_size_v<decltype(caseGates)>);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& [name, injected, reach, closes] = cases[index];
        SCOPED_TRACE(name);
        fault = injected;
        caseIndex = index;
        auto player = playLandscapeGame(*stack);
        reach(*player);
        if (::testing::Test::HasFatalFailure())
            return;
        ui.advance(deadline);
        if (!closes) {
            EXPECT_EQ(stack->topViewController(), player.get());
            EXPECT_TRUE(gameShows(*player));
            EXPECT_FALSE(stack->isInteractivePopEnabled()) << "the game's edge is its own";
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

    // The way back of a game that shows nothing yet leaves it, upright.
    fault = Fault::gameHeld;
    caseIndex = std::size(cases);
    auto player = playLandscapeGame(*stack);
    ASSERT_TRUE(env.runUntil([&] { return caseGate().arrived() == 1; }, recoverySeconds));
    ASSERT_TRUE(ui.tap(*player->loadingView()->backButton()));
    ASSERT_TRUE(env.runUntil([&] { return stack->topViewController() == cameFrom.get(); }, recoverySeconds));
    EXPECT_EQ(ui.findText(JOVPlayGameWkWebViewVC::loadFailureMessage), nullptr);
    EXPECT_EQ(Device::current().interfaceOrientation(), 1);
}

// An operator page's own payment, whose path its server sends on to WeChat or Alipay, goes to that
// app once, however the page was opened: a logged-in user's coupons and the game through the page-code
// hand-off, the recharge page straight from the feed's banner, and a page that the banner's page
// opened. The general page then closes; the game plays on.
TEST_F(WebPagesOnTheEngineTest, AnOperatorPagesOwnRedirectToWeChatOrAlipayGoesToThatAppOnceHoweverThePageWasOpened)
{
    auto stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    ui.boot(stack);
    // Whether the page shows, as a person sees it.
    const auto shows = [&](const platform::web::WebView& page, const std::string& title) {
        return env.runUntil([&] { return page.title() == title && page.hasPaintedContent() && !page.isNavigationUnderway(); }, recoverySeconds);
    };
    const auto generalPage = [&](WkWebViewType type, const std::string& address = {}, const std::string& title = {}) {
        auto page = std::make_shared<JOVWkWebViewVC>();
        page->setWkWebViewType(type);
        page->setTitleStr(title);
        page->setUrlStr(address);
        stack->pushViewController(page, true);
        ui.pump();
        return std::static_pointer_cast<WebPageHost>(page);
    };
    // Puts a link of the page's own into it, where a finger finds it, and taps it.
    const auto follow = [&](platform::web::WebView& page, const std::string& path, const std::string& text) {
        page.evaluateJavaScript("document.body.insertAdjacentHTML('afterbegin', " + nlohmann::json("<a href='" + path
                + "' style='display:block;font-size:40px;position:relative;z-index:9'>" + text + "</a>").dump() + ")");
        bool tapped = false;
        page.tapElementShowingText(text, [&](bool found) { tapped = found; });
        return env.runUntil([&] { return tapped; }, recoverySeconds);
    };
    struct Way {
        const char* name;
        // Opens the page and returns its host once the page shows, with the directory of its own paths.
        std::function<std::pair<std::shared_ptr<WebPageHost>, std::string>()> open;
        bool closes;
    };
    const Way ways[] = {
        { "coupons, through the hand-off",
            [&] {
                auto page = generalPage(WkWebViewType::coupon);
                EXPECT_TRUE(shows(*page->wkWebview(), "我的代金券"));
                return std::pair { page, std::string("/mobile/coupon/") };
            },
            true },
        { "the recharge page, from the feed's banner",
            [&] {
                auto page = generalPage(WkWebViewType::url, loopback.baseURL() + "/h5/recharge", "充值中心 支付有礼");
                EXPECT_TRUE(shows(*page->wkWebview(), "充值中心 支付有礼"));
                return std::pair { page, std::string("/h5/") };
            },
            true },
        { "a page the banner's page opened",
            [&] {
                auto page = generalPage(WkWebViewType::url, loopback.baseURL() + "/h5/recharge", "充值中心 支付有礼");
                EXPECT_TRUE(shows(*page->wkWebview(), "充值中心 支付有礼"));
                EXPECT_TRUE(follow(*page->wkWebview(), "/h5/activity", "去看看"));
                EXPECT_TRUE(shows(*page->wkWebview(), "新春狂欢 福利大放送"));
                return std::pair { page, std::string("/h5/") };
            },
            true },
        { "the game, through the hand-off",
            [&] {
                auto player = playLandscapeGame(*stack);
                EXPECT_TRUE(shows(*player->wkWebview(), gameName));
                return std::pair { std::static_pointer_cast<WebPageHost>(player), std::string("/mobile/game/") };
            },
            false },
    };
    const std::pair<const char*, const char*> payments[] = { { "wxpay", weChatPayment }, { "alipay", alipayPayment } };
    for (const auto& [name, open, closes] : ways) {
        for (const auto& [path, handedOn] : payments) {
            SCOPED_TRACE(std::string(name) + ", " + path);
            platform::testing::CapturedLog log;
            const auto [host, own] = open();
            if (::testing::Test::HasFatalFailure())
                return;
            const auto* screen = ui.topScreen();
            const auto before = Application::current().openedURLs().size();
            ASSERT_TRUE(follow(*host->wkWebview(), own + path, "去支付"));
            ASSERT_TRUE(env.runUntil([&] { return Application::current().openedURLs().size() == before + 1; }, recoverySeconds));
            roundTrip(*host->wkWebview());
            ui.advance(1);
            EXPECT_EQ(Application::current().openedURLs().back().url, handedOn);
            EXPECT_EQ(Application::current().openedURLs().size(), before + 1) << "once";
            for (const auto& line : log.lines())
                EXPECT_EQ(line.find("a link that leaves the app was refused"), std::string::npos) << line;
            if (closes) {
                EXPECT_NE(ui.topScreen(), screen) << "the general page closes";
            } else {
                EXPECT_EQ(ui.topScreen(), screen) << "the game plays on";
                stack->popToRootViewController(false);
            }
            ui.pump();
        }
    }
}

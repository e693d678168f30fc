#include "WebHostFixture.h"
#include "app/AppDelegate.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Pasteboard.h"
#include "platform/core/UserDefaults.h"
#include "platform/testing/RandomExerciser.h"
#include "platform/testing/RecordingPageStandIn.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/web/UserAgentText.h"
#include "platform/web/WebEngineFactory.h"
#include "web/GameLoadingView.h"
#include "web/JOVPlayGameWkWebViewVC.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::ui;
using platform::core::Application;
using platform::core::Device;
using platform::core::DeviceProfile;
using platform::testing::FakeReply;

namespace {

class GamePlayerTest : public WebHostTest {
protected:
    GamePlayerTest()
    {
        // The app's delegate decides which orientations the window may take.
        app = std::make_shared<AppDelegate>();
        Application::current().setDelegate(app);
    }

    std::shared_ptr<JOVPlayGameWkWebViewVC> makePlayer(const std::string& screenType, const std::string& fullscreen)
    {
        auto player = std::make_shared<JOVPlayGameWkWebViewVC>();
        player->setGame_id("1002");
        player->setScreen_type(screenType);
        player->setFullscreen(fullscreen);
        return player;
    }

    std::shared_ptr<JOVPlayGameWkWebViewVC> play(const std::string& fullscreen, const DeviceProfile& device,
        const std::string& screenType = "0")
    {
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack, device);
        auto player = makePlayer(screenType, fullscreen);
        stack->pushViewController(player, true);
        ui.pump();
        return player;
    }

    // The player pushed on the first tab's stack of a tab bar with `tabCount` tabs; the fourth tab's
    // root is `fourth` when given.
    std::shared_ptr<JOVPlayGameWkWebViewVC> playInTabs(std::size_t tabCount, const std::string& screenType = "0",
        std::shared_ptr<ViewController> fourth = nullptr)
    {
        tabs = std::make_shared<TabBarController>();
        std::vector<std::shared_ptr<ViewController>> children;
        for (std::size_t index = 0; index < tabCount; ++index) {
            auto root = index == 3 && fourth ? fourth : std::make_shared<ViewController>();
            children.push_back(std::make_shared<NavigationController>(root));
        }
        tabs->setViewControllers(children);
        ui.boot(tabs);
        stack = std::static_pointer_cast<NavigationController>(children.front());
        stack->pushViewController(std::make_shared<ViewController>(), false);
        auto player = makePlayer(screenType, "0");
        stack->pushViewController(player, false);
        ui.pump();
        return player;
    }

    static bool post(JOVPlayGameWkWebViewVC& player, const std::string& name, const nlohmann::json& body = "")
    {
        return player.wkWebview()->deliverScriptMessage(name, body);
    }

    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<NavigationController> stack;
    std::shared_ptr<TabBarController> tabs;
};

// Web views whose engine cannot answer "navigator.userAgent".
class SilentAgentEngines : public platform::web::WebEngineFactory {
public:
    std::unique_ptr<platform::web::WebEngine> makeEngine(platform::web::WebEngineClient& client,
        const platform::web::WebViewConfiguration&, double) override
    {
        auto engine = std::make_unique<platform::web::RecordingWebEngine>(client);
        engine->setScriptFailure("navigator.userAgent", platform::web::WebError { 4, "no answer" });
        return engine;
    }
};

} // namespace

TEST_F(GamePlayerTest, ThePlayerLoadsTheGamesStartPageLoggedInThroughAPageCode)
{
    logIn("tk9");
    answerCode("code-1");
    auto player = play("0", DeviceProfile::homeIndicator());
    ASSERT_EQ(codeRequests(), 1u);
    ASSERT_TRUE(player->wkWebview());
    const auto handOff = readHandOff(player->wkWebview()->loadedRequests().back().url);
    ASSERT_TRUE(handOff);
    EXPECT_EQ(handOff->code, "code-1");
    EXPECT_EQ(handOff->target, "http://box.example/mobile/game/open_game/game_id/1002/token/tk9/is_ios/1/pid/77.html");
    EXPECT_EQ(player->wkWebview()->frame(), (Rect { 0, 0, 375, 812 }));
    EXPECT_FALSE(player->wkWebview()->isScrollEnabled());
    EXPECT_TRUE(player->prefersStatusBarHidden());
    EXPECT_TRUE(ui.window().isStatusBarHidden());
    EXPECT_TRUE(stack->isNavigationBarHidden());
}

TEST_F(GamePlayerTest, AFullScreenGameLeavesTheHomeIndicatorsEdgesFreeOnlyWhereThereAreSome)
{
    logIn();
    answerCode("code-1");
    EXPECT_EQ(play("1", DeviceProfile::homeIndicator())->wkWebview()->frame(), (Rect { 0, 34, 375, 812 - 48 }));
    EXPECT_EQ(play("1", DeviceProfile::classic())->wkWebview()->frame(), (Rect { 0, 0, 375, 667 }));
}

TEST_F(GamePlayerTest, TheAgentEndsInTheAppsOwnProductAndIsRegisteredForLaterWebViews)
{
    logIn();
    answerCode("code-1");
    auto& defaults = platform::core::UserDefaults::current();
    defaults.registerDefaults({ { JOVPlayGameWkWebViewVC::userAgentDefaultsKey, "Engine/605.1 Mobile/15E148" } });
    auto player = play("0", DeviceProfile::homeIndicator());
    // The page code did not wait for the agent's answer.
    EXPECT_EQ(codeRequests(), 1u);
    const std::string agent = "Engine/605.1 Mobile/15E148 app/ruravo";
    EXPECT_EQ(player->wkWebview()->customUserAgent(), agent);
    EXPECT_EQ(defaults.stringForKey("UserAgent"), agent);
    // The game's own page is asked for with it: the engine took it as a valid agent.
    ASSERT_FALSE(player->wkWebview()->loadedRequests().empty());
    EXPECT_EQ(player->wkWebview()->loadedRequests().back().headers.at("User-Agent"), agent);
    EXPECT_EQ(platform::web::WebView().userAgent(), agent) << "a later web view takes it";

    // The next player starts from that agent and marks it once, not twice.
    env.server().clearRequests();
    EXPECT_EQ(play("0", DeviceProfile::homeIndicator())->wkWebview()->customUserAgent(), agent);
}

TEST(GamePlayerAgentTest, TheAppsProductFollowsTheAgentAfterOneBlankWhateverEndsIt)
{
    for (const std::string platformAgent : { "Engine/605.1 Mobile", "Engine/605.1 Mobile/", "Engine/605.1 Mobile ",
             "Engine/605.1 Mobile app/ruravo", "Engine/605.1 Mobile/app/ruravo" }) {
        SCOPED_TRACE(platformAgent);
        const auto agent = JOVPlayGameWkWebViewVC::userAgentFromAgent(platformAgent);
        EXPECT_EQ(agent, "Engine/605.1 Mobile app/ruravo");
        EXPECT_TRUE(platform::web::UserAgentText::isValid(agent));
    }
}

TEST_F(GamePlayerTest, AnAgentQuestionWithoutAnswerSetsAndRegistersNothing)
{
    logIn();
    answerCode("code-1");
    env.environment().webEngines = std::make_shared<SilentAgentEngines>();
    auto player = play("0", DeviceProfile::homeIndicator());
    EXPECT_EQ(player->wkWebview()->customUserAgent(), "");
    EXPECT_FALSE(platform::core::UserDefaults::current().stringForKey("UserAgent"));
    // The game still loads, with the engine's own agent.
    EXPECT_TRUE(readHandOff(player->wkWebview()->url()));
}

TEST_F(GamePlayerTest, ALandscapeGameTurnsTheAppWhenBuiltAndPortraitComesBackWhenItGoes)
{
    logIn();
    answerCode("code-1");
    auto player = play("0", DeviceProfile::homeIndicator(), "1");
    EXPECT_TRUE(app->allowRotation);
    EXPECT_EQ(Device::current().interfaceOrientation(), 3);
    EXPECT_EQ(ui.window().bounds(), (Rect { 0, 0, 812, 375 }));
    EXPECT_EQ(player->wkWebview()->frame(), (Rect { 0, 0, 812, 375 }));
    EXPECT_EQ(player->view()->frame().size, (Size { 812, 375 }));
    EXPECT_TRUE(stack->isInteractivePopEnabled()) << "a game that shows nothing yet can be swiped away";
    player->wkWebview()->finishLoad("游戏");
    EXPECT_FALSE(stack->isInteractivePopEnabled()) << "the edge is the game's";
    EXPECT_TRUE(Application::current().isIdleTimerDisabled());
    EXPECT_TRUE(ui.screenshotNamed("player-landscape"));

    stack->popViewController(true);
    ui.pump();
    EXPECT_FALSE(app->allowRotation);
    EXPECT_EQ(Device::current().interfaceOrientation(), 1);
    EXPECT_EQ(ui.window().bounds(), (Rect { 0, 0, 375, 812 }));
    EXPECT_EQ(stack->topViewController()->view()->frame().size, (Size { 375, 812 }));
    EXPECT_TRUE(stack->isInteractivePopEnabled());
    EXPECT_FALSE(Application::current().isIdleTimerDisabled());
}

TEST_F(GamePlayerTest, AFullScreenLandscapeGameKeepsClearOfTheTurnedScreensEdges)
{
    logIn();
    answerCode("code-1");
    EXPECT_EQ(play("1", DeviceProfile::homeIndicator(), "1")->wkWebview()->frame(), (Rect { 0, 34, 812, 375 - 48 }));
}

TEST_F(GamePlayerTest, APortraitGameNeverTouchesRotationOrSwipeBackButKeepsTheScreenAwake)
{
    logIn();
    answerCode("code-1");
    for (const std::string screenType : { "0", "" }) {
        SCOPED_TRACE(screenType);
        play("0", DeviceProfile::homeIndicator(), screenType);
        EXPECT_TRUE(Application::current().isIdleTimerDisabled());
        EXPECT_TRUE(stack->isInteractivePopEnabled());
        stack->popViewController(false);
        ui.pump();
        EXPECT_FALSE(Application::current().isIdleTimerDisabled());
        EXPECT_FALSE(app->allowRotation);
        EXPECT_TRUE(Device::current().orientationChanges().empty());
    }
}

TEST_F(GamePlayerTest, ARefusedCodeClosesThePlayerThenToastsOverTheScreenBelow)
{
    logIn();
    env.server().route(codePath, FakeReply::json({ { "code", 500 }, { "msg", "游戏维护中" } }));
    auto player = play("0", DeviceProfile::homeIndicator());
    EXPECT_NE(stack->topViewController(), player.get());
    EXPECT_TRUE(ui.findText("游戏维护中"));
    EXPECT_TRUE(player->wkWebview()->loadedRequests().empty());
}

// The game page waits for its code: a code asked for under a login that ended meanwhile never comes,
// and the player closes as after a refusal, saying nothing of the account the user has left.
TEST_F(GamePlayerTest, ACodeAskedForUnderALoginThatEndedClosesThePlayerSilently)
{
    logIn();
    env.server().setHoldsReplies(true);
    auto player = play("0", DeviceProfile::homeIndicator());
    ASSERT_EQ(stack->topViewController(), player.get());
    ASSERT_EQ(env.server().heldReplyCount(codePath), 1u);
    JOVLoginInfoTools::removeLoginInfo();
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(codePath, 0);
    ui.pump();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_TRUE(player->wkWebview()->loadedRequests().empty());
    EXPECT_TRUE(ui.overlays().empty()) << ui.outline();
}

// With no page the player is black, and a landscape one cannot be swiped away: it closes, as it
// does when the code is refused.
TEST_F(GamePlayerTest, ACodeThatIsNoTextLoadsNothingAndClosesThePlayer)
{
    logIn();
    for (const auto& data : { nlohmann::json(42), nlohmann::json::object(), nlohmann::json() }) {
        for (const std::string screenType : { "0", "1" }) {
            SCOPED_TRACE(data.dump() + " screen type " + screenType);
            answerCode(data);
            auto player = play("0", DeviceProfile::homeIndicator(), screenType);
            EXPECT_EQ(stack->viewControllers().size(), 1u);
            EXPECT_TRUE(player->wkWebview()->loadedRequests().empty());
            EXPECT_EQ(ui.window().bounds(), (Rect { 0, 0, 375, 812 }));
            EXPECT_TRUE(ui.overlays().empty()) << "no message: the server said nothing";
        }
    }
}

// The player has no bar, and a landscape one no swipe back: a game that cannot show its own way out
// closes the player, and the app is upright where it was. A game that showed keeps its page, and its
// way out, when a later load fails before its page shows; a later page that broke off half way shows
// as much of itself as came, which need not hold the game's controls.
TEST_F(GamePlayerTest, AGameThatCannotShowItsWayOutClosesUprightWithAToastButOneThatShowedStays)
{
    logIn();
    answerCode("code-1");
    using platform::web::WebError;
    using platform::web::WebView;
    struct Case {
        const char* name;
        std::function<void(JOVPlayGameWkWebViewVC&, WebView&)> fail;
        // What the toast says as the player closes; none: the player stays.
        const char* toast;
    };
    constexpr const char* notLoaded = JOVPlayGameWkWebViewVC::loadFailureMessage;
    constexpr const char* ended = JOVPlayGameWkWebViewVC::processFailureMessage;
    const Case cases[] = {
        { "cannot connect", [](auto&, auto& page) { page.failProvisionalLoad(WebError { -1004, "cannot connect" }); }, notLoaded },
        { "failed half way", [](auto&, auto& page) { page.failLoad(WebError { -1005, "connection lost" }); }, notLoaded },
        { "an error page: the address is wrong", [](auto&, auto& page) { page.receiveResponse(400); }, notLoaded },
        { "an error page: the login expired", [](auto&, auto& page) { page.receiveResponse(403); }, notLoaded },
        { "the process ended twice while the game loaded",
            [&](auto&, auto& page) {
                page.terminateWebContentProcess();
                ui.pump();
                ASSERT_TRUE(page.isLoading()) << "the game starts again once";
                page.terminateWebContentProcess();
            },
            ended },
        { "the process ended while the game played",
            [](auto&, auto& page) {
                page.finishLoad("游戏");
                page.terminateWebContentProcess();
            },
            ended },
        { "replaced by a newer load", [](auto&, auto& page) { page.failLoad(WebError::cancelled()); }, nullptr },
        { "a page that answers", [](auto&, auto& page) { page.receiveResponse(200); }, nullptr },
        { "failed after the game showed",
            [](auto&, auto& page) {
                page.finishLoad("游戏");
                page.load({ "http://box.example/mobile/game/next.html", {} });
                page.failProvisionalLoad(WebError { -1004, "cannot connect" });
            },
            nullptr },
        { "broke off half way after the game showed",
            [](auto&, auto& page) {
                page.finishLoad("游戏");
                page.load({ "http://box.example/mobile/game/next.html", {} });
                page.failLoad(WebError { -1005, "connection lost" });
            },
            notLoaded },
        { "an error page for a reload of the game that showed",
            [](auto& player, auto& page) {
                page.finishLoad("游戏");
                ASSERT_TRUE(post(player, "historyBack"));
                page.receiveResponse(403);
            },
            nullptr },
    };
    for (const auto& [name, fail, toast] : cases) {
        for (const std::string screenType : { "0", "1" }) {
            SCOPED_TRACE(std::string(name) + " screen type " + screenType);
            auto player = play("0", DeviceProfile::homeIndicator(), screenType);
            fail(*player, *player->wkWebview());
            ui.pump();
            if (!toast) {
                EXPECT_EQ(stack->topViewController(), player.get());
                // Upright again for the next case.
                player->exitView();
                ui.pump();
                continue;
            }
            EXPECT_EQ(stack->viewControllers().size(), 1u);
            EXPECT_NE(ui.findText(toast), nullptr);
            EXPECT_FALSE(app->allowRotation);
            EXPECT_EQ(Device::current().interfaceOrientation(), 1);
            EXPECT_EQ(ui.window().bounds(), (Rect { 0, 0, 375, 812 }));
            EXPECT_TRUE(stack->isInteractivePopEnabled());
            ui.advance(JOVBaseTipsView::lifetime + 0.1);
        }
    }
}

// The game's panel is up when the player goes (after "gameErrBack", say): the panel goes with it,
// and nothing dims or blocks the screen below.
TEST_F(GamePlayerTest, ThePlayersPanelsGoWithThePlayer)
{
    logIn();
    answerCode("code-1");
    using Show = std::function<void(platform::web::WebView&)>;
    const std::pair<const char*, Show> panels[] = {
        { "alert", [](auto& page) { page.runJavaScriptAlert("领取成功"); } },
        { "confirm", [](auto& page) { page.runJavaScriptConfirm("确定退出?"); } },
        { "prompt", [](auto& page) { page.runJavaScriptPrompt("角色名", "剑客"); } },
    };
    for (const auto& [kind, show] : panels) {
        SCOPED_TRACE(kind);
        auto player = play("0", DeviceProfile::homeIndicator(), "1");
        show(*player->wkWebview());
        ui.pump();
        ASSERT_NE(player->presentedViewController(), nullptr);
        ASSERT_TRUE(post(*player, "gameErrBack"));
        ui.advance(1.0);
        EXPECT_EQ(stack->viewControllers().size(), 1u);
        EXPECT_EQ(player->presentedViewController(), nullptr);
        EXPECT_TRUE(ui.overlays().empty()) << ui.outline();
        auto* hit = ui.window().hitTest({ 187, 200 });
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->isDescendantOf(*stack->topViewController()->view())) << hit->describe();
    }
}

// A landscape game opened the binding screen (upright) and the user came back: the game is sideways
// again, as it was laid out, not cut to an upright window.
TEST_F(GamePlayerTest, ALandscapeGameTurnsSidewaysAgainWhenAScreenItOpenedCloses)
{
    logIn();
    answerCode("code-1");
    auto player = play("0", DeviceProfile::homeIndicator(), "1");
    player->wkWebview()->finishLoad("游戏");
    ASSERT_TRUE(post(*player, "zadav_toBindPhone"));
    ui.pump();
    ASSERT_NE(stack->topViewController(), player.get());
    EXPECT_EQ(ui.window().bounds(), (Rect { 0, 0, 375, 812 }));
    EXPECT_TRUE(stack->isInteractivePopEnabled());

    stack->popViewController(true);
    ui.pump();
    ASSERT_EQ(stack->topViewController(), player.get());
    EXPECT_TRUE(app->allowRotation);
    EXPECT_EQ(Device::current().interfaceOrientation(), 3);
    EXPECT_EQ(ui.window().bounds(), (Rect { 0, 0, 812, 375 }));
    EXPECT_EQ(player->view()->frame().size, (Size { 812, 375 }));
    EXPECT_EQ(player->wkWebview()->frame(), (Rect { 0, 0, 812, 375 }));
    EXPECT_FALSE(stack->isInteractivePopEnabled());
}

// "goMall" from a landscape game: the window is upright before the mall's tab is chosen, so the
// mall's page is built and laid out at the upright frame.
TEST_F(GamePlayerTest, GoMallFromALandscapeGameBuildsTheMallUpright)
{
    logIn();
    answerCode("code-1");
    struct Mall : ViewController {
        void viewDidLoad() override { builtAt = JOVDeviceFacts::screenBounds(); }
        void viewWillAppear(bool animated) override
        {
            ViewController::viewWillAppear(animated);
            appearedIn = JOVDeviceFacts::screenBounds();
        }
        Rect builtAt;
        Rect appearedIn;
    };
    auto mall = std::make_shared<Mall>();
    auto player = playInTabs(5, "1", mall);
    ASSERT_EQ(ui.window().bounds(), (Rect { 0, 0, 812, 375 }));
    ASSERT_TRUE(post(*player, "goMall"));
    ui.pump();
    EXPECT_EQ(tabs->selectedIndex(), 3u);
    EXPECT_EQ(mall->builtAt, (Rect { 0, 0, 375, 812 }));
    EXPECT_EQ(mall->appearedIn, (Rect { 0, 0, 375, 812 }));
    EXPECT_EQ(mall->view()->frame().size.width, 375);
    EXPECT_EQ(ui.window().bounds(), (Rect { 0, 0, 375, 812 }));
    EXPECT_FALSE(app->allowRotation);
}

TEST_F(GamePlayerTest, AFailedGameClosesTheGameAfterOneSecondAndLeavesAScreenItOpenedAlone)
{
    logIn();
    answerCode("code-1");
    auto player = play("0", DeviceProfile::homeIndicator());
    ASSERT_TRUE(post(*player, "gameErrBack"));
    ui.advance(0.9);
    EXPECT_EQ(stack->topViewController(), player.get());
    ui.advance(0.1);
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    // The game opened a screen of its own before the second was over: that screen stays on top.
    player = play("0", DeviceProfile::homeIndicator());
    ASSERT_TRUE(post(*player, "gameErrBack"));
    auto above = std::make_shared<ViewController>();
    stack->pushViewController(above, false);
    ui.advance(1.0);
    EXPECT_EQ(stack->topViewController(), above.get());
    EXPECT_EQ(stack->viewControllers().size(), 2u) << "only the player left the stack";

    // A player gone already is left alone.
    player = play("0", DeviceProfile::homeIndicator());
    ASSERT_TRUE(post(*player, "gameErrBack"));
    stack->popViewController(false);
    ui.advance(1.0);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(GamePlayerTest, GameGoBackClosesAtOnceAndBackHomeReturnsToTheStacksRoot)
{
    logIn();
    answerCode("code-1");
    auto player = play("0", DeviceProfile::homeIndicator());
    ASSERT_TRUE(post(*player, "gameGoBack"));
    ui.pump();
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    player = playInTabs(5);
    ASSERT_EQ(stack->viewControllers().size(), 3u);
    ASSERT_TRUE(post(*player, "backHome"));
    ui.pump();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
}

TEST_F(GamePlayerTest, GoMallSelectsTheFourthTabWhereThereIsOneAndReturnsToTheRoot)
{
    logIn();
    answerCode("code-1");
    auto player = playInTabs(5);
    ASSERT_TRUE(post(*player, "goMall"));
    ui.pump();
    EXPECT_EQ(tabs->selectedIndex(), 3u);
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    player = playInTabs(2);
    ASSERT_TRUE(post(*player, "goMall"));
    ui.pump();
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(GamePlayerTest, ANewLoginAskedByTheGameClearsTheLoginClosesThePlayerAndThenRunsTheBlock)
{
    logIn();
    answerCode("code-1");
    auto player = play("0", DeviceProfile::homeIndicator());
    ViewController* topWhenBlockRan = nullptr;
    int blockRuns = 0;
    player->setBlock([&] {
        ++blockRuns;
        topWhenBlockRan = stack->topViewController();
    });
    auto& notices = platform::core::NotificationCenter::current();
    notices.clearHistory();
    ASSERT_TRUE(post(*player, "h5shellAndAppReLogin"));
    ui.pump();
    EXPECT_TRUE(JOVLoginInfoTools::getUserInfomationToken().isEmpty());
    std::vector<std::string> since;
    for (const auto& notice : notices.history())
        since.push_back(notice.name);
    EXPECT_NE(std::find(since.begin(), since.end(), JOVLoginInfoTools::kJOVCenterUserInfoChange), since.end());
    EXPECT_NE(std::find(since.begin(), since.end(), JOVLoginInfoTools::kRURAVOAccountLoginInfoNotification), since.end());
    EXPECT_EQ(blockRuns, 1);
    EXPECT_EQ(topWhenBlockRan, stack->viewControllers().front().get()) << "the player had closed first";
}

TEST_F(GamePlayerTest, ReloadMessagesFetchANewCodeAndCopyPutsTextOnThePasteboardSilently)
{
    logIn();
    answerCode("code-1");
    auto player = play("0", DeviceProfile::homeIndicator());
    for (const std::string name : { "historyBack", "exchangeResult" }) {
        answerCode("code-" + name);
        ASSERT_TRUE(post(*player, name));
        ui.pump();
        EXPECT_EQ(readHandOff(player->wkWebview()->loadedRequests().back().url)->code, "code-" + name);
    }
    EXPECT_EQ(codeRequests(), 3u);

    ASSERT_TRUE(post(*player, "copyMsg", "H5GAME-1002-VIP"));
    ui.pump();
    EXPECT_EQ(platform::core::Pasteboard::current().string(), "H5GAME-1002-VIP");
    EXPECT_TRUE(ui.findAll<JOVBaseTipsView>().empty());
    ASSERT_TRUE(post(*player, "copyMsg", 42));
    EXPECT_EQ(platform::core::Pasteboard::current().string(), "H5GAME-1002-VIP") << "a body that is no text is ignored";

    // Accepted and nothing more; the messages of payments and service are registered too.
    EXPECT_TRUE(post(*player, "RealName"));
    EXPECT_EQ(JOVPlayGameWkWebViewVC::scriptMessageNames().size(), 19u);
    EXPECT_EQ(stack->topViewController(), player.get());
}

// The random exerciser's pages behave as the real engine's over a landscape game, which has no bar
// and, once its page shows, no swipe back: a phone number or another app's address loads nothing, a
// foreign server is out of reach and a later load that fails before it shows anything keeps the game
// in sight, while one that breaks off half way closes the player, and so does one that never ends,
// once its time is up. None of these leaves a person stuck, so the exerciser must find no dead end
// there.
TEST_F(GamePlayerTest, TheExercisersPagesLeaveALandscapeGameInSightWhereTheEngineKeepsIt)
{
    logIn();
    answerCode("code-1");
    auto player = play("0", DeviceProfile::homeIndicator(), "1");
    auto standIn = std::make_unique<platform::testing::RecordingPageStandIn>(
        [](const std::string& url) { return url.starts_with(std::string(base) + "/"); });
    auto* pages = standIn.get();
    platform::testing::RandomExerciser exerciser(env.runLoop(), 1, {}, std::move(standIn));
    auto& page = *player->wkWebview();
    EXPECT_EQ(exerciser.stranded(), std::nullopt) << "the swipe back leaves a game that shows nothing yet";
    ASSERT_EQ(pages->endLoad(page, 0.1), "the page loads");
    const std::string game = page.url();
    EXPECT_EQ(exerciser.stranded(), std::nullopt);

    for (const std::string url : { "tel:10086", "wx0a1b2c3d4e5f6789://pay?errCode=0", "gamebox://nowhere" }) {
        page.simulateLinkNavigation(url);
        ui.pump();
        EXPECT_FALSE(page.isLoading()) << url;
        EXPECT_EQ(page.url(), game) << url;
        EXPECT_EQ(exerciser.stranded(), std::nullopt) << url;
    }
    page.simulateLinkNavigation("https://example.com/");
    EXPECT_EQ(pages->endLoad(page, 0.1), "the page's server is out of reach");
    EXPECT_EQ(exerciser.stranded(), std::nullopt);

    // The game's reload, whose page cannot connect.
    ASSERT_TRUE(post(*player, "historyBack"));
    ui.pump();
    ASSERT_TRUE(page.isLoading());
    EXPECT_EQ(pages->endLoad(page, 0.8), "the page cannot connect");
    EXPECT_EQ(page.url(), game);
    EXPECT_EQ(exerciser.stranded(), std::nullopt);
    EXPECT_EQ(stack->topViewController(), player.get());

    // A later page that breaks off half way shows what came of it, which need not hold the game's way
    // out: the player closes, upright, back to the screen it came from.
    page.simulateLinkNavigation(std::string(base) + "/mobile/game/next.html");
    ui.pump();
    EXPECT_EQ(pages->endLoad(page, 0.9), "the page fails half way");
    ui.pump();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_NE(ui.findText(JOVPlayGameWkWebViewVC::loadFailureMessage), nullptr);
    EXPECT_FALSE(Device::current().isInterfaceLandscape());
    ui.advance(JOVBaseTipsView::lifetime + 0.1);

    // A game whose page never ends, or comes with nothing painted, can be swiped away until its time
    // is up, and then closes.
    for (const double draw : { 0.97, 0.72 }) {
        SCOPED_TRACE(draw);
        auto endless = play("0", DeviceProfile::homeIndicator(), "1");
        auto& itsPage = *endless->wkWebview();
        ASSERT_TRUE(pages->endLoad(itsPage, draw));
        EXPECT_EQ(exerciser.stranded(), std::nullopt);
        ui.advance(JOVPlayGameWkWebViewVC::loadDeadlineSeconds);
        EXPECT_EQ(stack->viewControllers().size(), 1u) << "its time is up";
        EXPECT_FALSE(Device::current().isInterfaceLandscape());
        ui.advance(JOVBaseTipsView::lifetime + 0.1);
    }
}

// The game's page has its time from the start of its own navigation: still on its way by then, or
// come with nothing painted, it has failed, whatever the engine said meanwhile, and the player closes
// upright with a toast. A page that painted something in time plays on, whatever of it still loads;
// the page code and the agent are not the game's time; a page whose process ended on its way starts
// again with a new page code and its whole time; the time stands still while a panel of the page
// waits for its answer.
TEST_F(GamePlayerTest, AGameThatHasNotComeAndPaintedByItsDeadlineClosesUprightWithAToast)
{
    logIn();
    answerCode("code-1");
    using platform::web::PageContent;
    using platform::web::WebView;
    constexpr double deadline = JOVPlayGameWkWebViewVC::loadDeadlineSeconds;
    // Seconds of the game's time spent by the case, and what it last started counting from.
    double elapsed = 0;
    const auto wait = [&](double seconds) {
        ui.advance(seconds);
        elapsed += seconds;
    };
    const auto endsOnItsWay = [&](WebView& page) {
        const auto asked = codeRequests();
        page.terminateWebContentProcess();
        ui.pump();
        EXPECT_EQ(codeRequests(), asked + 1) << "a new page code";
        EXPECT_TRUE(page.isLoading());
        elapsed = 0;
    };
    struct Case {
        const char* name;
        std::function<void(JOVPlayGameWkWebViewVC&, WebView&)> meanwhile;
        bool closes;
    };
    const Case cases[] = {
        { "a page that never ends", [](auto&, WebView&) {}, true },
        { "a page that paints only after its time", [&](auto&, WebView&) { wait(deadline - 1); }, true },
        { "a page whose connection ended early, with nothing painted",
            [](auto&, WebView& page) { page.finishLoad("游戏", PageContent::nothing); }, true },
        { "a page that stopped its own load before anything came",
            [](auto&, WebView& page) { page.failProvisionalLoad(platform::web::WebError::stopped()); }, true },
        { "a page that painted in time while a picture of it still loads",
            [&](auto&, WebView& page) {
                wait(deadline - 1);
                page.paintContent();
            },
            false },
        { "a page that came blank and painted in time",
            [&](auto&, WebView& page) {
                page.finishLoad("游戏", PageContent::nothing);
                wait(20);
                page.paintContent();
            },
            false },
        { "a slow page that came in time", [&](auto&, WebView& page) {
             wait(deadline - 2);
             page.finishLoad("游戏");
         },
            false },
        { "a page whose process ended on its way, then came in its new time",
            [&](auto&, WebView& page) {
                wait(deadline - 1);
                endsOnItsWay(page);
                wait(deadline - 1);
                page.finishLoad("游戏");
            },
            false },
        { "a page whose process ended on its way, then trickled in", [&](auto&, WebView& page) {
             wait(deadline - 1);
             endsOnItsWay(page);
         },
            true },
        { "a panel answered a minute later, then the page painted in its time",
            [&](auto&, WebView& page) {
                wait(10);
                const auto reply = page.runJavaScriptAlert("欢迎");
                ui.advance(60);
                ASSERT_NE(ui.findText("欢迎"), nullptr);
                ASSERT_TRUE(ui.tapText("确认"));
                ASSERT_TRUE(reply->answered);
                wait(deadline - 11);
                page.paintContent();
            },
            false },
        { "a panel answered, then nothing painted", [&](auto&, WebView& page) {
             wait(10);
             page.runJavaScriptConfirm("继续？");
             ui.advance(60);
             ASSERT_TRUE(ui.tapText("确认"));
         },
            true },
    };
    for (const auto& [name, meanwhile, closes] : cases) {
        SCOPED_TRACE(name);
        auto player = play("0", DeviceProfile::homeIndicator(), "1");
        elapsed = 0;
        meanwhile(*player, *player->wkWebview());
        ui.advance(deadline - elapsed - 0.5);
        EXPECT_EQ(stack->topViewController(), player.get()) << "not before its time";
        ui.advance(1);
        if (!closes) {
            ui.advance(deadline);
            EXPECT_EQ(stack->topViewController(), player.get());
            EXPECT_EQ(ui.findText(JOVPlayGameWkWebViewVC::loadFailureMessage), nullptr);
            player->exitView();
            ui.pump();
            continue;
        }
        EXPECT_EQ(stack->viewControllers().size(), 1u);
        EXPECT_NE(ui.findText(JOVPlayGameWkWebViewVC::loadFailureMessage), nullptr);
        EXPECT_FALSE(app->allowRotation);
        EXPECT_EQ(Device::current().interfaceOrientation(), 1);
        EXPECT_EQ(ui.window().bounds(), (Rect { 0, 0, 375, 812 }));
        ui.advance(JOVBaseTipsView::lifetime + 0.1);
    }
}

// The engine's start, the page code and the agent can take their time on a busy phone: none of it is
// the game's. Until the game shows, the player is black with a waiting wheel and a back button that
// leaves it; once it shows, the game has the whole screen.
TEST_F(GamePlayerTest, UntilItsGameShowsThePlayerWaitsBlackWithAWayBackAndTheCodeIsNotTheGamesTime)
{
    logIn();
    answerCode("code-1");
    constexpr double deadline = JOVPlayGameWkWebViewVC::loadDeadlineSeconds;
    env.server().setHoldsReplies(true);
    auto player = play("0", DeviceProfile::homeIndicator(), "1");
    auto& page = *player->wkWebview();
    const auto& loading = player->loadingView();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isEffectivelyVisible());
    EXPECT_EQ(loading->frame(), player->view()->bounds());
    EXPECT_EQ(loading->backgroundColor(), Color::black());
    EXPECT_NE(ui.find<ActivityIndicator>(loading.get()), nullptr);
    EXPECT_EQ(ui.findIdentifier("back", loading.get()), loading->backButton().get());
    ui.advance(20);
    EXPECT_EQ(stack->topViewController(), player.get());
    ASSERT_EQ(env.server().heldReplyCount(codePath), 1u);
    env.server().deliverHeldReply(codePath, 0);
    env.server().setHoldsReplies(false);
    ui.pump();
    ASSERT_TRUE(page.isLoading()) << "the game's own navigation starts";
    ui.advance(deadline - 0.5);
    EXPECT_EQ(stack->topViewController(), player.get()) << "its time runs from its own navigation";
    page.paintContent();
    ui.pump();
    EXPECT_FALSE(loading->isEffectivelyVisible()) << "the game has the whole screen";
    ui.advance(deadline);
    EXPECT_EQ(stack->topViewController(), player.get());

    // A page that takes the game's place and shows nothing brings the wait back, and its back leaves.
    page.simulateLinkNavigation("http://box.example/mobile/game/next.html");
    ui.pump();
    EXPECT_TRUE(loading->isEffectivelyVisible());
    ASSERT_TRUE(ui.tap(*loading->backButton()));
    ui.pump();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_FALSE(app->allowRotation);
    EXPECT_EQ(ui.findText(JOVPlayGameWkWebViewVC::loadFailureMessage), nullptr);
}

// A later page of the game (a reload after "historyBack", a link) has its own time from its start; one
// that fails before it came leaves the game's page in place, with no time running.
TEST_F(GamePlayerTest, EveryLaterPageOfTheGameHasItsOwnDeadline)
{
    logIn();
    answerCode("code-1");
    constexpr double deadline = JOVPlayGameWkWebViewVC::loadDeadlineSeconds;
    auto player = play("0", DeviceProfile::homeIndicator(), "1");
    auto& page = *player->wkWebview();
    page.finishLoad("游戏");
    ui.advance(deadline + 5);
    ASSERT_EQ(stack->topViewController(), player.get());

    page.simulateLinkNavigation("http://box.example/mobile/game/next.html");
    ASSERT_TRUE(page.isLoading());
    page.failProvisionalLoad({ -1004, "cannot connect" });
    ui.advance(deadline + 5);
    ASSERT_EQ(stack->topViewController(), player.get()) << "the game's page stayed";

    ASSERT_TRUE(post(*player, "historyBack"));
    ui.pump();
    ASSERT_TRUE(page.isLoading());
    ui.advance(deadline - 0.5);
    EXPECT_EQ(stack->topViewController(), player.get());
    ui.advance(1);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_NE(ui.findText(JOVPlayGameWkWebViewVC::loadFailureMessage), nullptr);
}

// A landscape game cannot be swiped away once its page shows, the edge being its field; while the
// page shows nothing (its code or page still on its way, a page come blank, a new page that took the
// game's place), the swipe back (Escape in the window) leaves it, upright again.
TEST_F(GamePlayerTest, WhileItsPageShowsNothingALandscapeGameIsLeftByTheSwipeBack)
{
    logIn();
    answerCode("code-1");
    using platform::web::WebView;
    const std::pair<const char*, std::function<void(WebView&)>> moments[] = {
        { "its page on its way", [](WebView&) {} },
        { "its page come blank", [](WebView& page) { page.finishLoad("游戏", platform::web::PageContent::nothing); } },
        { "a new page in the game's place",
            [](WebView& page) {
                page.finishLoad("游戏");
                page.simulateLinkNavigation("http://box.example/mobile/game/next.html");
            } },
    };
    for (const auto& [moment, reach] : moments) {
        SCOPED_TRACE(moment);
        auto player = play("0", DeviceProfile::homeIndicator(), "1");
        reach(*player->wkWebview());
        ASSERT_TRUE(ui.swipeBack());
        EXPECT_EQ(stack->viewControllers().size(), 1u);
        EXPECT_FALSE(app->allowRotation);
        EXPECT_EQ(ui.window().bounds(), (Rect { 0, 0, 375, 812 }));
    }

    // Before its page code came.
    env.server().setHoldsReplies(true);
    play("0", DeviceProfile::homeIndicator(), "1");
    EXPECT_TRUE(ui.swipeBack());
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    env.server().setHoldsReplies(false);

    auto player = play("0", DeviceProfile::homeIndicator(), "1");
    player->wkWebview()->finishLoad("游戏");
    EXPECT_FALSE(ui.swipeBack()) << "the game shows: its edge is its own";
    EXPECT_EQ(stack->topViewController(), player.get());
}

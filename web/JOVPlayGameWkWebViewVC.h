#pragma once

#include "platform/core/Timer.h"
#include "platform/ui/ViewController.h"
#include "web/WebPageHost.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameLoadingView;

// The H5 game player: a web view without bars that loads the game's start page through a page code,
// so the game starts logged in. Opened with the game's id, screen type and full-screen flag by
// screens that have checked the login. A landscape game turns the app when the player is built and
// back to portrait whenever it disappears; the screen stays awake while it is shown. The game's
// pages mark their requests with the player's own agent and call back through script messages.
//
// The game is judged by what the user sees: it has come once its page has come and painted something
// a person can see, whatever its pictures, scripts or frames still load (see
// platform::web::WebView::hasPaintedContent). Until then the player shows black, with a waiting wheel
// and a back button (see GameLoadingView), and the swipe back (Escape in the window) leaves a
// landscape player too; once it shows, the game's own controls are its way out, a landscape game's
// edge being part of its field.
//
// A game that cannot show its controls closes the player, upright again, with a toast over the
// screen below: a start page that fails to load (an error page of the server counts as a failure),
// any page that broke off half way (what came of it need not hold the controls), a page that has
// shown nothing by its deadline, and a game whose process ended once it had come, or twice as it
// loaded (a crash, or a hang that was ended). The deadline's time runs from the start of the game
// page's own navigation (the engine's start, the page code and the agent are not the game's), afresh
// for a page loaded again after its process ended and for every later page that takes the game's
// place, and stands still while the page waits for the answer to one of its panels. A later load that
// fails before its page came leaves the game's page, and its controls, in place.
//
// Main thread only.
class JOVPlayGameWkWebViewVC : public platform::ui::ViewController, public WebPageHost {
public:
    // The product that ends the player's agent, after the web view's own agent and one blank.
    static constexpr char userAgentSuffix[] = "app/ruravo";
    // The defaults' key under which the player registers its agent for every later web view.
    static constexpr char userAgentDefaultsKey[] = "UserAgent";
    // How long a game that failed waits before the player closes.
    static constexpr double errorCloseDelay = 1.0;
    // How long the game's page has to come and paint something (see the class's comment).
    static constexpr double loadDeadlineSeconds = 30;
    // Said as the player closes because the game's page did not load, or because the game's process
    // ended.
    static constexpr char loadFailureMessage[] = "游戏加载失败，请稍后再试~";
    static constexpr char processFailureMessage[] = "游戏开小差啦，请稍后再试~";
    // The tab that "goMall" selects: the earn tab when every tab is shown.
    static constexpr std::size_t mallTabIndex = 3;

    std::string className() const override { return "JOVPlayGameWkWebViewVC"; }
    // The game has the whole screen.
    bool prefersStatusBarHidden() const override { return true; }

    const std::string& game_id() const { return m_gameId; }
    void setGame_id(std::string gameId) { m_gameId = std::move(gameId); }
    // "1" plays in landscape, anything else in portrait.
    const std::string& screen_type() const { return m_screenType; }
    void setScreen_type(std::string screenType) { m_screenType = std::move(screenType); }
    // "1" on a device with a bottom safe area leaves the top 34 points free.
    const std::string& fullscreen() const { return m_fullscreen; }
    void setFullscreen(std::string fullscreen) { m_fullscreen = std::move(fullscreen); }
    // Run after the page asked for a new login, which has cleared the stored login and closed the player.
    const std::function<void()>& block() const { return m_block; }
    void setBlock(std::function<void()> block) { m_block = std::move(block); }

    // The game's start page for the stored login:
    // "<base>/mobile/game/open_game/game_id/<id>/token/<token>/is_ios/1/pid/<promote id>.html".
    static std::string H5GameURL(const std::string& gameId);
    // The web view's own agent with userAgentSuffix as a product of its own, after exactly one blank
    // (a "/" or blank that ends the agent is dropped, and so is the mark of an agent that has it):
    // joined by a "/", the app's mark would make the agent's last version hold a "/", which no
    // engine sends.
    static std::string userAgentFromAgent(const std::string& agent);
    // The names a game may post to the player, in the order they are registered.
    static const std::vector<std::string>& scriptMessageNames();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void reloadWebViewWithCode(const std::string& code) override;
    // A refused page code closes the player before the message shows over the screen below.
    void willShowCodeFailure() override { exitView(); }
    // A player whose game never loads has nothing on it but black (and a landscape one no swipe
    // back): it closes, as it does when the code is refused.
    void didReceiveNoPageCode() override { exitView(); }
    // An error page of the server (a status of 400 or above) is not shown: its load fails.
    void decidePolicyForNavigationResponse(platform::web::WebView& webView, const platform::web::NavigationResponse& response,
        platform::web::NavigationResponseDecisionHandler decisionHandler) override;
    void didStartProvisionalNavigation(platform::web::WebView& webView) override;
    void didFinishNavigation(platform::web::WebView& webView) override;
    void didFailNavigation(platform::web::WebView& webView, const platform::web::WebError& error) override;
    void didFailProvisionalNavigation(platform::web::WebView& webView, const platform::web::WebError& error) override;
    void webContentProcessDidTerminate(platform::web::WebView& webView) override;
    // Takes the player, and only it, off its stack; a player no longer on a stack stays as it is.
    void exitView();

    // Customer service and the QQ group, through the QQ bridge.
    void clickServiceBtnWithQQ(const std::string& qq);
    void clickServiceKZKFURLStr(const std::string& url);
    void launcherQQGroupByNumber(const std::string& number);
    // Hands "<url>/token/<token>" to the browser, for an http(s) address of the operator's own site
    // (scheme, host and port) only.
    void addGameToDesktop(const nlohmann::json& body);
    // Dial links ask the system to call; WeChat and Alipay links go to those apps: only from the
    // operator's page and frame. A link that asks for a new window loads here.
    void decidePolicyForNavigationAction(platform::web::WebView& webView, const platform::web::NavigationAction& action,
        platform::web::NavigationDecisionHandler decisionHandler) override;

    // Every message the game posts arrives here, under one of scriptMessageNames().
    void didReceiveScriptMessage(platform::web::UserContentController& controller,
        const platform::web::ScriptMessage& message) override;

    // What shows while the game's page has painted nothing yet; hidden once it has.
    const std::shared_ptr<GameLoadingView>& loadingView() const { return m_loadingView; }

protected:
    platform::ui::ViewController& hostScreen() override { return *this; }
    bool showsJavaScriptPanels() const override { return true; }
    // The deadline's time stands still while the page waits for a panel's answer.
    std::shared_ptr<void> holdWhilePanelOpen() override;
    // A game that had come closes, as when its process ends after it loaded; one on its way loads
    // again with a new page code, and its time starts afresh with its page's navigation.
    void reloadAfterFailure() override;

private:
    bool isLandscapeGame() const { return m_screenType == "1"; }
    // Closes the player, if it is still on its stack, and says why over the screen below.
    void closeForFailure(const char* message);
    // Looks at what the game shows now, and lets the deadline's time run exactly while it shows
    // nothing after its navigation started, no reload after a failure waits for its page code, and no
    // panel of the page is open.
    void updateLoadClock();
    void loadDeadlinePassed();
    // What the page shows changed: the deadline and the swipe back follow.
    void pageDidChange();
    // A landscape player on screen can be swiped away only while its page has painted nothing.
    void updateSwipeBack();
    void setWKWebView();
    // Asks the web view for its own agent and, once it answers, registers and sets the player's.
    void setUserAgent();
    // Lets the app take landscape orientations (or only portrait again) and turns the device.
    static void turnApp(bool landscape);
    void gameErrBack();
    void backHome();
    void goMall();
    void h5shellAndAppReLogin();

    std::string m_gameId;
    std::string m_screenType;
    std::string m_fullscreen;
    std::function<void()> m_block;
    // Whether the game's own navigation has started; whether its page showed something when last
    // looked at (as it was when its process ended, until a page loads in its place), and whether it
    // ever did; whether a page that went with its process waits for its new page code.
    bool m_gameNavigationStarted { false };
    bool m_gameShowing { false };
    bool m_gameCame { false };
    bool m_awaitingRecovery { false };
    // How many of the page's panels wait for an answer.
    int m_openPanels { 0 };
    // The deadline, parked while its time stands still, and the time it had left when it was parked.
    std::unique_ptr<platform::core::Timer> m_loadDeadline;
    double m_loadTimeLeft { 0 };
    std::shared_ptr<GameLoadingView> m_loadingView;
    bool m_onScreen { false };
    bool m_reLoginAsked { false };
    // Whether the web view's own agent has answered (or failed to), and the page code that waits for it.
    bool m_userAgentSettled { false };
    std::optional<std::string> m_codeAwaitingUserAgent;
};

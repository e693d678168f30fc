#pragma once

#include "platform/ui/ViewController.h"
#include "web/WebPageHost.h"

#include <functional>
#include <string>

// The H5 game player: a web view without bars that loads the game's start page through a page code,
// so the game starts logged in. Opened with the game's id, screen type and full-screen flag by
// screens that have checked the login. Landscape play, the game's script messages and keeping the
// screen awake come with the game player's own work; for now it loads and shows the game.
//
// Main thread only.
class JOVPlayGameWkWebViewVC : public platform::ui::ViewController, public WebPageHost {
public:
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

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void reloadWebViewWithCode(const std::string& code) override;
    // The game's messages come with the player's own work; none is registered yet.
    void didReceiveScriptMessage(platform::web::UserContentController&, const platform::web::ScriptMessage&) override { }

private:
    void setWKWebView();

    std::string m_gameId;
    std::string m_screenType;
    std::string m_fullscreen;
    std::function<void()> m_block;
};

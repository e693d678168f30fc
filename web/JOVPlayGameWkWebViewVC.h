#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <functional>
#include <string>

// The H5 game player, opened with the game's id, screen type and full-screen flag. Its web page comes
// with the game player; for now it is the page that holds what it was given.
class JOVPlayGameWkWebViewVC : public JOVBaseViewController {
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

private:
    std::string m_gameId;
    std::string m_screenType;
    std::string m_fullscreen;
    std::function<void()> m_block;
};

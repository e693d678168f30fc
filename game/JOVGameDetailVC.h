#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <functional>
#include <string>

// A game's detail page, opened with the game's id from anywhere. Its header and tabs come with the
// game detail screens; for now it is the page with its open and close rules.
class JOVGameDetailVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVGameDetailVC"; }

    const std::string& game_id() const { return m_gameId; }
    void setGame_id(std::string gameId) { m_gameId = std::move(gameId); }
    // Opened from the launch advert: no swipe back while shown, and the back button runs the block
    // (which installs the tab bar) before it pops the page.
    bool isStartIcon() const { return m_isStartIcon; }
    void setIsStartIcon(bool isStartIcon) { m_isStartIcon = isStartIcon; }
    void setBlock(std::function<void()> block) { m_block = std::move(block); }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void clickBackBtn() override;

private:
    std::string m_gameId;
    bool m_isStartIcon { false };
    std::function<void()> m_block;
};

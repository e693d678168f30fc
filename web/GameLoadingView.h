#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace platform::ui {
class ActivityIndicator;
class Button;
}

// What the game player shows while its game's page has painted nothing yet: black, as the player is,
// with a waiting wheel in the middle and the way back at the top left, so that a game that takes its
// time, or never comes, never leaves the user without a sign or a way out. Main thread only.
class GameLoadingView : public platform::ui::View {
public:
    // The back button's picture, white on the black.
    static constexpr char backImageName[] = "detalis_bar_btn_back";

    explicit GameLoadingView(std::function<void()> back);

    std::string className() const override { return "GameLoadingView"; }
    void layoutSubviews() override;

    const std::shared_ptr<platform::ui::Button>& backButton() const { return m_back; }

private:
    std::shared_ptr<platform::ui::ActivityIndicator> m_wheel;
    std::shared_ptr<platform::ui::Button> m_back;
};

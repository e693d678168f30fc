#pragma once

#include "platform/core/Timer.h"
#include "platform/graphics/Color.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class Button;
}

// The wait before a new verification code may be asked for, shown on the code button: started after
// a code went out, it disables the button and shows the seconds left, from 60 down to 1, one tick a
// second on the main run loop; then the button is enabled again with its ready title. Each screen
// words the titles its own way. A new start begins again at 60 with the one timer.
//
// Owned by its screen: destroying it, or stop(), ends the ticking, so no tick reaches a screen that
// is gone. Main thread only.
class CodeCountdown {
public:
    using Format = std::function<std::string(long secondsLeft)>;

    static constexpr long startSeconds = 60;

    // `button` is held weakly.
    CodeCountdown(std::weak_ptr<platform::ui::Button> button, Format counting, std::string readyTitle);

    // Screens that colour the title by the state: one colour while counting, another when ready.
    void setTitleColors(platform::graphics::Color counting, platform::graphics::Color ready);

    void start();
    // Stops the ticking where it is; the button stays as it is.
    void stop();

    bool isCounting() const { return m_timer != nullptr; }
    // What the button shows while counting; 0 when ready again.
    long secondsLeft() const { return m_secondsLeft; }

private:
    void tick();

    std::weak_ptr<platform::ui::Button> m_button;
    Format m_counting;
    std::string m_readyTitle;
    std::optional<platform::graphics::Color> m_countingColor;
    std::optional<platform::graphics::Color> m_readyColor;
    long m_secondsLeft { 0 };
    std::unique_ptr<platform::core::Timer> m_timer;
};

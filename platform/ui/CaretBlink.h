#pragma once

#include <memory>

namespace platform::core {
class Timer;
}

namespace platform::ui {

// A text input's caret blinking: shown, then hidden, each intervalSeconds on the run loop's clock
// while the input has the focus, and shown steadily again from each edit or move of the caret. The
// input owns it; main thread only.
class CaretBlink {
public:
    static constexpr double intervalSeconds = 0.5;

    CaretBlink();
    ~CaretBlink();
    CaretBlink(const CaretBlink&) = delete;
    CaretBlink& operator=(const CaretBlink&) = delete;

    // Shown from now, blinking on while `focused`.
    void restart(bool focused);
    void stop();
    bool isOn() const { return m_on; }

private:
    bool m_on { true };
    std::unique_ptr<core::Timer> m_timer;
};

} // namespace platform::ui

/*
 * Counts down on a code button with one repeating timer, which exists only while counting and so
 * doubles as the state behind isCounting(). Its callback captures the raw object, which works
 * because the object owns the timer.
 */
#include "account/CodeCountdown.h"

#include "platform/ui/Button.h"

CodeCountdown::CodeCountdown(std::weak_ptr<platform::ui::Button> button, Format counting, std::string readyTitle)
    : m_button(std::move(button))
    , m_counting(std::move(counting))
    , m_readyTitle(std::move(readyTitle))
{
}

void CodeCountdown::setTitleColors(platform::graphics::Color counting, platform::graphics::Color ready)
{
    m_countingColor = counting;
    m_readyColor = ready;
}

void CodeCountdown::start()
{
    stop();
    // The button shows 60 at once; the first tick, a second later, shows 59, and the 60th ends the
    // count.
    m_secondsLeft = startSeconds;
    if (auto button = m_button.lock()) {
        button->setEnabled(false);
        button->setTitle(m_counting(m_secondsLeft));
        if (m_countingColor)
            button->setTitleColor(*m_countingColor, platform::ui::ControlState::normal);
    }
    m_timer = platform::core::Timer::scheduled(1.0, platform::core::Timer::Repeats::yes, [this] { tick(); });
}

void CodeCountdown::stop()
{
    m_timer.reset();
}

void CodeCountdown::tick()
{
    --m_secondsLeft;
    // The count goes on without the button, so the timer still ends by itself.
    auto button = m_button.lock();
    if (m_secondsLeft > 0) {
        if (button)
            button->setTitle(m_counting(m_secondsLeft));
        return;
    }
    m_timer.reset();
    if (button) {
        button->setEnabled(true);
        button->setTitle(m_readyTitle);
        if (m_readyColor)
            button->setTitleColor(*m_readyColor, platform::ui::ControlState::normal);
    }
}

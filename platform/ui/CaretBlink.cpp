#include "platform/ui/CaretBlink.h"

#include "platform/core/Timer.h"

namespace platform::ui {

CaretBlink::CaretBlink() = default;

CaretBlink::~CaretBlink() = default;

void CaretBlink::restart(bool focused)
{
    m_on = true;
    if (!focused) {
        m_timer.reset();
        return;
    }
    m_timer = core::Timer::scheduled(intervalSeconds, core::Timer::Repeats::yes, [this] { m_on = !m_on; });
}

void CaretBlink::stop()
{
    m_timer.reset();
    m_on = true;
}

} // namespace platform::ui

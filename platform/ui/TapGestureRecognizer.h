#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

// A tap, or several in quick succession when `numberOfTapsRequired` asks for them.
class TapGestureRecognizer final : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired() const { return m_taps; }
    void setNumberOfTapsRequired(int taps) { m_taps = taps; }

private:
    int m_taps { 1 };
};

} // namespace platform::ui

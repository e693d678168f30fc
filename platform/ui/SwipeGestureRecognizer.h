#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

enum class SwipeDirection { right, left, up, down };

// A quick stroke in one direction.
class SwipeGestureRecognizer final : public GestureRecognizer {
public:
    SwipeGestureRecognizer(SwipeDirection direction, Action action)
        : GestureRecognizer(std::move(action))
        , m_direction(direction)
    {
    }

    SwipeDirection direction() const { return m_direction; }

private:
    SwipeDirection m_direction;
};

} // namespace platform::ui

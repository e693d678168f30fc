#pragma once

#include <functional>
#include <string>

namespace platform::ui {

enum class AlertActionStyle { standard, cancel, destructive };

// One button of an alert or action sheet. Its handler runs after the alert has gone.
struct AlertAction {
    std::string title;
    AlertActionStyle style { AlertActionStyle::standard };
    std::function<void()> handler;
    bool enabled { true };
};

} // namespace platform::ui

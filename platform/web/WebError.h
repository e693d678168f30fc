#pragma once

#include <string>

namespace platform::web {

// Why a navigation or a script failed.
struct WebError {
    // A navigation that a newer one replaced before it ended.
    static constexpr int cancelledCode = -999;
    // A navigation whose response the navigation delegate cancelled.
    static constexpr int interruptedByPolicyCode = 102;

    int code { 0 };
    std::string message;

    static WebError cancelled() { return { cancelledCode, "cancelled" }; }
    static WebError interruptedByPolicy() { return { interruptedByPolicyCode, "Frame load interrupted by policy change" }; }
    bool operator==(const WebError&) const = default;
};

} // namespace platform::web

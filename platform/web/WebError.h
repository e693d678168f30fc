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
    // Whether the load has ended with this failure: false for a navigation that a newer one replaced,
    // true for a cancelled one that nothing replaced (the page stopped it).
    bool endsLoad { false };

    static WebError cancelled() { return { cancelledCode, "cancelled" }; }
    static WebError stopped() { return { cancelledCode, "stopped", true }; }
    static WebError interruptedByPolicy() { return { interruptedByPolicyCode, "Frame load interrupted by policy change" }; }
    bool operator==(const WebError&) const = default;
};

} // namespace platform::web

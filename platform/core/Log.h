#pragma once

#include <functional>
#include <string_view>

namespace platform::core {

// Diagnostics for developers. Never log a token or a password.
class Log {
public:
    enum class Level { debug, info, warning, error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void write(Level level, std::string_view message);
    static void info(std::string_view message) { write(Level::info, message); }
    static void warning(std::string_view message) { write(Level::warning, message); }
    static void error(std::string_view message) { write(Level::error, message); }

    // Replaces the sink (standard error by default); returns the previous one. Tests capture with it.
    static Sink setSink(Sink sink);
};

} // namespace platform::core

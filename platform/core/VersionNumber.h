#pragma once

#include <string_view>

namespace platform::core {

// Dotted version texts ("16.0", "1.2.10") compared part by part as numbers: each part reads as its
// leading number (none as 0) and a missing part counts as 0, so "1.9.9" is older than "2.0" and
// "2.0" equals "2".
class VersionNumber {
public:
    VersionNumber() = delete;

    // Negative when `a` is older than `b`, zero when they are the same version, positive when newer.
    static int compare(std::string_view a, std::string_view b);
};

} // namespace platform::core

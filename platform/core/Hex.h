#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::core {

// Bytes as lower-case hexadecimal text, two digits a byte, and back.
class Hex {
public:
    Hex() = delete;

    static std::string encode(std::string_view bytes);
    // Nothing for a text of odd length or with any character but "0-9a-f".
    static std::optional<std::string> decode(std::string_view hex);
};

} // namespace platform::core

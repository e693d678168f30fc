#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::core {

// Bytes as lower-case hexadecimal text, two digits a byte, and back. Header-only, so that the demo
// server's token checks share it without linking the platform layer.
class Hex {
public:
    Hex() = delete;

    static std::string encode(std::string_view bytes)
    {
        static constexpr char digits[] = "0123456789abcdef";
        std::string hex;
        hex.reserve(bytes.size() * 2);
        for (const unsigned char byte : bytes) {
            hex.push_back(digits[byte >> 4]);
            hex.push_back(digits[byte & 0xf]);
        }
        return hex;
    }

    // Nothing for a text of odd length or with any character but "0-9a-f".
    static std::optional<std::string> decode(std::string_view hex)
    {
        if (hex.size() % 2 != 0)
            return std::nullopt;
        std::string bytes;
        bytes.reserve(hex.size() / 2);
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int high = nibble(hex[i]);
            const int low = nibble(hex[i + 1]);
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes.push_back(static_cast<char>(high * 16 + low));
        }
        return bytes;
    }

    // The value of a hexadecimal digit of either case; -1 for any other character.
    static int digitValue(char c)
    {
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return nibble(c);
    }

private:
    static int nibble(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    }
};

} // namespace platform::core

#pragma once

#include <cstdint>

namespace platform::graphics {

// RGBA, each component 0...1.
struct Color {
    double red { 0 };
    double green { 0 };
    double blue { 0 };
    double alpha { 0 };

    // 0xRRGGBB.
    static constexpr Color fromRGB(std::uint32_t rgb, double alpha = 1.0)
    {
        return { ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha };
    }
    static constexpr Color white(double alpha = 1.0) { return { 1, 1, 1, alpha }; }
    static constexpr Color black(double alpha = 1.0) { return { 0, 0, 0, alpha }; }
    static constexpr Color clear() { return { 0, 0, 0, 0 }; }

    constexpr Color withAlpha(double newAlpha) const { return { red, green, blue, newAlpha }; }
    constexpr bool isClear() const { return alpha <= 0; }
    bool operator==(const Color&) const = default;
};

} // namespace platform::graphics

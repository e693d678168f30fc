#pragma once

#include <string>

namespace platform::graphics {

// A font as the app names it, mapped onto the fonts installed here by `named`:
// - the system font, "PingFang-SC-<Weight>" and "PingFangSC-<Weight>" draw in Noto Sans CJK SC with
//   the weight of the suffix (Regular, Medium, Semibold, Bold, Heavy; Light, Thin and Ultralight
//   draw regular, as there is no lighter cut here);
// - "Helvetica", "Helvetica-Bold", "Helvetica-Oblique" and "Helvetica-BoldOblique" draw in
//   Liberation Sans of that weight and slant;
// - any other face ("MicrosoftYaHei" among them) draws as the system font.
// Sizes are in points.
struct Font {
    enum class Weight { regular, medium, semibold, bold, heavy };

    // The face name the app asked for ("" for the system font), kept for inspection.
    std::string name;
    // The installed family that draws it (a fontconfig family name).
    std::string family { systemFamily };
    double size { 17 };
    Weight weight { Weight::regular };
    bool italic { false };

    static constexpr char systemFamily[] = "Noto Sans CJK SC";
    static constexpr char latinFamily[] = "Liberation Sans";

    static Font system(double size, Weight weight = Weight::regular);
    static Font boldSystem(double size) { return system(size, Weight::bold); }
    static Font named(const std::string& name, double size);

    bool operator==(const Font&) const = default;
};

} // namespace platform::graphics

#pragma once

#include <string>

namespace platform::graphics {

// A font as the app names it. `named` maps the phone's face names onto fonts installed here:
// the system font, "PingFang-SC-*" and "PingFangSC-*" to Noto Sans CJK SC with the weight of the
// suffix (Regular, Medium, Bold, Heavy), "Helvetica-Bold" to Liberation Sans Bold, and any other
// face (e.g. "MicrosoftYaHei") to the system font.
struct Font {
    enum class Weight { regular, medium, semibold, bold, heavy };

    // The face name the app asked for ("" for the system font), kept for inspection.
    std::string name;
    // The installed family that draws it (a fontconfig family name).
    std::string family { "Noto Sans CJK SC" };
    double size { 17 };
    Weight weight { Weight::regular };
    bool italic { false };

    static Font system(double size, Weight weight = Weight::regular);
    static Font boldSystem(double size) { return system(size, Weight::bold); }
    static Font named(const std::string& name, double size);

    bool operator==(const Font&) const = default;
};

} // namespace platform::graphics

#pragma once

#include <optional>
#include <string>

namespace demo {

// A real name and national ID number as the app checks them before it sends them, so that the server
// takes exactly what the app's forms let through: a name of 2 to 25 characters, each a CJK ideograph
// from U+4E00 to U+9FA5; an ID number (white space at either end aside) of 15 digits or of 17 digits
// and a check character, starting with a province's code and holding a real birth date, the 18
// characters' check character matching the rest.
class RealNameRule {
public:
    RealNameRule() = delete;

    // The app's message for the first part that fails, or nothing for a name and number it accepts.
    static std::optional<std::string> refusal(const std::string& name, const std::string& idCard);
    static bool isWellFormedIdNumber(const std::string& idCard);
};

} // namespace demo

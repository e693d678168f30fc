#pragma once

#include "foundation/store/Text.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <string>

// The rules every screen shares: the design-pixel scale of layout and font sizes, colours from hex
// texts, date texts, the input validators of the account, wallet and address forms, and the two
// launch checks behind the privacy consent and the update prompt. No state of its own.
//
// The launch checks and the pixel rule read the current environment (bundle, user defaults,
// device), so they belong to the main thread; the rest may run anywhere.
class JOVToolClass {
public:
    JOVToolClass() = delete;

    // Points for a size given in design pixels: the design is 1080 pixels wide for a 360-point
    // screen, so points = (px / 3, truncated toward zero) x screen width / 360, with the width read
    // at every call. Not rounded; 1 and 2 px give 0. The three names say only what the caller sizes.
    static double heightWithPX(std::int32_t px);
    static double weightWithPX(std::int32_t px);
    static double sizeWithPX(std::int32_t px);

    // "#2089FE", "2089fe", " 0x2089FE " or "0X#2089FE": red, green and blue from the three hex pairs
    // with `alpha` (held to 0...1). Any text that does not come down to six characters, no text
    // included, gives opaque black, whatever the alpha.
    static platform::graphics::Color getColorWithHexString(const Text& hex, double alpha);

    // The width and height of `text` in `font`, wrapped at the maximum width and cut at the maximum
    // height (0 = unlimited), laid out as labels lay it out.
    static platform::graphics::Size sizeWithString(const Text& text, const platform::graphics::Font& font,
        platform::graphics::Size maxSize);

    // A copy of `base` whose first occurrence of `part` has the colour; no part, or one that does not
    // occur, gives the plain copy.
    static platform::graphics::AttributedString mutAttStrWithBaseStr(const Text& base, const Text& part,
        platform::graphics::Color color);

    // Seconds since 1970 as text (a text that is no number reads as 0), in the device's time zone.
    // "MM-dd   HH:mm", three blanks between day and hour.
    static std::string timeMDHMWithString(const Text& seconds);
    // "yyyy-MM-dd HH:mm:ss".
    static std::string timeYMDHMSWithString(const Text& seconds);
    // Today's date against the moment's: "0" when today is later, "1" on the same day, "2" when
    // today is earlier.
    static std::string timeWithString(const Text& seconds);

    // Each validator fails on no text.
    static bool isValidateEmail(const Text& text);
    // 6 to 15 ASCII letters and digits: the rule of account names, passwords and payment passwords.
    static bool isLetterOrNumberWithStr(const Text& text);
    // One or more characters, each from U+4E00 to U+9FA5: the rule of real names.
    static bool isChineseWith(const Text& text);
    // A national identity number: 15 digits, or 17 digits and a check character, with a known
    // region code and a real birth date; blanks at either end are ignored.
    static bool judgeIdentityStringValid(const Text& text);
    // Exactly 11 ASCII digits.
    static bool isPhoneNumberWithStr(const Text& text);

    // True on the first call for the bundle's build ("CFBundleVersion"), which it then stores, and
    // false on every later call until the build changes.
    static bool canShowNewFeature();
    // True when the stored app information names a newer version than the bundle's
    // "CFBundleShortVersionString". Versions compare part by part as numbers ("1.2.10" is newer
    // than "1.2.9", "2.0" than "1.9.9"), a missing part counting as 0. No stored app information
    // means no.
    static bool canShowUploadView();
};

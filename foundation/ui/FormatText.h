#pragma once

#include <initializer_list>
#include <string>

// Texts with "%@" places, as the app's fixed texts are written.
class FormatText {
public:
    // Fills each "%@" of `format` with the next value, in one pass: a value that itself holds "%@" (a
    // title from the server, say) is taken as it is and never filled in turn. Places beyond the values
    // stay as they are.
    static std::string fill(const std::string& format, std::initializer_list<std::string> values);
};

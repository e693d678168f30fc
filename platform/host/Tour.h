#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/SwipeGestureRecognizer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// One step of a scripted visit to the app, as written on one line of a tour file.
struct TourStep {
    enum class Kind { wait, tap, tapAt, tapTab, type, back, swipe, shot, dump, draw, expect, expectNot, expectVideo, background, foreground, pick,
        openURL, openLink, pageMessage, pageLink, pagePanel };

    Kind kind { Kind::wait };
    // The text to find, type or name a file by; a page message's name or a panel's kind.
    std::string text;
    // A page message's body, a panel's text.
    std::string detail;
    double seconds { 0 };
    std::size_t tabIndex { 0 };
    // Where a tap-at lands, in window points.
    graphics::Point point;
    ui::SwipeDirection direction { ui::SwipeDirection::left };
    // Where it was written, for messages.
    int line { 0 };
    std::string source;
};

// A tour: the steps of a file, in order.
class Tour {
public:
    struct Parsed;

    // Blank lines and lines starting with "#" are skipped; anything else must be a step. A line that
    // is not UTF-8 text is refused, whatever it holds.
    static Parsed parse(std::string_view text);
    // One step, or the reason the line is not one. Blank and comment lines give neither.
    static Parsed parseLine(std::string_view line, int lineNumber);

    std::vector<TourStep> steps;
};

struct Tour::Parsed {
    Tour tour;
    // The first line that is not a step, with the reason.
    std::string error;
    bool ok() const { return error.empty(); }
};

} // namespace platform::host

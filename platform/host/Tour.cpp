#include "platform/host/Tour.h"

#include "platform/core/Unicode.h"

#include <charconv>
#include <map>

namespace platform::host {

namespace {

using Kind = TourStep::Kind;

bool readNonNegative(std::string_view text, double& number)
{
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && at == end && number >= 0;
}

// Two numbers from 0 up, apart by blanks.
bool readPoint(std::string_view text, graphics::Point& point)
{
    const auto space = text.find(' ');
    if (space == std::string_view::npos)
        return false;
    const auto y = core::Unicode::trimmingWhitespaceAndNewlines(text.substr(space + 1));
    return readNonNegative(text.substr(0, space), point.x) && readNonNegative(y, point.y);
}

bool readIndex(std::string_view text, std::size_t& index)
{
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, index);
    return error == std::errc() && at == end;
}

} // namespace

Tour::Parsed Tour::parseLine(std::string_view rawLine, int lineNumber)
{
    Parsed parsed;
    // Whatever a step carries reaches the app's texts, its pages and its JSON: only text may.
    if (!core::Unicode::isValidUtf8(rawLine)) {
        parsed.error = "line " + std::to_string(lineNumber) + ": not UTF-8 text: "
            + core::Unicode::sanitized(core::Unicode::trimmingWhitespaceAndNewlines(rawLine));
        return parsed;
    }
    const std::string_view line = core::Unicode::trimmingWhitespaceAndNewlines(rawLine);
    if (line.empty() || line.front() == '#')
        return parsed;

    const auto space = line.find(' ');
    const std::string command(line.substr(0, space));
    const std::string_view argument = space == std::string_view::npos
        ? std::string_view()
        : core::Unicode::trimmingWhitespaceAndNewlines(line.substr(space + 1));
    const auto fail = [&](const std::string& why) {
        parsed.error = "line " + std::to_string(lineNumber) + ": " + why + ": " + std::string(line);
        return parsed;
    };

    static const std::map<std::string, Kind> kinds {
        { "wait", Kind::wait }, { "tap", Kind::tap }, { "tap-at", Kind::tapAt }, { "tap-tab", Kind::tapTab }, { "type", Kind::type },
        { "back", Kind::back }, { "swipe", Kind::swipe }, { "shot", Kind::shot }, { "dump", Kind::dump },
        { "draw", Kind::draw }, { "expect", Kind::expect }, { "expect-not", Kind::expectNot }, { "expect-video", Kind::expectVideo },
        { "background", Kind::background }, { "foreground", Kind::foreground }, { "pick", Kind::pick },
        { "open-url", Kind::openURL }, { "open-link", Kind::openLink }, { "page-message", Kind::pageMessage },
        { "page-link", Kind::pageLink }, { "page-panel", Kind::pagePanel },
    };
    const auto kind = kinds.find(command);
    if (kind == kinds.end())
        return fail("unknown step");

    TourStep step;
    step.kind = kind->second;
    step.line = lineNumber;
    step.source = std::string(line);
    switch (step.kind) {
    case Kind::back:
    case Kind::draw:
    case Kind::expectVideo:
    case Kind::background:
    case Kind::foreground:
        if (!argument.empty())
            return fail(command + " takes nothing");
        break;
    case Kind::wait:
        if (!readNonNegative(argument, step.seconds))
            return fail("wait takes a number of seconds");
        break;
    case Kind::tapAt:
        if (!readPoint(argument, step.point))
            return fail("tap-at takes two numbers of points, across and down");
        break;
    case Kind::tapTab:
        if (!readIndex(argument, step.tabIndex))
            return fail("tap-tab takes a tab number from 0");
        break;
    case Kind::swipe: {
        static const std::map<std::string_view, ui::SwipeDirection> directions {
            { "left", ui::SwipeDirection::left }, { "right", ui::SwipeDirection::right },
            { "up", ui::SwipeDirection::up }, { "down", ui::SwipeDirection::down },
        };
        const auto direction = directions.find(argument);
        if (direction == directions.end())
            return fail("swipe takes left, right, up or down");
        step.direction = direction->second;
        break;
    }
    case Kind::shot:
    case Kind::dump:
        // The name becomes a file in the shots folder, so it may not lead anywhere else.
        if (argument.empty() || argument.find('/') != std::string_view::npos || argument == "." || argument == "..")
            return fail(command + " takes a file name");
        step.text = std::string(argument);
        break;
    case Kind::pick:
        if (argument.empty())
            return fail("pick takes a picture file");
        step.text = std::string(argument);
        break;
    case Kind::openURL:
    case Kind::openLink:
    case Kind::pageLink:
        if (argument.empty() || argument.find(':') == std::string_view::npos)
            return fail(command + " takes a URL");
        step.text = std::string(argument);
        break;
    case Kind::pageMessage:
    case Kind::pagePanel: {
        const auto gap = argument.find(' ');
        step.text = std::string(argument.substr(0, gap));
        step.detail = gap == std::string_view::npos ? std::string() : std::string(core::Unicode::trimmingWhitespaceAndNewlines(argument.substr(gap + 1)));
        if (step.text.empty())
            return fail(command + (step.kind == Kind::pageMessage ? " takes a message name" : " takes alert, confirm or prompt"));
        if (step.kind == Kind::pagePanel && step.text != "alert" && step.text != "confirm" && step.text != "prompt")
            return fail("page-panel takes alert, confirm or prompt");
        break;
    }
    case Kind::tap:
    case Kind::type:
    case Kind::expect:
    case Kind::expectNot:
        if (argument.empty())
            return fail(command + " takes a text");
        step.text = std::string(argument);
        break;
    }
    parsed.tour.steps.push_back(std::move(step));
    return parsed;
}

Tour::Parsed Tour::parse(std::string_view text)
{
    Parsed parsed;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        auto one = parseLine(line, ++lineNumber);
        if (!one.ok())
            return one;
        for (auto& step : one.tour.steps)
            parsed.tour.steps.push_back(std::move(step));
    }
    return parsed;
}

} // namespace platform::host

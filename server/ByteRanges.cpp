#include "server/ByteRanges.h"

#include "server/RequestHead.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace demo {

namespace {

// A range as written: "first-last", "first-" (to the end) or "-count" (the last bytes).
struct Written {
    std::optional<std::uint64_t> first;
    std::optional<std::uint64_t> last;
};

std::optional<std::uint64_t> numberIn(std::string_view digits)
{
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

std::optional<Written> rangeIn(std::string_view text)
{
    const auto dash = text.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto before = text.substr(0, dash);
    const auto after = text.substr(dash + 1);
    Written range { before.empty() ? std::nullopt : numberIn(before), after.empty() ? std::nullopt : numberIn(after) };
    if ((!before.empty() && !range.first) || (!after.empty() && !range.last) || (!range.first && !range.last))
        return std::nullopt;
    return range;
}

} // namespace

std::optional<std::string> ByteRanges::narrowed(std::string_view value)
{
    // The library reads a value its own way (it decodes "%2C" into a comma, takes other blanks, reads
    // "-" as the whole file): only a value read here is passed on, and anything else asks for the
    // whole file.
    constexpr std::string_view unit = "bytes=";
    if (!value.starts_with(unit))
        return std::string();
    std::vector<Written> ranges;
    for (std::string_view rest = value.substr(unit.size());;) {
        const auto comma = rest.find(',');
        const auto range = rangeIn(RequestHead::withoutBlanks(rest.substr(0, comma)));
        if (!range)
            return std::string();
        ranges.push_back(*range);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (ranges.size() == 1)
        return std::nullopt;
    // Where one of several ranges runs to the end or counts from it, how they meet depends on the
    // file's length, which is not known here.
    const bool allBounded = std::all_of(ranges.begin(), ranges.end(), [](const Written& range) { return range.first && range.last; });
    if (!allBounded)
        return std::string();
    std::sort(ranges.begin(), ranges.end(), [](const Written& a, const Written& b) { return *a.first < *b.first; });
    std::uint64_t first = *ranges.front().first;
    std::uint64_t last = *ranges.front().last;
    for (const auto& range : ranges) {
        if (*range.first > *range.last || *range.first > last + 1)
            return std::string();
        last = std::max(last, *range.last);
    }
    return std::string(unit) + std::to_string(first) + "-" + std::to_string(last);
}

} // namespace demo

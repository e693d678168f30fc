#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace demo {

// What a request's byte ranges ("Range: bytes=...") may ask of the server: one range, or ranges that
// merge into one. Several ranges that overlap or repeat would have a reply built of the same bytes
// again and again (five hundred copies of a file from a header of a few kilobytes), and disjoint ones
// a reply of parts whose headers make it larger than the file; both are answered with the whole file,
// which a server may always send instead of ranges, as is a value that is no list of byte ranges as
// read here. A single range read here goes on as it is.
class ByteRanges {
public:
    ByteRanges() = delete;

    // The value to send on in place of `value`: nothing to keep it as it is, "" to drop the header
    // (the whole file), or the one range that the ranges merge into.
    static std::optional<std::string> narrowed(std::string_view value);
};

} // namespace demo

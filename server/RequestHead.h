#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace demo {

// The head of a request as the demo server's listener frames it: how long the request is, and the
// lines it changes before the library reads the request. The library parses the head again, so the
// two must read it alike: a head that they could read differently (a blank between a name and its
// colon, a line without a colon or folded onto the one before, a CR or LF alone) is refused here,
// and the library only ever reads what lies within the frame read here.
class RequestHead {
public:
    // A whole line of the head, its CRLF included.
    struct Line {
        std::size_t at { 0 };
        std::size_t length { 0 };
    };

    // The head of `bytes`, which end with the blank line that ends it; or the status line of the
    // answer that refuses it ("400 Bad Request").
    static RequestHead parse(std::string_view bytes);
    // `text` without the spaces and tabs at either end, as a header's value and its parts are read.
    static std::string_view withoutBlanks(std::string_view text);

    // The status that refuses the request; empty when it may be read.
    std::string refusal;
    // The path of its target, without the query.
    std::string path;
    std::optional<std::size_t> contentLength;
    // An "Expect: 100-continue" line, which the listener answers itself.
    std::optional<Line> expectation;
    // The "Range" line and its value.
    std::optional<Line> range;
    std::string rangeValue;
};

} // namespace demo

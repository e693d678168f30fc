#include "server/RequestHead.h"

#include <algorithm>
#include <charconv>

namespace demo {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
    });
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Whether every CR of the head begins a CRLF and every LF ends one.
bool hasOnlyWholeLineEnds(std::string_view head)
{
    for (std::size_t at = 0; at < head.size(); ++at) {
        if (head[at] == '\r' && (at + 1 == head.size() || head[at + 1] != '\n'))
            return false;
        if (head[at] == '\n' && (at == 0 || head[at - 1] != '\r'))
            return false;
    }
    return true;
}

} // namespace

std::string_view RequestHead::withoutBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

RequestHead RequestHead::parse(std::string_view bytes)
{
    RequestHead head;
    const auto refused = [&head](const char* status) {
        head.refusal = status;
        return head;
    };
    if (!hasOnlyWholeLineEnds(bytes))
        return refused("400 Bad Request");
    const auto lineEnd = bytes.find("\r\n");
    const auto requestLine = bytes.substr(0, lineEnd);
    const auto targetStart = requestLine.find(' ');
    const auto targetEnd = requestLine.find(' ', targetStart == std::string_view::npos ? 0 : targetStart + 1);
    if (targetStart == std::string_view::npos || targetEnd == std::string_view::npos)
        return refused("400 Bad Request");
    const auto target = requestLine.substr(targetStart + 1, targetEnd - targetStart - 1);
    head.path = std::string(target.substr(0, target.find('?')));
    bool chunked = false;
    // The lines after the request line, up to the blank one that ends the head.
    for (std::size_t at = lineEnd + 2; at + 2 < bytes.size();) {
        const auto next = bytes.find("\r\n", at);
        const auto line = bytes.substr(at, next - at);
        const auto colon = line.find(':');
        // A folded line, a line without a name, a name that a blank ends before its colon: the
        // library would take the line for another header or skip it.
        if (colon == std::string_view::npos || colon == 0 || isBlank(line.front()) || isBlank(line[colon - 1]))
            return refused("400 Bad Request");
        const auto name = line.substr(0, colon);
        const auto value = withoutBlanks(line.substr(colon + 1));
        const Line whole { at, next + 2 - at };
        if (equalsIgnoringCase(name, "Content-Length")) {
            std::size_t parsed = 0;
            const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
            if (value.empty() || error != std::errc() || stop != value.data() + value.size() || (head.contentLength && *head.contentLength != parsed))
                return refused("400 Bad Request");
            head.contentLength = parsed;
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            chunked = true;
        } else if (equalsIgnoringCase(name, "Expect") && equalsIgnoringCase(value, "100-continue")) {
            head.expectation = whole;
        } else if (equalsIgnoringCase(name, "Range")) {
            // Two would leave the library a choice.
            if (head.range)
                return refused("400 Bad Request");
            head.range = whole;
            head.rangeValue = std::string(value);
        }
        at = next + 2;
    }
    if (chunked)
        return refused("411 Length Required");
    return head;
}

} // namespace demo

/*
 * Turns the host text of an address into the form a browser writes, or into nothing where it is no
 * valid host. Both entry points send bracketed text to the IPv6 reader. parseSpecial otherwise
 * decodes and lowers a domain, then reads it as IPv4 if its last label is a number; parseOpaque
 * only checks and escapes bytes. Addresses are parsed to numbers and written anew, so different
 * spellings of one address end as the same text.
 */
#include "platform/net/UrlHost.h"

#include "platform/core/Hex.h"
#include "platform/net/Url.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

namespace platform::net {

namespace {

using Pieces = std::array<std::uint16_t, 8>;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What no host may hold; a domain may hold none of these either, nor a control, "%" or DEL.
bool isForbiddenHostByte(unsigned char c)
{
    static constexpr char forbidden[] = "\0\t\n\r #/:<>?@[\\]^|";
    // The list begins with a zero byte, so its length is given outright; measured as a C string it
    // would be empty. The one taken off is the closing zero.
    return std::string_view(forbidden, sizeof(forbidden) - 1).find(static_cast<char>(c)) != std::string_view::npos;
}

bool isForbiddenDomainByte(unsigned char c)
{
    return isForbiddenHostByte(c) || c < 0x20 || c == '%' || c == 0x7f;
}

// Returns at least one part, so callers may use back() unasked: "" gives one empty part and "a."
// gives "a" and "". The parts are views into `text` and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// One number of an IPv4 address: decimal, octal after a "0", hex after "0x"; nothing for a text that
// is none. Values past the range of any address stop growing, so that no text overflows.
std::optional<std::uint64_t> parseIPv4Number(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // A lone "0" stays decimal. "0x" with nothing after it is 0, and "08" is no number, as 8 is
    // not an octal digit.
    int radix = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        radix = 16;
    } else if (text.size() >= 2 && text[0] == '0') {
        text.remove_prefix(1);
        radix = 8;
    }
    // Above the largest limit parseIPv4 compares with, 2^32, so a capped value is still refused
    // there; sixteen times the cap is far inside 64 bits.
    constexpr std::uint64_t beyondAnyAddress = std::uint64_t { 1 } << 40;
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = core::Hex::digitValue(c);
        if (digit < 0 || digit >= radix)
            return std::nullopt;
        value = std::min(value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit), beyondAnyAddress);
    }
    return value;
}

std::string serializeIPv4(unsigned long address)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        text += std::to_string((address >> shift) & 0xff);
        if (shift > 0)
            text.push_back('.');
    }
    return text;
}

// The URL Standard's IPv6 parser, "::" and a trailing IPv4 part included.
std::optional<Pieces> parseIPv6(std::string_view text)
{
    Pieces address {};
    std::size_t pieceIndex = 0;
    std::optional<std::size_t> compress;
    std::size_t at = 0;
    // Gives a zero byte past the end, but the text may hold a zero byte too, so the end itself is
    // told by atEnd.
    const auto c = [&]() -> char { return at < text.size() ? text[at] : '\0'; };
    const auto atEnd = [&] { return at >= text.size(); };

    if (c() == ':') {
        if (at + 1 >= text.size() || text[at + 1] != ':')
            return std::nullopt;
        at += 2;
        // The "::" takes up one zero piece itself, so the count moves on by one and the pieces
        // after it start there.
        compress = ++pieceIndex;
    }
    while (!atEnd()) {
        if (pieceIndex == 8)
            return std::nullopt;
        // The colon after a piece is consumed with that piece, so one found here is the second of
        // a "::", of which an address may have only one.
        if (c() == ':') {
            if (compress)
                return std::nullopt;
            ++at;
            compress = ++pieceIndex;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        // Stops after four digits; a fifth is then neither a colon nor the end, and the text is
        // refused below.
        while (length < 4 && !atEnd() && core::Hex::digitValue(c()) >= 0) {
            value = value * 16 + static_cast<unsigned>(core::Hex::digitValue(c()));
            ++at;
            ++length;
        }
        if (c() == '.' && !atEnd()) {
            // The IPv4 part fills two pieces, so it can start at piece 6 at the latest, and it
            // needs a digit before its first dot.
            if (length == 0 || pieceIndex > 6)
                return std::nullopt;
            // The digits were read as hex; going back lets them be read again as decimal.
            at -= length;
            int numbersSeen = 0;
            while (!atEnd()) {
                if (numbersSeen > 0) {
                    if (c() != '.' || numbersSeen >= 4)
                        return std::nullopt;
                    ++at;
                }
                if (!isDigit(c()) || atEnd())
                    return std::nullopt;
                std::optional<unsigned> piece;
                while (!atEnd() && isDigit(c())) {
                    const auto digit = static_cast<unsigned>(c() - '0');
                    if (!piece)
                        piece = digit;
                    else if (*piece == 0)
                        return std::nullopt;
                    else
                        piece = *piece * 10 + digit;
                    if (*piece > 255)
                        return std::nullopt;
                    ++at;
                }
                address[pieceIndex] = static_cast<std::uint16_t>(address[pieceIndex] * 0x100 + *piece);
                ++numbersSeen;
                if (numbersSeen == 2 || numbersSeen == 4)
                    ++pieceIndex;
            }
            if (numbersSeen != 4)
                return std::nullopt;
            break;
        }
        if (!atEnd() && c() == ':') {
            ++at;
            // A single colon may not end the address. "1::" passes, as its second colon is still
            // unread here.
            if (atEnd())
                return std::nullopt;
        } else if (!atEnd()) {
            return std::nullopt;
        }
        address[pieceIndex++] = static_cast<std::uint16_t>(value);
    }
    if (compress) {
        // Moves the pieces read after the "::" to the end, last one first, leaving zeros between.
        // For "1::2" the 2 was stored at index 2 and is swapped with the zero at 7.
        std::size_t swaps = pieceIndex - *compress;
        pieceIndex = 7;
        while (pieceIndex != 0 && swaps > 0) {
            std::swap(address[pieceIndex], address[*compress + swaps - 1]);
            --pieceIndex;
            --swaps;
        }
    } else if (pieceIndex != 8) {
        return std::nullopt;
    }
    return address;
}

// Shortest form: the first longest run of two or more zero pieces becomes "::".
std::string serializeIPv6(const Pieces& address)
{
    std::optional<std::size_t> compress;
    // Starting at 1 keeps a single zero piece from being shortened, and the strict comparison
    // below keeps the first of two equally long runs.
    std::size_t longest = 1;
    for (std::size_t start = 0; start < address.size();) {
        std::size_t end = start;
        while (end < address.size() && address[end] == 0)
            ++end;
        if (end - start > longest) {
            longest = end - start;
            compress = start;
        }
        start = end == start ? start + 1 : end;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "[";
    bool ignoreZero = false;
    for (std::size_t index = 0; index < address.size(); ++index) {
        if (ignoreZero && address[index] == 0)
            continue;
        ignoreZero = false;
        if (compress == index) {
            // Any piece before the run has already written its own colon, so one more completes
            // the "::".
            text += index == 0 ? "::" : ":";
            ignoreZero = true;
            continue;
        }
        std::string piece;
        // The second condition makes a zero piece give "0" instead of nothing.
        for (unsigned value = address[index]; value > 0 || piece.empty(); value /= 16)
            piece.insert(piece.begin(), digits[value % 16]);
        text += piece;
        if (index != address.size() - 1)
            text.push_back(':');
    }
    return text + "]";
}

std::optional<std::string> parseBracketed(std::string_view text)
{
    // Text after the closing bracket, as in "[::1]x", is refused here.
    if (text.size() < 2 || text.back() != ']')
        return std::nullopt;
    const auto address = parseIPv6(text.substr(1, text.size() - 2));
    if (!address)
        return std::nullopt;
    return serializeIPv6(*address);
}

} // namespace

std::optional<unsigned long> UrlHost::parseIPv4(std::string_view text)
{
    auto parts = split(text, '.');
    if (parts.back().empty() && parts.size() > 1)
        parts.pop_back();
    if (parts.size() > 4)
        return std::nullopt;
    std::vector<std::uint64_t> numbers;
    for (const auto part : parts) {
        const auto number = parseIPv4Number(part);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    for (std::size_t index = 0; index + 1 < numbers.size(); ++index) {
        if (numbers[index] > 255)
            return std::nullopt;
    }
    // The last number fills all the bytes the others leave. In "127.1" two numbers leave it three
    // bytes, a limit of 2^24, and the address is 127.0.0.1.
    const auto room = std::uint64_t { 1 } << (8 * (5 - numbers.size()));
    if (numbers.back() >= room)
        return std::nullopt;
    std::uint64_t address = numbers.back();
    for (std::size_t index = 0; index + 1 < numbers.size(); ++index)
        address += numbers[index] << (8 * (3 - index));
    return static_cast<unsigned long>(address);
}

bool UrlHost::endsInANumber(std::string_view domain)
{
    auto parts = split(domain, '.');
    if (parts.back().empty()) {
        if (parts.size() == 1)
            return false;
        parts.pop_back();
    }
    const auto last = parts.back();
    if (!last.empty() && std::all_of(last.begin(), last.end(), isDigit))
        return true;
    return parseIPv4Number(last).has_value();
}

std::optional<std::string> UrlHost::parseSpecial(std::string_view text)
{
    if (!text.empty() && text.front() == '[')
        return parseBracketed(text);
    // Decoding comes before the checks, so an escaped "/" is refused like a plain one and escaped
    // digits still make an IP address.
    std::string domain = Url::percentDecode(text);
    if (domain.empty())
        return std::nullopt;
    for (auto& c : domain) {
        const auto byte = static_cast<unsigned char>(c);
        // An international name would need its own mapping to ASCII first.
        if (byte >= 0x80 || isForbiddenDomainByte(byte))
            return std::nullopt;
        c = static_cast<char>(std::tolower(byte));
    }
    if (!endsInANumber(domain))
        return domain;
    const auto address = parseIPv4(domain);
    if (!address)
        return std::nullopt;
    return serializeIPv4(*address);
}

// Keeps the case and reads no IPv4 address. An empty text gives an empty host, not a failure;
// whether that is allowed is for the caller to decide.
std::optional<std::string> UrlHost::parseOpaque(std::string_view text)
{
    if (!text.empty() && text.front() == '[')
        return parseBracketed(text);
    std::string host;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isForbiddenHostByte(byte))
            return std::nullopt;
        // "%" is not a forbidden byte here and is copied as it is, so existing escapes stay
        // single.
        host += byte < 0x20 || byte >= 0x7f ? Url::percentEncode(std::string_view(&c, 1)) : std::string(1, c);
    }
    return host;
}

} // namespace platform::net

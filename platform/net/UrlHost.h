#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// The host of an address as a browser reads it (the URL Standard's host parser), written as the
// browser writes it, so that two texts naming one host compare equal: a domain percent-decoded and
// in lower case, an IPv4 address in any of its forms ("127.1", "0x7f.0.0.1", "2130706433") as four
// decimals, an IPv6 address in brackets, shortest form, lower-case hex.
//
// A domain that is not ASCII once decoded would need the international-name mapping, which this
// reader leaves out: it is refused, as is everything a browser refuses. Pure functions; any thread.
class UrlHost {
public:
    UrlHost() = delete;

    // The host of an http, https, ws, wss or ftp address; nothing when a browser would refuse it (or
    // it names an international domain).
    static std::optional<std::string> parseSpecial(std::string_view text);
    // The host of an address of any other scheme, written as it stands apart from escapes; nothing
    // for one that holds a character no host may hold.
    static std::optional<std::string> parseOpaque(std::string_view text);

    // An IPv4 address as the URL Standard reads one: up to four dot-separated numbers, each decimal,
    // octal (a leading "0") or hex ("0x"), the last filling the bytes the others leave. Its four
    // bytes as a number; nothing for a text that is no such address.
    static std::optional<unsigned long> parseIPv4(std::string_view text);
    // Whether a domain ends in a number, so that a browser reads it as an IPv4 address (and refuses
    // it when it is none).
    static bool endsInANumber(std::string_view domain);
};

} // namespace platform::net

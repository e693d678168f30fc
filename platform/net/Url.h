#pragma once

#include "platform/net/HttpTransport.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// The pieces of an absolute URL. Only what requests and routing need.
struct UrlParts {
    std::string scheme;
    std::string host;
    int port { 0 };
    std::string path;
    std::string query;
    std::string fragment;
};

class Url {
public:
    static std::optional<UrlParts> parse(std::string_view url);
    // The origin of the address, as a page's script reads it: "scheme://host", with ":port" when the
    // port is not the scheme's own, scheme and host in lower case; "null" for an address that names
    // no host (its origin is opaque).
    static std::string origin(std::string_view url);
    // Whether the text can stand as a URL at all, as the phone's URL type judges it: printable ASCII
    // without blanks or the characters that must be escaped ("<>\"\\^`{|}"), and every "%" followed
    // by two hex digits. Such a text that names no scheme is still well formed (a relative URL).
    static bool isWellFormed(std::string_view text);

    // Percent-encodes every byte outside the unreserved set (letters, digits, "-._~") and outside
    // `alsoKeep`. Encoded bytes use upper-case hex.
    static std::string percentEncode(std::string_view text, std::string_view alsoKeep = {});
    // Percent-encodes exactly the bytes in `characters` (and nothing else).
    static std::string percentEncodeOnly(std::string_view text, std::string_view characters);
    // Decodes "%XX" escapes; with `plusIsSpace`, "+" becomes a space (form bodies).
    static std::string percentDecode(std::string_view text, bool plusIsSpace = false);

    // The URL with its whole query, whatever it held, replaced by the one item "name=value" (both
    // percent-encoded); the fragment stays. A URL without a query gets one.
    static std::string replacingQuery(std::string_view url, std::string_view name, std::string_view value);

    // application/x-www-form-urlencoded: every value comes back unchanged through formDecode,
    // whatever bytes it holds ("+", "&", "=", CJK text).
    static std::string formEncode(const FormFields& fields);
    static FormFields formDecode(std::string_view body);
};

} // namespace platform::net

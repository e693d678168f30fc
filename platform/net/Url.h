#pragma once

#include "platform/net/HttpTransport.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// The pieces of an absolute address, as a browser reads them.
struct UrlParts {
    // In lower case.
    std::string scheme;
    // As a browser writes it (see UrlHost): "box.example", "127.0.0.1", "[::1]".
    std::string host;
    // The port written, else the scheme's own (80 for http, 443 for https), else 0.
    int port { 0 };
    // Escaped and with "." and ".." segments resolved, as a browser sends them: "/" at least for the
    // schemes read with special rules, "" where another scheme's address has none.
    std::string path;
    std::string query;
    std::string fragment;
    // Whether a user part stands before the host ("user:secret@", even a bare "@").
    bool hasCredentials { false };
    // The whole address as a browser writes it once read: a page's engine loads exactly this address,
    // and reads this text back as the same one.
    std::string href;
};

class Url {
public:
    // Reads `url` as a browser does (the URL Standard): blanks and controls at either end and every
    // tab and line break inside are dropped; for http, https, ws, wss and ftp, a "\\" separates as "/"
    // does, the slashes after the scheme may be any number (or none), the host is the part after
    // the last "@" of the authority, percent-decoded, and read as an IP address where it ends in a
    // number, a port is dropped where it is the scheme's own. So the host named here is the host a
    // page's engine goes to. Other schemes give parts only when written "scheme://authority...".
    // Nothing for text that is no such address, for file addresses, for text that is not UTF-8,
    // and for international domain names, whose reading this does not do.
    static std::optional<UrlParts> parse(std::string_view url);
    // The origin of the address, as a page's script reads it: "scheme://host", with ":port" when the
    // port is not the scheme's own; "null" for an address whose origin is opaque (one that names no
    // host, or of a scheme other than http, https, ws, wss and ftp).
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

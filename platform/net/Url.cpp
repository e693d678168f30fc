/*
 * Reads addresses into their parts and writes them back in one normal form, and encodes and
 * decodes percent escapes, queries and form bodies. Url::parse works from left to right over one
 * cleaned copy of the text: scheme, credentials, host, port, path, query, fragment, each step
 * cutting what it has read off the front of the rest. Hosts go to UrlHost, which in turn uses the
 * percent coding here. origin builds on parse, while replacingQuery works on the text alone and
 * does not check it. No state is kept between calls apart from constant tables.
 */
#include "platform/net/Url.h"

#include "platform/core/Hex.h"
#include "platform/core/Unicode.h"
#include "platform/net/UrlHost.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <vector>

namespace platform::net {

namespace {

// The bytes that stand for themselves in an encoded text: ASCII letters and digits and "-._~", whatever
// the process's locale calls a letter. A table, as every byte of every request's form goes through it.
constexpr std::array<bool, 256> unreservedBytes = [] {
    std::array<bool, 256> unreserved {};
    for (int c = 0; c < 256; ++c)
        unreserved[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    return unreserved;
}();

// Writes one byte as "%" and two upper-case hex digits, so "/" (0x2F) gives "%2F". The byte must
// come in unsigned: a negative char would index outside the digits.
void appendEscape(std::string& out, unsigned char c)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // The array has no closing zero, so its length has to be passed to append.
    const char escape[] = { '%', digits[c >> 4], digits[c & 0xf] };
    out.append(escape, sizeof escape);
}

// Appends the text percent-encoded, its runs of bytes that stay as they are copied whole.
void appendPercentEncoded(std::string& out, std::string_view text, std::string_view alsoKeep)
{
    // Start of the run not copied yet. For "a b" the space at 1 flushes "a", adds "%20" and moves
    // this to 2; the append after the loop then brings "b".
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (unreservedBytes[c] || (!alsoKeep.empty() && alsoKeep.find(static_cast<char>(c)) != std::string_view::npos))
            continue;
        out.append(text, kept, i - kept);
        appendEscape(out, c);
        kept = i + 1;
    }
    out.append(text, kept);
}

} // namespace

bool Url::isWellFormed(std::string_view text)
{
    if (text.empty())
        return false;
    constexpr std::string_view mustEscape = "<>\"\\^`{|}";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7f || mustEscape.find(static_cast<char>(c)) != std::string_view::npos)
            return false;
        // Two more bytes must follow the "%", so "%4" at the end of the text fails before anything
        // past the end is read.
        if (c == '%' && (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1]))
                || !std::isxdigit(static_cast<unsigned char>(text[i + 2]))))
            return false;
    }
    return true;
}

namespace {

// The port of a scheme whose addresses a browser reads with their special rules; 0 for any other.
int defaultPortOf(std::string_view scheme)
{
    // The 0 also tells parse and origin that a scheme is not one of the special ones, so a scheme
    // added here changes how its slashes, host and path are read, not just its port.
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    if (scheme == "ftp")
        return 21;
    return 0;
}

// The URL Standard's percent-encode sets, each adding to the one before it in this order (the
// special query's to the query's).
enum class EncodeSet {
    fragment,
    query,
    specialQuery,
    path,
    userinfo,
};

// "%" is in none of the sets, so escapes already in an address pass through as they are and are
// not encoded twice. Controls, DEL and every byte of a non-ASCII character are encoded in each
// set.
bool isEncodedIn(unsigned char c, EncodeSet set)
{
    if (c < 0x20 || c > 0x7e)
        return true;
    const auto among = [c](std::string_view characters) { return characters.find(static_cast<char>(c)) != std::string_view::npos; };
    switch (set) {
    case EncodeSet::fragment:
        return among(" \"<>`");
    case EncodeSet::query:
        return among(" \"#<>");
    case EncodeSet::specialQuery:
        return among(" \"#<>'");
    case EncodeSet::path:
        return among(" \"#<>?^`{}");
    case EncodeSet::userinfo:
        return among(" \"#<>?^`{}/:;=@[\\]|");
    }
    return true;
}

std::string encoded(std::string_view text, EncodeSet set)
{
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        if (isEncodedIn(c, set))
            appendEscape(out, c);
        else
            out.push_back(static_cast<char>(c));
    }
    return out;
}

// Only `text` is lowered, so `lower` must be given in lower case. The sizes are compared first
// because std::equal reads as many bytes from `lower` as `text` has.
bool equalsIgnoringCase(std::string_view text, std::string_view lower)
{
    return text.size() == lower.size()
        && std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// An escaped dot counts as a dot, so "%2E" cannot carry a dot segment past the path's resolution.
bool isSingleDot(std::string_view segment)
{
    return segment == "." || equalsIgnoringCase(segment, "%2e");
}

bool isDoubleDot(std::string_view segment)
{
    return segment == ".." || equalsIgnoringCase(segment, ".%2e") || equalsIgnoringCase(segment, "%2e.")
        || equalsIgnoringCase(segment, "%2e%2e");
}

// The path's segments, "." and ".." resolved, each escaped; `text` holds the path from its first
// separator on ("" for none).
std::string resolvedPath(std::string_view text, bool special)
{
    // Only the special schemes take a backslash as a separator; it comes out as "/", since the
    // segments are joined again with that alone.
    const std::string_view separators = special ? "/\\" : "/";
    if (!text.empty())
        text.remove_prefix(1);
    std::vector<std::string> segments;
    // Runs once even for an empty text, which gives one empty segment and so the path "/". Empty
    // segments in the middle are kept too: "/a//b" stays as it is.
    for (;;) {
        const auto end = text.find_first_of(separators);
        const bool last = end == std::string_view::npos;
        const auto segment = text.substr(0, end);
        if (isDoubleDot(segment)) {
            // At the root there is nothing to drop, so "/../a" gives "/a".
            if (!segments.empty())
                segments.pop_back();
            // A closing ".." names a directory, and the empty segment keeps its slash: "/a/b/.."
            // gives "/a/", not "/a".
            if (last)
                segments.emplace_back();
        } else if (isSingleDot(segment)) {
            if (last)
                segments.emplace_back();
        } else {
            segments.push_back(encoded(segment, EncodeSet::path));
        }
        if (last)
            break;
        text.remove_prefix(end + 1);
    }
    std::string path;
    for (const auto& segment : segments)
        path += "/" + segment;
    return path;
}

bool isSchemeCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

} // namespace

std::optional<UrlParts> Url::parse(std::string_view url)
{
    if (!core::Unicode::isValidUtf8(url))
        return std::nullopt;
    while (!url.empty() && static_cast<unsigned char>(url.front()) <= 0x20)
        url.remove_prefix(1);
    while (!url.empty() && static_cast<unsigned char>(url.back()) <= 0x20)
        url.remove_suffix(1);
    // The tabs and line breaks inside have to go before anything is searched for, as they may
    // split even the scheme. The views below point into this copy, so it must live until the parts
    // are built.
    std::string text;
    text.reserve(url.size());
    std::copy_if(url.begin(), url.end(), std::back_inserter(text), [](char c) { return c != '\t' && c != '\n' && c != '\r'; });

    UrlParts parts;
    const auto colon = text.find(':');
    // The scheme must be one or more characters, the first a letter. The test for a missing colon
    // comes first, as the range checked last ends at the colon.
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))
        || !std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), isSchemeCharacter))
        return std::nullopt;
    parts.scheme = text.substr(0, colon);
    std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (parts.scheme == "file")
        return std::nullopt;
    const int ownPort = defaultPortOf(parts.scheme);
    const bool special = ownPort != 0;
    // "box.example:80" gets this far with the scheme "box.example"; it is turned away below, as
    // that scheme is not special and no "//" follows.
    std::string_view rest = std::string_view(text).substr(colon + 1);
    if (special) {
        while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\'))
            rest.remove_prefix(1);
    } else {
        if (!rest.starts_with("//"))
            return std::nullopt;
        rest.remove_prefix(2);
    }

    // Without a path, query or fragment the search finds nothing, and the whole rest is the
    // authority.
    auto authority = rest.substr(0, rest.find_first_of(special ? "/\\?#" : "/?#"));
    rest.remove_prefix(authority.size());
    std::string credentials;
    // The last "@" ends the credentials: in "a@b@host" the user is "a@b", written "a%40b", and the
    // host is "host".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        parts.hasCredentials = true;
        const auto userinfo = authority.substr(0, at);
        const auto separator = userinfo.find(':');
        credentials = encoded(userinfo.substr(0, separator), EncodeSet::userinfo);
        // An empty password loses its colon, so "user:@host" is written "user@host". A bare "@"
        // leaves the credentials empty and out of href, though hasCredentials is still set.
        if (separator != std::string_view::npos && separator + 1 < userinfo.size())
            credentials += ":" + encoded(userinfo.substr(separator + 1), EncodeSet::userinfo);
        authority.remove_prefix(at + 1);
        if (authority.empty())
            return std::nullopt;
    }
    // A colon inside "[...]" belongs to an IPv6 address, not to the port.
    std::size_t portColon = std::string_view::npos;
    // The depth is only ever 0 or 1, as brackets do not nest in a host. In "[::1]:80" the colons
    // at 1 and 2 are passed over and the one at 5 is taken.
    for (std::size_t i = 0, depth = 0; i < authority.size() && portColon == std::string_view::npos; ++i) {
        if (authority[i] == '[')
            depth = 1;
        else if (authority[i] == ']')
            depth = 0;
        else if (authority[i] == ':' && depth == 0)
            portColon = i;
    }
    // Only another scheme's address may name no host, and then no port either.
    const auto hostText = authority.substr(0, portColon);
    if (hostText.empty() && (special || portColon != std::string_view::npos))
        return std::nullopt;
    auto host = special ? UrlHost::parseSpecial(hostText) : UrlHost::parseOpaque(hostText);
    if (!host)
        return std::nullopt;
    parts.host = std::move(*host);
    std::optional<int> writtenPort;
    if (portColon != std::string_view::npos && portColon + 1 < authority.size()) {
        const auto portText = authority.substr(portColon + 1);
        int port = 0;
        for (const char c : portText) {
            if (c < '0' || c > '9')
                return std::nullopt;
            port = port * 10 + (c - '0');
            // Checked after each digit, so the number never grows far enough to overflow an int,
            // however many digits are written.
            if (port > 65535)
                return std::nullopt;
        }
        if (port != ownPort)
            writtenPort = port;
    }
    parts.port = writtenPort.value_or(ownPort);

    const auto pathText = rest.substr(0, rest.find_first_of("?#"));
    rest.remove_prefix(pathText.size());
    // An http address always has a path ("/" at least); another scheme's may have none.
    if (special || !pathText.empty())
        parts.path = resolvedPath(pathText, special);
    std::optional<std::string> query;
    std::optional<std::string> fragment;
    if (rest.starts_with('?')) {
        // The count leaves out the "?" itself: in "?a=1#x" the "#" is at 4, so three characters
        // are taken. Without a "#" the count is still far past the end, and substr stops at the
        // end.
        const auto queryText = rest.substr(1, rest.find('#', 1) - 1);
        query = encoded(queryText, special ? EncodeSet::specialQuery : EncodeSet::query);
        rest.remove_prefix(1 + queryText.size());
    }
    if (rest.starts_with('#'))
        fragment = encoded(rest.substr(1), EncodeSet::fragment);
    parts.query = query.value_or("");
    parts.fragment = fragment.value_or("");

    // Built from the encoded pieces, not from the text given, so the dropped characters and
    // resolved segments do not come back.
    parts.href = parts.scheme + "://" + (credentials.empty() ? "" : credentials + "@") + parts.host
        + (writtenPort ? ":" + std::to_string(*writtenPort) : "") + parts.path + (query ? "?" + *query : "")
        + (fragment ? "#" + *fragment : "");
    return parts;
}

std::string Url::origin(std::string_view url)
{
    const auto parts = parse(url);
    // An address that does not parse and one of another scheme both end with 0 here, and so with
    // "null".
    const int ownPort = parts ? defaultPortOf(parts->scheme) : 0;
    if (ownPort == 0)
        return "null";
    return parts->scheme + "://" + parts->host + (parts->port != ownPort ? ":" + std::to_string(parts->port) : "");
}

std::string Url::percentEncode(std::string_view text, std::string_view alsoKeep)
{
    std::string out;
    out.reserve(text.size());
    appendPercentEncoded(out, text, alsoKeep);
    return out;
}

std::string Url::percentEncodeOnly(std::string_view text, std::string_view characters)
{
    // The table is built once per call, so each byte of the text costs one look-up however many
    // characters are listed. "%" is escaped only when listed: with " " alone, "a b%" gives
    // "a%20b%".
    std::array<bool, 256> escaped {};
    for (const char c : characters)
        escaped[static_cast<unsigned char>(c)] = true;
    std::string out;
    out.reserve(text.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!escaped[c])
            continue;
        out.append(text, kept, i - kept);
        appendEscape(out, c);
        kept = i + 1;
    }
    out.append(text, kept);
    return out;
}

std::string Url::percentDecode(std::string_view text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A "%" without two hex digits after it is no error and stays as it is, so "100%" comes
        // back unchanged.
        if (c == '%' && i + 2 < text.size()) {
            const int high = platform::core::Hex::digitValue(text[i + 1]);
            const int low = platform::core::Hex::digitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                // Steps over the two digits, and the decoded byte is not looked at again: "%2541"
                // gives "%41", and "%2B" gives "+" even when plusIsSpace is set.
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

std::string Url::replacingQuery(std::string_view url, std::string_view name, std::string_view value)
{
    // The fragment is cut off first, so that a "?" inside it is not taken for the query: "a#b?c"
    // becomes "a?n=v#b?c".
    const auto hash = url.find('#');
    const auto fragment = hash == std::string_view::npos ? std::string_view {} : url.substr(hash);
    auto rest = url.substr(0, hash);
    rest = rest.substr(0, rest.find('?'));
    return std::string(rest) + "?" + percentEncode(name) + "=" + percentEncode(value) + std::string(fragment);
}

std::string Url::formEncode(const FormFields& fields)
{
    // Room for the fields as they are and their separators: most bytes of a form stay as they are.
    std::size_t length = 0;
    for (const auto& [name, value] : fields)
        length += name.size() + value.size() + 2;
    std::string body;
    body.reserve(length);
    for (const auto& [name, value] : fields) {
        // Every field writes at least its "=", so the body is empty only before the first one,
        // even when names and values are empty.
        if (!body.empty())
            body.push_back('&');
        appendPercentEncoded(body, name, {});
        body.push_back('=');
        appendPercentEncoded(body, value, {});
    }
    return body;
}

FormFields Url::formDecode(std::string_view body)
{
    FormFields fields;
    while (!body.empty()) {
        const auto amp = body.find('&');
        const auto pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view {} : body.substr(amp + 1);
        // Skips the gaps that "&&" or a leading "&" leaves, so they make no nameless field.
        if (pair.empty())
            continue;
        // The pair is split at its first "=" and before decoding, so "a=b=c" has the value "b=c",
        // and an escaped "=" in a name does not split it.
        const auto equals = pair.find('=');
        if (equals == std::string_view::npos)
            fields.emplace_back(percentDecode(pair, true), "");
        else
            fields.emplace_back(percentDecode(pair.substr(0, equals), true), percentDecode(pair.substr(equals + 1), true));
    }
    return fields;
}

} // namespace platform::net

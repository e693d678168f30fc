#include "platform/net/Url.h"

#include "platform/core/Hex.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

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

void appendEscape(std::string& out, unsigned char c)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const char escape[] = { '%', digits[c >> 4], digits[c & 0xf] };
    out.append(escape, sizeof escape);
}

// Appends the text percent-encoded, its runs of bytes that stay as they are copied whole.
void appendPercentEncoded(std::string& out, std::string_view text, std::string_view alsoKeep)
{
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
        if (c == '%' && (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1]))
                || !std::isxdigit(static_cast<unsigned char>(text[i + 2]))))
            return false;
    }
    return true;
}

std::optional<UrlParts> Url::parse(std::string_view url)
{
    UrlParts parts;
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0)
        return std::nullopt;
    parts.scheme = std::string(url.substr(0, schemeEnd));
    for (auto& c : parts.scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto rest = url.substr(schemeEnd + 3);

    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    const auto slash = rest.find('/');
    auto authority = rest.substr(0, slash);
    parts.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    // A colon inside "[...]" belongs to an IPv6 address, not to the port.
    const auto colon = authority.rfind(':');
    const auto bracket = authority.rfind(']');
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        const auto portText = authority.substr(colon + 1);
        int port = 0;
        auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (error != std::errc() || end != portText.data() + portText.size() || port < 0 || port > 65535)
            return std::nullopt;
        parts.port = port;
        authority = authority.substr(0, colon);
    }
    parts.host = std::string(authority);
    if (parts.port == 0)
        parts.port = parts.scheme == "https" ? 443 : parts.scheme == "http" ? 80 : 0;
    return parts;
}

std::string Url::origin(std::string_view url)
{
    const auto parts = parse(url);
    if (!parts || parts->host.empty())
        return "null";
    std::string origin = parts->scheme + "://" + parts->host;
    std::transform(origin.begin(), origin.end(), origin.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const int ownPort = parts->scheme == "https" ? 443 : parts->scheme == "http" ? 80 : 0;
    if (parts->port != 0 && parts->port != ownPort)
        origin += ":" + std::to_string(parts->port);
    return origin;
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
        if (c == '%' && i + 2 < text.size()) {
            const int high = platform::core::Hex::digitValue(text[i + 1]);
            const int low = platform::core::Hex::digitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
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
        if (pair.empty())
            continue;
        const auto equals = pair.find('=');
        if (equals == std::string_view::npos)
            fields.emplace_back(percentDecode(pair, true), "");
        else
            fields.emplace_back(percentDecode(pair.substr(0, equals), true), percentDecode(pair.substr(equals + 1), true));
    }
    return fields;
}

} // namespace platform::net

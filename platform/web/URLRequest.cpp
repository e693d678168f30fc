#include "platform/web/URLRequest.h"

#include <algorithm>
#include <cctype>

namespace platform::web {

namespace {

bool isSchemeCharacter(unsigned char c)
{
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
}

} // namespace

std::string URLRequest::scheme() const
{
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    std::string scheme = url.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(), [](char c) { return isSchemeCharacter(static_cast<unsigned char>(c)); }))
        return {};
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return scheme;
}

bool URLRequest::hasLoadableURL() const
{
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
    return clean && !scheme().empty();
}

} // namespace platform::web

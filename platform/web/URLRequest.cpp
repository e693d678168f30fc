#include "platform/web/URLRequest.h"

#include "platform/core/Application.h"

#include <algorithm>

namespace platform::web {

std::string URLRequest::scheme() const
{
    return core::Application::schemeOf(url);
}

bool URLRequest::hasLoadableURL() const
{
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
    return clean && !scheme().empty();
}

bool URLRequest::opensInWebEngine() const
{
    const std::string shown = scheme();
    return shown == "http" || shown == "https" || shown == "about";
}

} // namespace platform::web

#include "web/WebLinkRules.h"

#include "platform/core/Application.h"
#include "platform/core/Bundle.h"
#include "platform/net/Url.h"

#include <nlohmann/json.hpp>

namespace {

// Whether `text` is well-formed UTF-8.
bool isUtf8Text(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t extra = 0;
        if (lead < 0x80)
            extra = 0;
        else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2)
            extra = 1;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2;
        else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4)
            extra = 3;
        else
            return false;
        if (at + extra >= text.size() && extra > 0)
            return false;
        for (std::size_t i = 1; i <= extra; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
                return false;
        }
        at += extra + 1;
    }
    return true;
}

// What a query may hold besides the unreserved characters: the URL's own delimiters.
constexpr char urlDelimiters[] = "!$&'()*+,;=:@/?";

} // namespace

std::string WebLinkRules::catchURLSchemeFromURL(const std::string& url)
{
    const std::string decoded = platform::net::Url::percentDecode(url);
    if (!isUtf8Text(decoded))
        return {};
    return decoded.substr(0, decoded.find("://"));
}

std::string WebLinkRules::alipayLinkReturningHere(const std::string& url)
{
    std::string decoded = platform::net::Url::percentDecode(url);
    const auto brace = decoded.find('{');
    if (brace == std::string::npos)
        return url;
    auto order = nlohmann::json::parse(decoded.substr(brace), nullptr, false);
    if (order.is_discarded() || !order.is_object())
        return url;
    order["fromAppUrlScheme"]
        = platform::core::Bundle::current().stringForInfoDictionaryKey("CFBundleIdentifier").value_or("");
    decoded.replace(brace, std::string::npos, order.dump(2));
    return platform::net::Url::percentEncode(decoded, urlDelimiters);
}

bool WebLinkRules::leavesTheApp(const std::string& url)
{
    const std::string scheme = platform::core::Application::schemeOf(url);
    return scheme != "http" && scheme != "https" && scheme != "about";
}

WebLinkRules::Decision WebLinkRules::decide(const std::string& url, bool generalPage)
{
    const std::string scheme = catchURLSchemeFromURL(url);
    if (generalPage && scheme.empty())
        return {};
    if (scheme.find("weixin") != std::string::npos)
        return { false, url };
    if (scheme.find("alipay") != std::string::npos)
        return { false, alipayLinkReturningHere(url) };
    return {};
}

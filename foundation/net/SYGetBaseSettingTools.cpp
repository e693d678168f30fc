#include "foundation/net/SYGetBaseSettingTools.h"

#include "platform/core/Bundle.h"

#include <algorithm>
#include <optional>

using platform::core::Bundle;

namespace {

std::string textSetting(const std::string& key)
{
    return Bundle::current().stringForInfoDictionaryKey(key).value_or("");
}

// The first scheme of the first URL type with the given name. Only the first type of that name is
// asked; entries of any other shape are passed over.
std::string firstSchemeOfURLType(const std::string& name)
{
    const auto types = Bundle::current().objectForInfoDictionaryKey("CFBundleURLTypes");
    if (!types.is_array())
        return {};
    for (const auto& type : types) {
        if (!type.is_object())
            continue;
        const auto typeName = type.find("CFBundleURLName");
        if (typeName == type.end() || !typeName->is_string() || typeName->get<std::string>() != name)
            continue;
        const auto schemes = type.find("CFBundleURLSchemes");
        if (schemes == type.end() || !schemes->is_array() || schemes->empty() || !schemes->front().is_string())
            return {};
        return schemes->front().get<std::string>();
    }
    return {};
}

// The UTF-8 length of the first `count` UTF-16 units of the text; a character that the count would
// split is left whole. Nothing when the text is shorter than that.
std::optional<std::size_t> bytesOfFirstUtf16Units(const std::string& text, std::size_t count)
{
    std::size_t bytes = 0;
    std::size_t units = 0;
    while (units < count) {
        if (bytes >= text.size())
            return std::nullopt;
        const auto lead = static_cast<unsigned char>(text[bytes]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        units += length == 4 ? 2 : 1;
        bytes = std::min(bytes + length, text.size());
    }
    return bytes;
}

} // namespace

std::string SYGetBaseSettingTools::getAPPBaseURLStr()
{
    return textSetting("VAROBASEURL");
}

std::string SYGetBaseSettingTools::getUniversalLinkStr()
{
    auto base = getAPPBaseURLStr();
    if (base.find("https") != std::string::npos)
        return base;
    const auto http = base.find("http");
    if (http == std::string::npos)
        return {};
    return base.insert(http + 4, "s");
}

std::string SYGetBaseSettingTools::getAPPBasePromoteID()
{
    return textSetting("VAROPromoteID");
}

std::string SYGetBaseSettingTools::getAPPBaseVAROWXAPPID()
{
    return firstSchemeOfURLType("VAROWXAPPID");
}

std::string SYGetBaseSettingTools::getAPPBaseVAROQQAPPID()
{
    const auto scheme = firstSchemeOfURLType("VAROQQAPPID");
    // Lengths count UTF-16 units, as the phone's text does; "tencent" itself is 7 of them.
    constexpr std::size_t prefixLength = 7;
    if (scheme.find("tencent") == std::string::npos)
        return scheme;
    const auto prefixBytes = bytesOfFirstUtf16Units(scheme, prefixLength);
    if (!prefixBytes || *prefixBytes >= scheme.size())
        return scheme;
    return scheme.substr(*prefixBytes);
}

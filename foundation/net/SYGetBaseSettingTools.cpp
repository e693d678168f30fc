#include "foundation/net/SYGetBaseSettingTools.h"

#include "platform/core/Bundle.h"
#include "platform/core/Utf16.h"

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

} // namespace

std::string SYGetBaseSettingTools::getAPPBaseURLStr()
{
    return textSetting(baseURLKey);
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
    if (platform::core::Utf16::length(scheme) <= prefixLength)
        return scheme;
    return scheme.substr(platform::core::Utf16::byteOffset(scheme, prefixLength));
}

#include "foundation/net/FacilityInformationUntil.h"

#include "foundation/net/PDKeyChain.h"
#include "platform/core/Bundle.h"
#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/core/Log.h"
#include "platform/core/Reachability.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

using platform::core::Device;

namespace {

// The device identifier as this process knows it. The keychain item belongs to this app alone, so
// once it has been read or written it is not read again; an identifier the keychain would not take
// is kept here unsaved and offered to the keychain again at the next call. It lives in the
// environment, so it serves every request until the process (or the test's environment) ends.
struct KnownDeviceIdentifier {
    std::string value;
    bool isStored { false };
};

struct MarketingName {
    const char* name;
    // Views, so that the search of every request compares lengths before bytes.
    std::initializer_list<std::string_view> machineIdentifiers;
};

// Machine identifiers of the models the operator knows, with the names its server expects; the
// underscores of "iPhone_8" and "iPhone_8_Plus" are part of those names.
const MarketingName marketingNames[] = {
    { "iPhone 4", { "iPhone3,1", "iPhone3,2", "iPhone3,3" } },
    { "iPhone 4S", { "iPhone4,1" } },
    { "iPhone 5", { "iPhone5,1" } },
    { "iPhone 5 (GSM+CDMA)", { "iPhone5,2" } },
    { "iPhone 5c (GSM)", { "iPhone5,3" } },
    { "iPhone 5c (GSM+CDMA)", { "iPhone5,4" } },
    { "iPhone 5s (GSM)", { "iPhone6,1" } },
    { "iPhone 5s (GSM+CDMA)", { "iPhone6,2" } },
    { "iPhone 6 Plus", { "iPhone7,1" } },
    { "iPhone 6", { "iPhone7,2" } },
    { "iPhone 6s", { "iPhone8,1" } },
    { "iPhone 6s Plus", { "iPhone8,2" } },
    { "iPhone SE", { "iPhone8,4" } },
    { "iPhone 7", { "iPhone9,1", "iPhone9,3" } },
    { "iPhone 7 Plus", { "iPhone9,2", "iPhone9,4" } },
    { "iPhone_8", { "iPhone10,1", "iPhone10,4" } },
    { "iPhone_8_Plus", { "iPhone10,2", "iPhone10,5" } },
    { "iPhone X", { "iPhone10,3", "iPhone10,6" } },
    { "iPhone XR", { "iPhone11,8" } },
    { "iPhone XS", { "iPhone11,2" } },
    { "iPhone XS Max", { "iPhone11,6", "iPhone11,4" } },
    { "iPhone 11", { "iPhone12,1" } },
    { "iPhone 11 Pro", { "iPhone12,3" } },
    { "iPhone 11 Pro Max", { "iPhone12,5" } },
    { "iPhone SE2", { "iPhone12,8" } },
    { "iPhone 12 mini", { "iPhone13,1" } },
    { "iPhone 12", { "iPhone13,2" } },
    { "iPhone 12 Pro", { "iPhone13,3" } },
    { "iPhone 12 Pro Max", { "iPhone13,4" } },
    { "iPod Touch 1G", { "iPod1,1" } },
    { "iPod Touch 2G", { "iPod2,1" } },
    { "iPod Touch 3G", { "iPod3,1" } },
    { "iPod Touch 4G", { "iPod4,1" } },
    { "iPod Touch (5 Gen)", { "iPod5,1" } },
    { "iPad", { "iPad1,1" } },
    { "iPad 3G", { "iPad1,2" } },
    { "iPad 2 (WiFi)", { "iPad2,1" } },
    { "iPad 2", { "iPad2,2", "iPad2,4" } },
    { "iPad 2 (CDMA)", { "iPad2,3" } },
    { "iPad Mini (WiFi)", { "iPad2,5" } },
    { "iPad Mini", { "iPad2,6" } },
    { "iPad Mini (GSM+CDMA)", { "iPad2,7" } },
    { "iPad 3 (WiFi)", { "iPad3,1" } },
    { "iPad 3 (GSM+CDMA)", { "iPad3,2" } },
    { "iPad 3", { "iPad3,3" } },
    { "iPad 4 (WiFi)", { "iPad3,4" } },
    { "iPad 4", { "iPad3,5" } },
    { "iPad 4 (GSM+CDMA)", { "iPad3,6" } },
    { "iPad Air (WiFi)", { "iPad4,1" } },
    { "iPad Air (Cellular)", { "iPad4,2" } },
    { "iPad Mini 2 (WiFi)", { "iPad4,4" } },
    { "iPad Mini 2 (Cellular)", { "iPad4,5" } },
    { "iPad Mini 2", { "iPad4,6" } },
    { "iPad Mini 3", { "iPad4,7", "iPad4,8", "iPad4,9" } },
    { "iPad Mini 4 (WiFi)", { "iPad5,1" } },
    { "iPad Mini 4 (LTE)", { "iPad5,2" } },
    { "iPad Air 2", { "iPad5,3", "iPad5,4" } },
    { "iPad Pro 9.7", { "iPad6,3", "iPad6,4" } },
    { "iPad Pro 12.9", { "iPad6,7", "iPad6,8" } },
    { "Apple TV 2", { "AppleTV2,1" } },
    { "Apple TV 3", { "AppleTV3,1", "AppleTV3,2" } },
    { "Apple TV 4", { "AppleTV5,3" } },
    { "Simulator", { "i386", "x86_64" } },
};

// Whose reachability stands for the network as a whole.
constexpr char networkProbeHost[] = "www.example.com";

} // namespace

std::string FacilityInformationUntil::createUUID()
{
    auto& known = *platform::core::Environment::current().shared<KnownDeviceIdentifier>();
    if (known.isStored)
        return known.value;
    if (known.value.empty()) {
        if (const auto stored = PDKeyChain::load(deviceIdentifierKey); stored && !stored->empty()) {
            known = { *stored, true };
            return known.value;
        }
    }

    const bool isNew = known.value.empty();
    if (isNew)
        known.value = Device::newUUID();
    known.isStored = PDKeyChain::save(deviceIdentifierKey, known.value);
    if (!known.isStored && isNew)
        platform::core::Log::warning("the device identifier cannot be kept in the keychain; it holds for this run only");
    return known.value;
}

std::string FacilityInformationUntil::getIDFA()
{
    return Device::current().profile().advertisingIdentifier;
}

std::string FacilityInformationUntil::getDeviceInfo()
{
    const auto& device = Device::current().profile();
    const auto version = platform::core::Bundle::current().stringForInfoDictionaryKey("CFBundleShortVersionString").value_or("");
    return "versionStr=" + version + ",deviceName=" + device.deviceName + ",phoneName=" + device.model
        + ",systemVersionName=" + device.systemName + device.systemVersion + ",phoneType=" + device.machineIdentifier;
}

std::string FacilityInformationUntil::getDeviceNameType()
{
    const auto& machine = Device::current().profile().machineIdentifier;
    for (const auto& row : marketingNames) {
        const auto& identifiers = row.machineIdentifiers;
        if (std::find(identifiers.begin(), identifiers.end(), machine) != identifiers.end())
            return row.name;
    }
    return machine;
}

platform::graphics::Size FacilityInformationUntil::getScreenPixelSize()
{
    const auto& device = Device::current().profile();
    return { device.screenWidth * device.scale, device.screenHeight * device.scale };
}

std::string FacilityInformationUntil::getNetworkType()
{
    // The platform tells only whether the host can be reached; a reachable one counts as Wi-Fi.
    constexpr int unreachable = 0;
    constexpr int wifi = 2;
    return networkTypeText(platform::core::Reachability::current().isReachable(networkProbeHost) ? wifi : unreachable);
}

std::string FacilityInformationUntil::networkTypeText(int status)
{
    static constexpr const char* texts[] = { "当前网络状态不可达", "WWAN", "Wifi", "2G", "3G", "4G" };
    if (status < 0 || status >= static_cast<int>(std::size(texts)))
        return "未知";
    return texts[status];
}

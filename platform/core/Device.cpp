#include "platform/core/Device.h"

#include "platform/core/Environment.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/VersionNumber.h"

#include <openssl/rand.h>

#include <array>
#include <cstdio>
#include <random>

namespace platform::core {

DeviceProfile DeviceProfile::homeIndicator()
{
    return DeviceProfile {};
}

DeviceProfile DeviceProfile::classic()
{
    DeviceProfile profile;
    profile.screenHeight = 667;
    profile.scale = 2;
    profile.safeArea = { 20, 0, 0, 0 };
    profile.machineIdentifier = "iPhone10,1";
    return profile;
}

Device& Device::current()
{
    return *Environment::current().device;
}

void Device::setOrientation(int orientation)
{
    m_orientation = orientation;
    m_orientationChanges.push(orientation);
    if (Environment::current().notifications)
        NotificationCenter::current().post(orientationDidChangeNotification);
}

bool Device::isSystemVersionAtLeast(const std::string& version) const
{
    return VersionNumber::compare(m_profile.systemVersion, version) >= 0;
}

std::string Device::newUUID()
{
    std::array<unsigned char, 16> bytes {};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device random;
        for (auto& byte : bytes)
            byte = static_cast<unsigned char>(random());
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
        bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9],
        bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

} // namespace platform::core

#include "platform/core/Device.h"

#include "platform/core/Environment.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>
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

namespace {

std::vector<long> versionParts(const std::string& version)
{
    std::vector<long> parts;
    std::size_t start = 0;
    while (start <= version.size()) {
        const auto dot = version.find('.', start);
        const auto piece = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        parts.push_back(std::strtol(piece.c_str(), nullptr, 10));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts;
}

} // namespace

bool Device::isSystemVersionAtLeast(const std::string& version) const
{
    const auto have = versionParts(m_profile.systemVersion);
    const auto want = versionParts(version);
    for (std::size_t i = 0; i < std::max(have.size(), want.size()); ++i) {
        const long mine = i < have.size() ? have[i] : 0;
        const long theirs = i < want.size() ? want[i] : 0;
        if (mine != theirs)
            return mine > theirs;
    }
    return true;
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

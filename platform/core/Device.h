#pragma once

#include "platform/core/RecentRecords.h"

#include <string>
#include <vector>

namespace platform::core {

struct EdgeInsets {
    double top { 0 };
    double left { 0 };
    double bottom { 0 };
    double right { 0 };
    bool operator==(const EdgeInsets&) const = default;
};

// The facts of the device the app runs on. Tests switch between the two standard profiles.
struct DeviceProfile {
    double screenWidth { 375 };
    double screenHeight { 812 };
    double scale { 3 };
    EdgeInsets safeArea { 44, 0, 34, 0 };
    std::string systemName { "iOS" };
    std::string systemVersion { "16.0" };
    std::string model { "iPhone" };
    std::string machineIdentifier { "iPhone12,3" };
    std::string deviceName { "gamebox" };
    std::string advertisingIdentifier { "00000000-0000-0000-0000-000000000000" };

    // 375 x 812 points at 3x with a home indicator, as the machine identifier's family has.
    static DeviceProfile homeIndicator();
    // 375 x 667 points at 2x, no home indicator.
    static DeviceProfile classic();
};

class Device {
public:
    explicit Device(DeviceProfile profile = DeviceProfile::homeIndicator())
        : m_profile(std::move(profile))
    {
    }

    static Device& current();

    const DeviceProfile& profile() const { return m_profile; }
    void setProfile(DeviceProfile profile) { m_profile = std::move(profile); }

    // Whether the system version is `version` or later, comparing dotted parts as numbers
    // ("16.0" is at least "12.4.7"; a missing part counts as 0).
    bool isSystemVersionAtLeast(const std::string& version) const;

    // Posted (without user info) each time the device's orientation value is set, so that windows can
    // turn the interface where their application allows it.
    static constexpr char orientationDidChangeNotification[] = "DeviceOrientationDidChange";

    // The device's orientation value (0 unknown, 1 portrait, 3 and 4 landscape); every value set is
    // kept in order, so tests can see how the interface was turned.
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation);
    const RecentRecords<int>& orientationChanges() const { return m_orientationChanges; }

    // The orientation the interface shows (1 portrait, 3 or 4 landscape), which a window sets when it
    // turns; the screen's size in points follows it: width and height swap while it is landscape.
    int interfaceOrientation() const { return m_interfaceOrientation; }
    void setInterfaceOrientation(int orientation) { m_interfaceOrientation = orientation; }
    bool isInterfaceLandscape() const { return m_interfaceOrientation == 3 || m_interfaceOrientation == 4; }
    double screenWidth() const { return isInterfaceLandscape() ? m_profile.screenHeight : m_profile.screenWidth; }
    double screenHeight() const { return isInterfaceLandscape() ? m_profile.screenWidth : m_profile.screenHeight; }

    // A fresh random identifier in the upper-case 8-4-4-4-12 form.
    static std::string newUUID();

private:
    DeviceProfile m_profile;
    int m_orientation { 1 };
    int m_interfaceOrientation { 1 };
    RecentRecords<int> m_orientationChanges;
};

} // namespace platform::core

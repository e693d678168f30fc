#pragma once

#include "platform/graphics/Geometry.h"

#include <string>

// The facts about this installation and device that every request carries: the device identifier
// kept in the keychain, the advertising identifier, a one-line device description and the marketing
// name of the device model. Read from the environment's device and bundle at each call; the
// device identifier is read from the keychain once.
//
// Main thread only.
class FacilityInformationUntil {
public:
    FacilityInformationUntil() = delete;

    // The keychain item that holds the device identifier; its service and account are both this.
    static constexpr char deviceIdentifierKey[] = "com.zadav.app.vidodi";

    // The device identifier: the one in the keychain, or a new upper-case UUID that is stored there.
    // Only this app writes the item, so after its first read or write it is served from memory. When
    // the keychain cannot be written, the new identifier serves until the process ends, so every
    // request still carries the same one.
    static std::string createUUID();
    // The device's advertising identifier, as UUID text.
    static std::string getIDFA();
    // "versionStr=%@,deviceName=%@,phoneName=%@,systemVersionName=%@,phoneType=%@": the app's short
    // version, the device's own name, its model, the system name and version run together, and
    // the machine identifier.
    static std::string getDeviceInfo();
    // The marketing name of the machine identifier ("iPhone12,1" is "iPhone 11"); an identifier that
    // is not known, such as a newer model's, is given unchanged.
    static std::string getDeviceNameType();

    // The screen's size in pixels: its size in points times its scale.
    static platform::graphics::Size getScreenPixelSize();
    // How a fixed public host is reached now, as networkTypeText() names it.
    static std::string getNetworkType();
    // The text of a network status: 0 unreachable, 1 WWAN, 2 Wi-Fi, 3 2G, 4 3G, 5 4G; "未知" else.
    static std::string networkTypeText(int status);
};

#pragma once

// Turns the interface to an orientation by setting the device's orientation value: first to 0 (no
// orientation), then to the one asked for, so the system notices the change even when it is the same.
class UIDeviceTFDevice {
public:
    UIDeviceTFDevice() = delete;
    static void switchNewOrientation(int orientation);
};

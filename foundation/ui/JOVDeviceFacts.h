#pragma once

#include "platform/graphics/Geometry.h"

// The device facts that screens lay themselves out by.
class JOVDeviceFacts {
public:
    JOVDeviceFacts() = delete;

    // System version 11 or later and a bottom safe-area inset on the app's window: a device with a
    // home indicator instead of a home button.
    static bool isHomeIndicatorDevice();
    // The status bar's height in points: 44 on a home-indicator device, else 20.
    static double statusBarAllowance();
    // The whole screen in points, at the origin, as the interface is turned now: the frame of
    // full-screen overlays.
    static platform::graphics::Rect screenBounds();
};

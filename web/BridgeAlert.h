#pragma once

#include <string>

// An alert with one button that a bridge shows over whatever screen is on top of the key window;
// the bridges belong to no screen of their own. Main thread only.
class BridgeAlert {
public:
    BridgeAlert() = delete;

    // Does nothing when the key window has no screen to present it.
    static void show(const std::string& title, const std::string& message, const std::string& button);
};

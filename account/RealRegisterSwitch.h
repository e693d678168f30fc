#pragma once

#include <memory>
#include <string>

namespace platform::ui {
class Button;
}

// The server's feature switch "real_register" as the registration screens read it: "0" registers
// right after the account or the password, anything else (nothing included) goes on to the real-name
// step first. Read from the stored switches at each use; a tap that needs it before the switches have
// come waits for them (see LaunchRecords).
class RealRegisterSwitch {
public:
    RealRegisterSwitch() = delete;

    static bool registersDirectly();
    // Titles `button` by the switch as stored now, and again once the switches come when they have
    // not yet, so that the title tells what the tap will do.
    static void titleButton(const std::shared_ptr<platform::ui::Button>& button, std::string direct, std::string throughRealName);
};

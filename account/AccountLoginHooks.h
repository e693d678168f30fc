#pragma once

// The account subsystem's side of the foundation's login hooks: its login screen, and the one-tap
// login stopped when any login is stored. The app installs them at launch.
class AccountLoginHooks {
public:
    AccountLoginHooks() = delete;

    static void install();
};

#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class ViewController;
}

// What the foundation needs of the account subsystem, which sits above it: the base screens open the
// login screen, and storing a login stops the one-tap login's token prefetch. The account subsystem
// installs both when the app launches; before that no login screen can be opened and nothing is
// stopped. Main thread only.
class LoginHooks {
public:
    LoginHooks() = delete;

    struct Hooks {
        std::function<std::shared_ptr<platform::ui::ViewController>()> makeLoginScreen;
        std::function<void()> loginWillBeStored;
    };

    // Replaces whatever was installed before.
    static void install(Hooks hooks);

    // A new login screen; null while none is installed.
    static std::shared_ptr<platform::ui::ViewController> makeLoginScreen();
    static void loginWillBeStored();

private:
    static Hooks& installed();
};

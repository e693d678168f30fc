#include "foundation/store/LoginHooks.h"

#include "platform/ui/ViewController.h"

void LoginHooks::install(Hooks hooks)
{
    installed() = std::move(hooks);
}

std::shared_ptr<platform::ui::ViewController> LoginHooks::makeLoginScreen()
{
    const auto& make = installed().makeLoginScreen;
    return make ? make() : nullptr;
}

void LoginHooks::loginWillBeStored()
{
    if (const auto& stop = installed().loginWillBeStored)
        stop();
}

LoginHooks::Hooks& LoginHooks::installed()
{
    static Hooks hooks;
    return hooks;
}

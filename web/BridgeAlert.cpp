#include "web/BridgeAlert.h"

#include "platform/core/Application.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

void BridgeAlert::show(const std::string& title, const std::string& message, const std::string& button)
{
    const auto window = platform::core::Application::current().keyWindow();
    auto presenter = window ? window->rootViewController() : nullptr;
    if (!presenter)
        return;
    while (presenter->presentedViewController())
        presenter = presenter->presentedViewController();
    auto alert = std::make_shared<AlertController>(title, message, AlertStyle::alert);
    alert->addAction({ button, AlertActionStyle::cancel, {} });
    presenter->presentViewController(std::move(alert), true);
}

#include "foundation/ui/QuestionAlert.h"

#include "platform/core/Application.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

void QuestionAlert::ask(const std::string& message, const std::string& actionTitle, std::function<void()> action)
{
    auto* presenter = topPresenter();
    if (!presenter)
        return;
    auto alert = std::make_shared<AlertController>("", message, AlertStyle::alert);
    alert->addAction({ "取消", AlertActionStyle::cancel, {} });
    alert->addAction({ actionTitle, AlertActionStyle::standard, std::move(action) });
    presenter->presentViewController(std::move(alert), true);
}

ViewController* QuestionAlert::topPresenter()
{
    const auto window = platform::core::Application::current().keyWindow();
    ViewController* presenter = window ? window->rootViewController().get() : nullptr;
    while (presenter && presenter->presentedViewController())
        presenter = presenter->presentedViewController().get();
    return presenter;
}

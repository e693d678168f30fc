#include "web/BridgeAlert.h"

#include "foundation/ui/QuestionAlert.h"
#include "platform/ui/AlertController.h"

using namespace platform::ui;

void BridgeAlert::show(const std::string& title, const std::string& message, const std::string& button)
{
    auto* presenter = QuestionAlert::topPresenter();
    if (!presenter)
        return;
    auto alert = std::make_shared<AlertController>(title, message, AlertStyle::alert);
    alert->addAction({ button, AlertActionStyle::cancel, {} });
    presenter->presentViewController(std::move(alert), true);
}

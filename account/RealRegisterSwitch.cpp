/*
 * Reads one stored switch and picks a button's title by it.
 */
#include "account/RealRegisterSwitch.h"

#include "foundation/net/LaunchRecords.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/ui/Button.h"

bool RealRegisterSwitch::registersDirectly()
{
    return JOVLoginInfoTools::getkGameGetModel()->real_register == Text("0");
}

void RealRegisterSwitch::titleButton(const std::shared_ptr<platform::ui::Button>& button, std::string direct, std::string throughRealName)
{
    // Holds the button weakly, so waiting for the switches does not keep it alive. The switch is
    // read anew at each run, which lets the second run set another title than the first.
    auto apply = [weak = std::weak_ptr<platform::ui::Button>(button), direct = std::move(direct), throughRealName = std::move(throughRealName)] {
        if (auto shown = weak.lock())
            shown->setTitle(registersDirectly() ? direct : throughRealName);
    };
    apply();
    if (!LaunchRecords::switches().hasArrived())
        LaunchRecords::switches().whenArrived(apply, SharedRecordRequest::Failure::quiet);
}

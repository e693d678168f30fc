#include "foundation/net/LostProfileChange.h"

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"

void LostProfileChange::settle(const nlohmann::json& reply, OneRequestAtATime& action, std::string failureMessage,
    ShowsTheChange showsTheChange, std::function<void()> made)
{
    if (!ResponseEnvelope::isOutcomeUnknown(reply) || !JOVLoginInfoTools::isLoggedIn()) {
        JOVBaseTipsView::showWithTitle(failureMessage);
        return;
    }
    RequestHttpEngine::requestForkUserUserInfo(action,
        [failureMessage = std::move(failureMessage), showsTheChange = std::move(showsTheChange), made = std::move(made)](
            const nlohmann::json& record) {
            if (ResponseEnvelope::isLoginExpired(record))
                return;
            const auto user = JOVLoginInfoTools::getUserInformation();
            if (RequestHttpEngine::resultIsSuccess(record) && user && showsTheChange(*user)) {
                made();
                return;
            }
            JOVBaseTipsView::showWithTitle(failureMessage);
        });
}

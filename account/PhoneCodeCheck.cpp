/*
 * Posts a phone and code through the caller's request slot and splits the reply two ways: a toast
 * or the callback.
 */
#include "account/PhoneCodeCheck.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/ui/JOVBaseTipsView.h"

void PhoneCodeCheck::send(OneRequestAtATime& action, const std::string& phone, const std::string& code, std::function<void()> accepted)
{
    action.post(path, { { "phone", phone }, { "code", code } }, [accepted = std::move(accepted)](const nlohmann::json& reply) {
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            return;
        }
        // Called without a test, so `accepted` must not be empty.
        accepted();
    });
}

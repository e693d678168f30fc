/*
 * Posts a code request and sorts its reply into success, refusal or unknown outcome, each with its
 * own message and callbacks. `refused` and `sent` are called without a check, so neither may be
 * empty: calling an empty std::function throws.
 */
#include "account/CodeRequest.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/ui/JOVBaseTipsView.h"

void CodeRequest::post(OneRequestAtATime& action, const std::string& path, const RequestParameters& parameters, std::string successText,
    std::function<void()> refused, std::function<void()> sent)
{
    action.post(path, parameters,
        [successText = std::move(successText), refused = std::move(refused), sent = std::move(sent)](const nlohmann::json& reply) {
            if (RequestHttpEngine::resultIsSuccess(reply)) {
                if (!successText.empty())
                    JOVBaseTipsView::showWithTitle(successText);
                sent();
                return;
            }
            // Runs for a refusal and for an unknown outcome alike; only the latter goes on to
            // `sent` below.
            refused();
            if (!ResponseEnvelope::isOutcomeUnknown(reply)) {
                JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
                return;
            }
            JOVBaseTipsView::showWithTitle(maybeSent);
            sent();
        });
}

#include "account/ReplacedSession.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"

bool ReplacedSession::isOpen(const nlohmann::json& reply)
{
    return RequestHttpEngine::resultIsSuccess(reply) || ResponseEnvelope::isOutcomeUnknown(reply);
}

void ReplacedSession::ask(OneRequestAtATime& action, std::string message, std::function<void()> ended, RequestResultBlock lives)
{
    RequestHttpEngine::requestForkUserUserInfo(action,
        [message = std::move(message), ended = std::move(ended), lives = std::move(lives)](const nlohmann::json& reply) {
            if (!ResponseEnvelope::isLoginExpired(reply)) {
                if (lives)
                    lives(reply);
                return;
            }
            // Ended here, the request client finds no login of its own left to end.
            JOVLoginInfoTools::removeLoginInfo();
            JOVBaseTipsView::showWithTitle(message);
            if (ended)
                ended();
        });
}

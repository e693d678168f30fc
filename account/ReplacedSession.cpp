#include "account/ReplacedSession.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"

struct ReplacedSession::State {
    std::string endedMessage;
    // A change went out whose outcome no answer has settled: the session may have ended with it.
    bool outcomeOpen { false };
    // The account of that change.
    std::string account;

    // Ended here, the request client finds no login of its own left to end, and says nothing.
    void end() const
    {
        JOVLoginInfoTools::removeLoginInfo();
        if (!account.empty())
            JOVLoginInfoTools::saveUserAccountName({ { "account", account } });
        JOVBaseTipsView::showWithTitle(endedMessage);
    }
};

ReplacedSession::ReplacedSession(std::string endedMessage)
    : m_state(std::make_shared<State>())
{
    m_state->endedMessage = std::move(endedMessage);
}

void ReplacedSession::afterChange(const nlohmann::json& reply, OneRequestAtATime& action, Change change, std::function<void()> ended,
    MadeAfterAll madeAfterAll)
{
    if (ResponseEnvelope::isLoginExpired(reply)) {
        if (m_state->outcomeOpen)
            m_state->end();
        m_state->outcomeOpen = false;
        if (ended)
            ended();
        return;
    }
    if (!RequestHttpEngine::resultIsSuccess(reply) && !ResponseEnvelope::isOutcomeUnknown(reply)) {
        JOVBaseTipsView::showWithTitle(change.failureMessage);
        return;
    }
    m_state->outcomeOpen = true;
    m_state->account = change.account;
    RequestHttpEngine::requestForkUserUserInfo(action,
        [state = m_state, failureMessage = std::move(change.failureMessage), ended = std::move(ended),
            madeAfterAll = std::move(madeAfterAll)](const nlohmann::json& record) {
            if (ResponseEnvelope::isLoginExpired(record)) {
                state->outcomeOpen = false;
                state->end();
                if (ended)
                    ended();
                return;
            }
            // A session that lives after the change says the server did not replace it; a record that
            // could not be had leaves the question open.
            if (RequestHttpEngine::resultIsSuccess(record))
                state->outcomeOpen = false;
            if (!madeAfterAll || !madeAfterAll(record))
                JOVBaseTipsView::showWithTitle(failureMessage);
        });
}

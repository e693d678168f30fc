#include "foundation/net/SharedRecordRequest.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/ui/JOVBaseTipsView.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

struct SharedRecordRequest::State {
    struct Waiter {
        std::function<void()> then;
        Failure failure;
        std::function<void()> failed;
    };

    Setup setup;
    std::uint64_t asked { 0 };
    std::uint64_t stored { 0 };
    int onTheirWay { 0 };
    std::vector<Waiter> waiters;

    bool hasArrived() const { return setup.hasArrived && setup.hasArrived(); }

    void store(std::uint64_t number, const nlohmann::json& reply)
    {
        if (number > stored && setup.store && setup.store(reply))
            stored = number;
    }

    // Those who waited act on what the reply left stored.
    void settle(const nlohmann::json& reply, bool callerTellsFailure)
    {
        --onTheirWay;
        if (hasArrived()) {
            for (auto& waiter : std::exchange(waiters, {}))
                waiter.then();
            return;
        }
        // Another request may still bring it.
        if (onTheirWay > 0)
            return;
        auto gaveUp = std::exchange(waiters, {});
        const bool someoneAsked = std::any_of(gaveUp.begin(), gaveUp.end(), [](const Waiter& waiter) { return waiter.failure == Failure::told; });
        if (someoneAsked && !callerTellsFailure) {
            // A success that brought nothing usable has no message worth showing: the toast's own.
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::isSuccess(reply) ? std::string() : ResponseEnvelope::msg(reply));
        }
        for (auto& waiter : gaveUp) {
            if (waiter.failed)
                waiter.failed();
        }
    }
};

SharedRecordRequest::SharedRecordRequest(Setup setup)
    : m_state(std::make_shared<State>())
{
    m_state->setup = std::move(setup);
}

void SharedRecordRequest::ask(RequestResultBlock replied, bool callerTellsFailure)
{
    const auto number = ++m_state->asked;
    ++m_state->onTheirWay;
    const auto parameters = m_state->setup.parameters ? m_state->setup.parameters() : RequestParameters {};
    std::weak_ptr<State> weak = m_state;
    const auto heard = [weak, number, callerTellsFailure, replied = std::move(replied)](const nlohmann::json& reply) {
        auto state = weak.lock();
        if (!state)
            return;
        // The record is stored before anyone hears the reply, and those who waited act last, after
        // the asker.
        state->store(number, reply);
        if (replied)
            replied(reply);
        state->settle(reply, callerTellsFailure);
    };
    // A record the server gives only to a login, asked with nobody logged in, ends without a reply:
    // it is a failure with nothing to say, so that no one waits for it for good.
    RequestHttpEngine::httpPOSTWithUrl(m_state->setup.path, parameters, heard, RequestUnansweredBlock { [heard] { heard(nlohmann::json::object()); } });
}

void SharedRecordRequest::whenArrived(std::function<void()> then, Failure failure, std::function<void()> failed)
{
    if (hasArrived()) {
        then();
        return;
    }
    m_state->waiters.push_back({ std::move(then), failure, std::move(failed) });
    if (m_state->onTheirWay == 0)
        ask();
}

bool SharedRecordRequest::hasArrived() const
{
    return m_state->hasArrived();
}

bool SharedRecordRequest::isAsking() const
{
    return m_state->onTheirWay > 0;
}

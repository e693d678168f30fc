#include "foundation/net/OneRequestAtATime.h"

#include "foundation/net/RequestHttpEngine.h"

OneRequestAtATime::OneRequestAtATime()
    : m_out(std::make_shared<bool>(false))
{
}

bool OneRequestAtATime::isOut() const
{
    return *m_out;
}

bool OneRequestAtATime::post(const std::string& path, const RequestParameters& parameters, RequestResultBlock block, RequestDroppedBlock dropped)
{
    auto completions = take(std::move(block), std::move(dropped));
    if (!completions)
        return false;
    RequestHttpEngine::httpPOSTWithUrl(path, parameters, std::move(completions.block), std::move(completions.dropped));
    return true;
}

std::function<void()> OneRequestAtATime::hold()
{
    if (*m_out)
        return {};
    *m_out = true;
    // The owner may be gone by the time the answer comes: then there is nothing to open.
    std::weak_ptr<bool> out = m_out;
    return [out] {
        if (auto action = out.lock())
            *action = false;
    };
}

OneRequestAtATime::Completions OneRequestAtATime::take(RequestResultBlock block, RequestDroppedBlock dropped)
{
    auto open = hold();
    if (!open)
        return {};
    return {
        .block = [open, block = std::move(block)](const nlohmann::json& reply) {
            open();
            if (block)
                block(reply);
        },
        .dropped = [open, dropped = std::move(dropped)] {
            open();
            if (dropped)
                dropped();
        },
    };
}

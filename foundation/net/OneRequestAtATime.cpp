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

bool OneRequestAtATime::post(const std::string& path, const RequestParameters& parameters, RequestResultBlock block)
{
    auto answered = take(std::move(block));
    if (!answered)
        return false;
    RequestHttpEngine::httpPOSTWithUrl(path, parameters, std::move(answered));
    return true;
}

RequestResultBlock OneRequestAtATime::take(RequestResultBlock block)
{
    if (*m_out)
        return nullptr;
    *m_out = true;
    std::weak_ptr<bool> out = m_out;
    return [out, block = std::move(block)](const nlohmann::json& reply) {
        if (auto open = out.lock())
            *open = false;
        if (block)
            block(reply);
    };
}

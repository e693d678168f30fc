#include "foundation/net/NewestRequest.h"

namespace {

RequestResultBlock onlyWhileAlive(std::weak_ptr<const int> series, RequestResultBlock block)
{
    return [series = std::move(series), block = std::move(block)](const nlohmann::json& reply) {
        if (!series.expired() && block)
            block(reply);
    };
}

} // namespace

RequestResultBlock NewestRequest::startNew(RequestResultBlock block)
{
    m_series = std::make_shared<const int>(0);
    return onlyWhileAlive(m_series, std::move(block));
}

RequestResultBlock NewestRequest::joinNewest(RequestResultBlock block)
{
    if (!m_series)
        m_series = std::make_shared<const int>(0);
    return onlyWhileAlive(m_series, std::move(block));
}

void NewestRequest::supersedeAll()
{
    m_series.reset();
}

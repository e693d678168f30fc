#include "account/YiDunLoginManager.h"

#include "platform/core/Environment.h"

std::shared_ptr<YiDunLoginManager> YiDunLoginManager::shareInstance()
{
    return platform::core::Environment::current().shared<YiDunLoginManager>();
}

void YiDunLoginManager::cancelNSTimer()
{
    if (!m_prefetchTimer)
        return;
    m_prefetchTimer->invalidate();
    m_prefetchTimer.reset();
}

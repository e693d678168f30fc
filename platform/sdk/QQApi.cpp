#include "platform/sdk/QQApi.h"

#include "platform/core/Application.h"
#include "platform/core/Environment.h"

namespace platform::sdk {

QQApi& QQApi::current()
{
    return *core::Environment::current().shared<QQApi>();
}

void QQApi::registerApp(std::string appId, std::string universalLink, bool universalLinksEnabled)
{
    m_appId = std::move(appId);
    m_universalLink = std::move(universalLink);
    m_universalLinksEnabled = universalLinksEnabled;
}

bool QQApi::handleOpenURL(const std::string& url)
{
    m_handled.push_back(url);
    return isRegistered() && core::Application::schemeOf(url) == core::Application::schemeOf("tencent" + m_appId + ":");
}

bool QQApi::handleUniversalLink(const std::string& url)
{
    m_handled.push_back(url);
    return isRegistered() && m_universalLinksEnabled && !m_universalLink.empty() && url.starts_with(m_universalLink);
}

} // namespace platform::sdk

#include "platform/sdk/WechatApi.h"

#include "platform/core/Application.h"
#include "platform/core/Environment.h"
#include "platform/core/MainQueue.h"
#include "platform/net/Url.h"
#include "platform/sdk/WechatOAuthService.h"

#include <cstdlib>

namespace platform::sdk {

WechatApi& WechatApi::current()
{
    return *core::Environment::current().shared<WechatApi>();
}

bool WechatApi::registerApp(std::string appId, std::string universalLink)
{
    if (appId.empty())
        return false;
    m_appId = std::move(appId);
    m_universalLink = std::move(universalLink);
    return true;
}

void WechatApi::deliver(const std::string& kindAndQuery, WechatApiDelegate* delegate)
{
    if (!delegate)
        return;
    const auto question = kindAndQuery.find('?');
    std::string kind = kindAndQuery.substr(0, question);
    while (!kind.empty() && kind.back() == '/')
        kind.pop_back();
    WechatResponse response;
    response.kind = kind == "oauth" ? WechatResponse::Kind::auth : kind == "pay" ? WechatResponse::Kind::pay : WechatResponse::Kind::message;
    if (question != std::string::npos) {
        for (const auto& [name, value] : net::Url::formDecode(kindAndQuery.substr(question + 1))) {
            if (name == "errCode")
                response.errCode = std::atoi(value.c_str());
            else if (name == "code")
                response.code = value;
            else if (name == "state")
                response.state = value;
        }
    }
    delegate->onResponse(response);
}

bool WechatApi::handleOpenURL(const std::string& url, WechatApiDelegate* delegate)
{
    m_handled.push(url);
    if (!isRegistered() || core::Application::schemeOf(url) != core::Application::schemeOf(m_appId + ":"))
        return false;
    auto rest = url.substr(url.find(':') + 1);
    while (rest.starts_with("/"))
        rest.erase(0, 1);
    deliver(rest, delegate);
    return true;
}

bool WechatApi::handleOpenUniversalLink(const std::string& url, WechatApiDelegate* delegate)
{
    m_handled.push(url);
    if (!isRegistered() || m_universalLink.empty() || !url.starts_with(m_universalLink))
        return false;
    deliver(url.substr(m_universalLink.size()), delegate);
    return true;
}

bool WechatApi::sendAuthRequest(WechatAuthRequest request)
{
    if (!isRegistered())
        return false;
    m_authRequests.push(std::move(request));
    // The environment outlives the host's loop, so WeChat is there when the delay ends.
    if (m_answersOnItsOwn)
        core::MainQueue::after(answerDelay, [] { current().allowLastLogin(); });
    return true;
}

bool WechatApi::allowLastLogin()
{
    if (m_authRequests.empty())
        return false;
    const std::string code = WechatOAuthService::codeFor(m_signedInOpenId);
    return core::Application::current().openWithURL(m_appId + "://oauth?errCode=0&code=" + net::Url::percentEncode(code) + "&state="
        + net::Url::percentEncode(m_authRequests.back().state));
}

} // namespace platform::sdk

namespace platform::sdk {

bool WechatApi::isWXAppInstalled() const
{
    return core::Application::current().canOpenURL("weixin://");
}

bool WechatApi::sendPayRequest(WechatPayRequest request)
{
    if (!isRegistered())
        return false;
    m_payRequests.push(std::move(request));
    return true;
}

bool WechatApi::sendMessage(WechatWebpageMessage message)
{
    if (!isRegistered())
        return false;
    m_messages.push(std::move(message));
    return true;
}

} // namespace platform::sdk

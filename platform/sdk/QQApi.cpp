/*
 * Plays QQ's part in memory: it keeps what the app registered and asked for, and tells a weakly
 * held delegate how a login ended. authorize opens one waiting slot, and allowLogin, refuseLogin
 * and loseNetwork each empty it through takeWaitingDelegate, so a request is answered at most
 * once. Asking again before an answer replaces the waiting delegate and permissions.
 */
#include "platform/sdk/QQApi.h"

#include "platform/core/Application.h"
#include "platform/core/Environment.h"
#include "platform/core/MainQueue.h"
#include "platform/sdk/QQConnectService.h"

#include <utility>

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
    m_handled.push(url);
    return isRegistered() && core::Application::schemeOf(url) == core::Application::schemeOf("tencent" + m_appId + ":");
}

bool QQApi::handleUniversalLink(const std::string& url)
{
    m_handled.push(url);
    return isRegistered() && m_universalLinksEnabled && !m_universalLink.empty() && url.starts_with(m_universalLink);
}

bool QQApi::authorize(std::vector<std::string> permissions, bool inWebPage, std::weak_ptr<QQLoginDelegate> delegate)
{
    if (!isRegistered())
        return false;
    ++m_authorizations;
    m_permissions = std::move(permissions);
    m_inWebPage = inWebPage;
    m_delegate = std::move(delegate);
    m_waiting = true;
    // The environment outlives the host's loop, so QQ is there when the delay ends.
    if (m_answersOnItsOwn)
        core::MainQueue::after(answerDelay, [] { current().allowLogin(); });
    return true;
}

int QQApi::sendNewsMessage(QQNewsMessage message)
{
    // Recorded before any verdict, so a refused item shows up in sentMessages too.
    m_sent.push(std::move(message));
    // The exchange empties the set answer as it returns it, so the item after this one meets the
    // checks below again.
    if (m_nextAnswer)
        return *std::exchange(m_nextAnswer, std::nullopt);
    if (!core::Application::current().canOpenURL("mqq://"))
        return 1;
    return isRegistered() ? 0 : 6;
}

std::shared_ptr<QQLoginDelegate> QQApi::takeWaitingDelegate()
{
    if (!m_waiting)
        return nullptr;
    // Cleared before the delegate is told, so a delegate that calls authorize from its callback
    // opens a new wait that this answer does not wipe out.
    m_waiting = false;
    return m_delegate.lock();
}

void QQApi::allowLogin()
{
    allowLogin(QQConnectService::accessTokenFor(m_signedInOpenId), m_signedInOpenId);
}

void QQApi::allowLogin(std::string accessToken, std::string openId)
{
    // An answer nobody waits for must leave the token and open id of the last allowed login as
    // they are.
    if (!m_waiting)
        return;
    m_accessToken = std::move(accessToken);
    m_openId = std::move(openId);
    if (auto delegate = takeWaitingDelegate())
        delegate->qqDidLogin();
}

void QQApi::refuseLogin(bool cancelled)
{
    if (auto delegate = takeWaitingDelegate())
        delegate->qqDidNotLogin(cancelled);
}

void QQApi::loseNetwork()
{
    if (auto delegate = takeWaitingDelegate())
        delegate->qqDidNotNetWork();
}

} // namespace platform::sdk

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::sdk {

// Hears how a QQ login ended, as QQ's session delegate does. Called on the main thread.
class QQLoginDelegate {
public:
    virtual ~QQLoginDelegate() = default;
    // The user allowed it; QQApi::accessToken() and openId() hold what QQ handed back (the token may
    // be empty when QQ gave none).
    virtual void qqDidLogin() = 0;
    virtual void qqDidNotLogin(bool cancelled) = 0;
    virtual void qqDidNotNetWork() = 0;
};

// Stands in for QQ's app interface: the app registers once, asks QQ to authorise a login, and hands
// QQ the URLs and universal links that QQ returns with. It records what it was asked, for tests and
// the demo host, which also play QQ's part: the user allows or refuses the login in the QQ app. One
// per environment (QQApi::current()). Main thread only; the login delegate is held weakly.
class QQApi {
public:
    static QQApi& current();

    void registerApp(std::string appId, std::string universalLink, bool universalLinksEnabled);
    bool isRegistered() const { return !m_appId.empty(); }
    const std::string& appId() const { return m_appId; }
    const std::string& universalLink() const { return m_universalLink; }
    bool universalLinksEnabled() const { return m_universalLinksEnabled; }

    // A URL QQ opened the app with: QQ's when its scheme is "tencent" followed by the app id.
    bool handleOpenURL(const std::string& url);
    // A universal link: QQ's only when universal links are on and it lies under the registered link.
    bool handleUniversalLink(const std::string& url);

    const std::vector<std::string>& handledURLs() const { return m_handled; }

    // Opens the QQ app (or a web page, when asked to) for the user to allow a login with these
    // permissions; the outcome goes to `delegate`. Nothing happens before the app registered.
    bool authorize(std::vector<std::string> permissions, bool inWebPage, std::weak_ptr<QQLoginDelegate> delegate);
    int authorizeCount() const { return m_authorizations; }
    const std::vector<std::string>& lastPermissions() const { return m_permissions; }
    bool lastAuthorizeInWebPage() const { return m_inWebPage; }
    // What the last allowed login handed back.
    const std::string& accessToken() const { return m_accessToken; }
    const std::string& openId() const { return m_openId; }

    // What the user and QQ do with the login asked for last; without one waiting, nothing.
    void allowLogin(std::string accessToken, std::string openId);
    void refuseLogin(bool cancelled);
    void loseNetwork();

private:
    std::shared_ptr<QQLoginDelegate> takeWaitingDelegate();

    std::string m_appId;
    std::string m_universalLink;
    bool m_universalLinksEnabled { false };
    std::vector<std::string> m_handled;
    int m_authorizations { 0 };
    std::vector<std::string> m_permissions;
    bool m_inWebPage { false };
    bool m_waiting { false };
    std::weak_ptr<QQLoginDelegate> m_delegate;
    std::string m_accessToken;
    std::string m_openId;
};

} // namespace platform::sdk

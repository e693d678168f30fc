#pragma once

#include <string>
#include <vector>

namespace platform::sdk {

// Stands in for QQ's app interface: the app registers once and hands QQ the URLs and universal links
// that QQ returns with. It records what it was asked, for tests and the demo host. One per
// environment (QQApi::current()). Main thread only.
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

private:
    std::string m_appId;
    std::string m_universalLink;
    bool m_universalLinksEnabled { false };
    std::vector<std::string> m_handled;
};

} // namespace platform::sdk

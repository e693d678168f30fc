#include "foundation/store/LoginChangeFollower.h"

#include "foundation/store/JOVLoginInfoTools.h"

LoginChangeFollower::LoginChangeFollower(std::function<void()> changed, const char* notice)
    : m_changed(std::move(changed))
    , m_shown(JOVLoginInfoTools::getUserInfomationToken().str())
{
    m_observation = platform::core::NotificationCenter::current().addObserver(notice ? notice : JOVLoginInfoTools::kJOVCenterUserInfoChange,
        [this](const platform::core::Notification&) { follow(); });
}

void LoginChangeFollower::follow()
{
    auto stored = JOVLoginInfoTools::getUserInfomationToken().str();
    if (stored == m_shown)
        return;
    m_shown = std::move(stored);
    if (m_changed)
        m_changed();
}

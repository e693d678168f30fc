#include "foundation/ui/JOVBaseView.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/LoginHooks.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/core/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
using platform::core::NotificationCenter;

JOVBaseView::JOVBaseView(Rect frame)
    : View(frame)
{
    setBackgroundColor(JOVToolClass::getColorWithHexString("#ffffff", 1));
    auto& center = NotificationCenter::current();
    m_observations.push_back(center.addObserver(JOVLoginInfoTools::kDAZADAINFOForUserInfoChange,
        [this](const platform::core::Notification& notice) { statusCenterUserInfoChange(notice); }));
    m_observations.push_back(center.addObserver(JOVLoginInfoTools::kCenterModelInfoChange,
        [this](const platform::core::Notification& notice) { statuskCenterModelInfoChange(notice); }));
}

NavigationController* JOVBaseView::bNavPushVC()
{
    if (auto kept = m_navPushVC.lock())
        return kept.get();
    std::shared_ptr<NavigationController> found;
    auto window = platform::core::Application::current().keyWindow();
    const auto root = window ? window->rootViewController() : nullptr;
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(root)) {
        found = navigation;
    } else if (auto tabs = std::dynamic_pointer_cast<TabBarController>(root)) {
        if (tabs->selectedIndex() < tabs->viewControllers().size())
            found = std::dynamic_pointer_cast<NavigationController>(tabs->viewControllers()[tabs->selectedIndex()]);
    } else if (auto* controller = owningViewController(); controller && controller->navigationController()) {
        found = std::static_pointer_cast<NavigationController>(controller->navigationController()->shared_from_this());
    }
    m_navPushVC = found;
    return found.get();
}

void JOVBaseView::setBNavPushVC(const std::shared_ptr<NavigationController>& navigation)
{
    m_navPushVC = navigation;
}

void JOVBaseView::addLoginVC()
{
    auto* navigation = bNavPushVC();
    auto login = LoginHooks::makeLoginScreen();
    if (navigation && login)
        navigation->pushViewController(std::move(login), true);
}

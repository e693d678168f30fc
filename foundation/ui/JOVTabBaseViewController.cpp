#include "foundation/ui/JOVTabBaseViewController.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/LoginHooks.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/ui/JOVBaseBar.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

using namespace platform::ui;
using platform::core::NotificationCenter;

void JOVTabBaseViewController::viewDidLoad()
{
    view()->setBackgroundColor(JOVToolClass::getColorWithHexString("#ffffff", 1));
    auto& center = NotificationCenter::current();
    m_loginChanges = std::make_unique<LoginChangeFollower>(
        [this] { statuskCenterUserInfoChange({ .name = JOVLoginInfoTools::kJOVCenterUserInfoChange }); });
    m_observations.push_back(center.addObserver(JOVLoginInfoTools::kDAZADAINFOForUserInfoChange,
        [this](const platform::core::Notification& notice) { statusCenterUserInfoChange(notice); }));
    m_observations.push_back(center.addObserver(JOVLoginInfoTools::kCenterModelInfoChange,
        [this](const platform::core::Notification& notice) { statuskCenterModelInfoChange(notice); }));
}

void JOVTabBaseViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    if (auto* tabs = tabBarController())
        tabs->tabBar().setHidden(false);
    RequestHttpEngine::requestForkUserUserInfo();
}

void JOVTabBaseViewController::statuskCenterUserInfoChange(const platform::core::Notification&)
{
    RequestHttpEngine::requestForkUserUserInfo();
}

void JOVTabBaseViewController::setNavTitle(const Text& title)
{
    if (title.isEmpty())
        return;
    setDefaultViewWith(title.str());
}

void JOVTabBaseViewController::setDefaultViewWith(const std::string& title)
{
    auto& page = *view();
    const auto made = JOVBaseBar::make(page);
    bNaviView = made.bar;
    bTitleLab = made.title;
    bTitleLab->setText(title);
    // The bar's title is the page's, for whoever names the screen on top.
    setTitle(title);
    lineView = made.line;
    // Above the tab bar: 83 points on a home-indicator device, 49 otherwise.
    bContentView = made.makeContentView(page, JOVDeviceFacts::isHomeIndicatorDevice() ? 83 : 49);
}

void JOVTabBaseViewController::addLoginVC()
{
    auto* navigation = navigationController();
    auto login = LoginHooks::makeLoginScreen();
    if (navigation && login)
        navigation->pushViewController(std::move(login), true);
}

#include "foundation/ui/JOVBaseViewController.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/LoginHooks.h"
#include "foundation/ui/JOVBaseBar.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

using namespace platform::ui;
using platform::core::NotificationCenter;

void JOVBaseViewController::viewDidLoad()
{
    view()->setBackgroundColor(JOVToolClass::getColorWithHexString("#ffffff", 1));
    // The edge swipe stays available although the system bar is hidden.
    if (auto* navigation = navigationController())
        navigation->setInteractivePopDelegate(std::dynamic_pointer_cast<InteractivePopDelegate>(shared_from_this()));
    setDefaultView();
    auto& center = NotificationCenter::current();
    m_observations.push_back(center.addObserver(JOVLoginInfoTools::kDAZADAINFOForUserInfoChange,
        [this](const platform::core::Notification& notice) { statusCenterUserInfoChange(notice); }));
    m_observations.push_back(center.addObserver(JOVLoginInfoTools::kCenterModelInfoChange,
        [this](const platform::core::Notification& notice) { statuskCenterModelInfoChange(notice); }));
}

void JOVBaseViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    if (auto* tabs = tabBarController())
        tabs->tabBar().setHidden(true);
}

void JOVBaseViewController::setDefaultView()
{
    auto& page = *view();
    const auto made = JOVBaseBar::makeWithBack(page, [this] { clickBackBtn(); });
    bNaviView = made.bar;
    bTitleLab = made.title;
    backImgView = made.backImage;
    bBackBtn = made.backButton;
    lineView = made.line;
    bContentView = made.makeContentView(page, JOVBaseBar::pageBottomInset());
}

void JOVBaseViewController::setNavTitle(const Text& title)
{
    // The bar's title is the page's, for whoever names the screen on top.
    setTitle(title.str());
    if (!bTitleLab)
        return;
    bTitleLab->setHidden(title.isEmpty());
    if (!title.isEmpty())
        bTitleLab->setText(title.str());
}

void JOVBaseViewController::clickBackBtn()
{
    if (bBackBtn && bBackBtn->tag() == backIgnoredTag)
        return;
    if (auto* navigation = navigationController())
        navigation->popViewController(true);
}

void JOVBaseViewController::addLoginVC()
{
    auto* navigation = navigationController();
    auto login = LoginHooks::makeLoginScreen();
    if (navigation && login)
        navigation->pushViewController(std::move(login), true);
}

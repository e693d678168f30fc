#include "account/JOVLoginVC.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

void JOVLoginVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("登录");
}

void JOVLoginVC::clickBackBtn()
{
    auto* navigation = navigationController();
    if (!navigation)
        return;
    const bool loggedOut = JOVLoginInfoTools::getUserInfomationToken().isEmpty();
    auto* tabs = navigation->tabBarController();
    if (m_isTransaction && loggedOut && tabs && !tabs->viewControllers().empty()) {
        // The page that needed the login cannot be shown: go to the last tab instead.
        auto keep = shared_from_this();
        tabs->setSelectedIndex(tabs->viewControllers().size() - 1);
        navigation->popToRootViewController(true);
        return;
    }
    navigation->popViewController(true);
}

#include "game/JOVGameDetailVC.h"

#include "platform/ui/NavigationController.h"

void JOVGameDetailVC::viewWillAppear(bool animated)
{
    JOVBaseViewController::viewWillAppear(animated);
    if (m_isStartIcon && navigationController())
        navigationController()->setInteractivePopEnabled(false);
}

void JOVGameDetailVC::viewWillDisappear(bool animated)
{
    JOVBaseViewController::viewWillDisappear(animated);
    if (m_isStartIcon && navigationController())
        navigationController()->setInteractivePopEnabled(true);
}

void JOVGameDetailVC::clickBackBtn()
{
    if (!m_isStartIcon) {
        JOVBaseViewController::clickBackBtn();
        return;
    }
    auto keep = shared_from_this();
    // The block may replace the window's root, and with it the stack this page is on: hold the stack
    // until the pop is done.
    auto navigation = navigationController() ? navigationController()->shared_from_this() : nullptr;
    if (m_block)
        m_block();
    if (navigation)
        std::static_pointer_cast<platform::ui::NavigationController>(navigation)->popViewController(true);
}

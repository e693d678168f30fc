#include "video/JOVTabVideoVC.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/View.h"

using platform::core::NotificationCenter;

void JOVTabVideoVC::viewDidLoad()
{
    JOVTabBaseViewController::viewDidLoad();
    view()->setBackgroundColor(platform::graphics::Color::black());
}

void JOVTabVideoVC::viewDidAppear(bool animated)
{
    JOVTabBaseViewController::viewDidAppear(animated);
    NotificationCenter::current().post(appearNotification, this, { { "appear", "1" } });
}

void JOVTabVideoVC::viewWillDisappear(bool animated)
{
    JOVTabBaseViewController::viewWillDisappear(animated);
    NotificationCenter::current().post(appearNotification, this, { { "appear", "0" } });
}

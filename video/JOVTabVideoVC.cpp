#include "video/JOVTabVideoVC.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/View.h"
#include "video/JOVVideoBaseView.h"

using platform::core::NotificationCenter;

JOVTabVideoVC::~JOVTabVideoVC()
{
    if (m_videoBaseView)
        m_videoBaseView->destoryPlayer();
}

void JOVTabVideoVC::viewDidLoad()
{
    JOVTabBaseViewController::viewDidLoad();
    view()->setBackgroundColor(platform::graphics::Color::black());
    setMainView();
}

void JOVTabVideoVC::setMainView()
{
    m_videoBaseView = JOVVideoBaseView::init();
    view()->addSubview(m_videoBaseView);
}

void JOVTabVideoVC::viewDidAppear(bool animated)
{
    JOVTabBaseViewController::viewDidAppear(animated);
    m_videoBaseView->resume();
    NotificationCenter::current().post(appearNotification, this, { { "appear", "1" } });
}

void JOVTabVideoVC::viewWillDisappear(bool animated)
{
    JOVTabBaseViewController::viewWillDisappear(animated);
    m_videoBaseView->pause();
    NotificationCenter::current().post(appearNotification, this, { { "appear", "0" } });
}

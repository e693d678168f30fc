#include "account/JOVSetPWDVC.h"

void JOVSetPWDVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("");
    lineView->setHidden(true);
}

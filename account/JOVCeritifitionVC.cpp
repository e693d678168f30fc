#include "account/JOVCeritifitionVC.h"

void JOVCeritifitionVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("实名认证");
}

#include "account/JOVForgetPWDVC.h"

void JOVForgetPWDVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("找回密码");
}

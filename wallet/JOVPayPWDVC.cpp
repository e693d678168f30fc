#include "wallet/JOVPayPWDVC.h"

void JOVPayPWDVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("支付密码");
}

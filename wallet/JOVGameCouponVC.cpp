#include "wallet/JOVGameCouponVC.h"

void JOVGameCouponVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("代金券");
}

#include "wallet/JOVGameBillVC.h"

void JOVGameBillVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("游戏账单");
}

#include "mine/JOVMyAddressVC.h"

void JOVMyAddressVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("我的收货地址");
}

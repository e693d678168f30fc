#include "account/JOVChangePWDVC.h"

void JOVChangePWDVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("修改密码");
}

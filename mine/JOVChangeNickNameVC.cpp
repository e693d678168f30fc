#include "mine/JOVChangeNickNameVC.h"

void JOVChangeNickNameVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("修改昵称");
}

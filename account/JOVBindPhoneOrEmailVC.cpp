#include "account/JOVBindPhoneOrEmailVC.h"

void JOVBindPhoneOrEmailVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle(m_isPhone ? "绑定手机号" : "绑定邮箱");
}

#include "account/JOVRegisterVC.h"

void JOVRegisterVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("");
    lineView->setHidden(true);
}

#include "gift/JOVGiftDetailVC.h"

void JOVGiftDetailVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("礼包");
}

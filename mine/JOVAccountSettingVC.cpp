#include "mine/JOVAccountSettingVC.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

void JOVAccountSettingVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    // Its own label beside the back image; the bar's centred title stays empty.
    auto title = View::make<Label>();
    labelText(*title, "账户设置", hex("#222222"), whole(JOVToolClass::sizeWithPX(44)));
    bNaviView->addSubview(title);
    title->anchors().left(parent().left(), w(100)).width(w(200)).top(of(bTitleLab).top()).bottom(of(bTitleLab).bottom());
}

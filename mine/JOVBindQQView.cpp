#include "mine/JOVBindQQView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"

using namespace platform::ui;
using namespace design;

JOVBindQQView::JOVBindQQView()
    : JOVCardOverlay(JOVDeviceFacts::screenBounds(), 900, 400)
{
    addCardText("绑定QQ号", 44, "PingFang-SC-Bold", 60, 60);
    cancelBtn = addCardButton("取消", "#999999");
    cancelBtn->addAction([this] { close(); });
    cancelBtn->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(120));
}

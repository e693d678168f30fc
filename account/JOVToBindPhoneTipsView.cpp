#include "account/JOVToBindPhoneTipsView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"

using namespace platform::ui;
using namespace design;

JOVToBindPhoneTipsView::JOVToBindPhoneTipsView()
    : JOVCardOverlay(JOVDeviceFacts::screenBounds(), 800, 420)
{
    addCardText(tipText, 44, "", 60, 160);

    cancelBtn = addCardButton("取消", "#999999");
    cancelBtn->addAction([this] { close(); });
    cancelBtn->anchors().left(parent().left()).bottom(parent().bottom()).width(w(400)).height(h(120));

    bindBtn = addCardButton("去绑定", "#2089FE");
    bindBtn->addAction([this] {
        // The block may open a screen; the prompt is gone by then.
        auto block = m_block;
        close();
        if (block)
            block();
    });
    bindBtn->anchors().right(parent().right()).bottom(parent().bottom()).width(w(400)).height(h(120));
}

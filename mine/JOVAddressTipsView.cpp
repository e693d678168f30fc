#include "mine/JOVAddressTipsView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVAddressTipsView::JOVAddressTipsView()
    : JOVCardOverlay(JOVDeviceFacts::screenBounds(), 650, 310)
{
    viewRadiusPT(*card, whole(w(25)), hex("#ffffff"));

    auto message = View::make<Label>();
    labelText(*message, tipText, hex("#333333"), fontPt(46), "PingFang-SC-Medium");
    message->setTextAlignment(platform::graphics::TextAlignment::center);
    card->addSubview(message);
    message->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(160));

    auto line = View::make();
    line->setBackgroundColor(hex("#EDEDED"));
    card->addSubview(line);
    line->anchors().left(parent().left()).right(parent().right()).top(of(message).bottom()).height(h(3));

    // The two halves of the card below the line, a 3-pixel line apart at the centre.
    const auto makeButton = [&](const char* title, const char* color) {
        auto button = View::make<Button>();
        buttonTitle(*button, title, fontPt(44), hex(color));
        button->addAction([this] { clickBtn(); });
        card->addSubview(button);
        button->anchors().top(of(line).bottom()).bottom(parent().bottom()).width(parent().width(), 0.5, -w(3) / 2);
        return button;
    };
    cancelBtn = makeButton("不保存", "#333333");
    cancelBtn->anchors().left(parent().left());
    preserveBtn = makeButton("保存", "#F9780E");
    preserveBtn->anchors().right(parent().right());

    auto divider = View::make();
    divider->setBackgroundColor(hex("#EDEDED"));
    card->addSubview(divider);
    divider->anchors().centerX(parent().centerX()).top(of(line).bottom()).bottom(parent().bottom()).width(w(3));
}

void JOVAddressTipsView::clickBtn()
{
    close();
}

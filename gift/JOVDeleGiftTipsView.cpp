/*
 * Lays a dimmed sheet over the whole screen with a card in its centre: the question on top, a
 * line, then two buttons of equal width with a divider between them. Both buttons get the same
 * closing action while the card is built; the confirm button is also kept in deleBtn, so that a
 * caller can add an action that comes after it.
 */
#include "gift/JOVDeleGiftTipsView.h"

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

std::shared_ptr<JOVDeleGiftTipsView> JOVDeleGiftTipsView::initWithDeleType(bool isDeleAll)
{
    return View::make<JOVDeleGiftTipsView>(isDeleAll);
}

JOVDeleGiftTipsView::JOVDeleGiftTipsView(bool isDeleAll)
    : JOVBaseView(JOVDeviceFacts::screenBounds())
    , m_isDeleAll(isDeleAll)
{
    setBackgroundColor(JOVToolClass::getColorWithHexString("#000000", 0.6));
    // Reads m_isDeleAll to choose the question, so that member has to be set before this call.
    setMainView();
}

void JOVDeleGiftTipsView::setMainView()
{
    auto card = View::make();
    viewRadiusPT(*card, whole(h(20)), hex("#ffffff"));
    addSubview(card);
    card->anchors().center(parent()).width(w(700)).height(h(300));

    auto question = View::make<Label>();
    labelText(*question, m_isDeleAll ? allGiftsQuestion : oneGiftQuestion, hex("#222222"), whole(JOVToolClass::sizeWithPX(40)),
        "PingFang-SC-Bold");
    question->setTextAlignment(platform::graphics::TextAlignment::center);
    card->addSubview(question);
    question->anchors().top(parent().top(), h(60)).left(parent().left()).right(parent().right());

    auto line = View::make();
    line->setBackgroundColor(hex("#F1F1F1"));
    card->addSubview(line);
    line->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom(), -h(120)).height(h(3));

    // Two buttons and the gap fill the card exactly. In design pixels: (700 - 3) / 2 = 348.5 each,
    // so the second starts at 351.5 and ends at 700.
    const double buttonWidth = (w(700) - w(3)) / 2;
    const char* titles[] = { "取消", "确认" };
    for (int index = 0; index < 2; ++index) {
        auto button = View::make<Button>();
        buttonTitle(*button, titles[index], whole(JOVToolClass::sizeWithPX(40)), hex("#222222"), "PingFang-SC-Medium");
        // The button keeps itself alive through its actions; the dialog, whose only owner is its
        // superview, is kept here while it removes itself.
        button->addAction([this] {
            auto keep = shared_from_this();
            clickButton();
        });
        card->addSubview(button);
        button->anchors().top(of(line).top()).left(parent().left(), index * (buttonWidth + w(3))).width(buttonWidth).height(h(120));
        // Must be set before the loop ends: the divider below takes its top and bottom from this
        // button.
        if (index == 1)
            deleBtn = button;
    }

    auto divider = View::make();
    divider->setBackgroundColor(hex("#F1F1F1"));
    card->addSubview(divider);
    divider->anchors().centerX(parent().centerX()).top(of(deleBtn).top()).bottom(of(deleBtn).bottom()).width(w(3));
}

void JOVDeleGiftTipsView::clickButton()
{
    removeFromSuperview();
}

/*
 * Builds a dimmed layer of the screen's size with a white card in its middle: a text, a grey line
 * and two buttons with a divider between them. The constructor does all the layout, and later
 * views anchor to earlier ones, so the order of building matters. Both buttons share one action,
 * which hands the tapped button to clickButton to be told apart by its tag.
 */
#include "account/JOVToBindPhoneTipsView.h"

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

JOVToBindPhoneTipsView::JOVToBindPhoneTipsView()
    : JOVBaseView(JOVDeviceFacts::screenBounds())
{
    setBackgroundColor(JOVToolClass::getColorWithHexString("#000000", 0.6));
    const double cardWidth = JOVDeviceFacts::screenBounds().size.width * 0.8;
    card = View::make();
    viewRadiusPT(*card, whole(h(20)), hex("#ffffff"));
    addSubview(card);
    card->anchors().center(parent()).width(cardWidth).height(h(300));

    auto tipLab = View::make<Label>();
    labelText(*tipLab, tipText, hex("#222222"), fontPt(40), "PingFang-SC-Bold");
    tipLab->setTextAlignment(platform::graphics::TextAlignment::center);
    card->addSubview(tipLab);
    tipLab->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(60)).height(h(56));

    auto line = View::make();
    line->setBackgroundColor(hex("#F1F1F1"));
    card->addSubview(line);
    line->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom(), -h(120)).height(h(3));

    // The divider's width comes off before halving, so buttons and gap fill the card exactly: with
    // a card of 300 and a divider of 2, each button is 149 wide and the second starts at 151.
    const double buttonWidth = (cardWidth - w(3)) / 2;
    const struct {
        const char* title;
        const char* color;
    } buttons[] = { { "取消", "#222222" }, { "去绑定", "#2089FE" } };
    for (int index = 0; index < 2; ++index) {
        auto button = View::make<Button>();
        button->setTag(index);
        buttonTitle(*button, buttons[index].title, fontPt(40), hex(buttons[index].color), "PingFang-SC-Medium");
        // Weak, because the button owns this action: a strong pointer to itself would keep it
        // alive for good.
        std::weak_ptr<Button> weakButton = button;
        button->addAction([this, weakButton] {
            if (auto tapped = weakButton.lock())
                clickButton(*tapped);
        });
        card->addSubview(button);
        button->anchors().left(parent().left(), index * (buttonWidth + w(3))).top(of(line).top()).width(buttonWidth).height(h(120));
        (index == 0 ? cancelBtn : bindBtn) = button;
    }

    auto divider = View::make();
    divider->setBackgroundColor(hex("#F1F1F1"));
    card->addSubview(divider);
    // Needs bindBtn, which the loop above has set. The card's centre is the gap's centre because
    // both buttons are equally wide.
    divider->anchors().centerX(parent().centerX()).top(of(bindBtn).top()).width(w(3)).height(h(120));
}

void JOVToBindPhoneTipsView::clickButton(const Button& button)
{
    // The block may open a screen; the prompt stays alive until it is taken away.
    auto keep = shared_from_this();
    // An unset block is skipped, since calling an empty std::function throws.
    if (button.tag() == 1 && m_block)
        m_block();
    removeFromSuperview();
}

/*
 * Builds the parts of an account form with static functions that keep no state, so a caller
 * reaches the views later through what is returned or through their tags. A form grows downwards:
 * the title is pinned to the container, a row hangs under a view the caller names, and the main
 * button hangs under the last separator. A view is added to the container before it is anchored,
 * because its anchors refer to that container or to views in it.
 */
#include "account/AccountForm.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;

std::shared_ptr<Label> AccountForm::addTitle(View& container, const std::string& title)
{
    auto label = View::make<Label>();
    labelText(*label, title, hex("#333333"), fontPt(60));
    container.addSubview(label);
    label->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top(), h(20)).height(h(60));
    return label;
}

AccountForm::Row AccountForm::addRow(View& container, int row, const RowLook& look, const std::shared_ptr<View>& leftOf,
    const std::shared_ptr<View>& above, int gapPx, std::function<void(const TextField&)> onChange)
{
    auto icon = View::make<Button>();
    buttonNormalImg(*icon, look.icon, look.selectedIcon);
    icon->setUserInteractionEnabled(false);
    container.addSubview(icon);
    icon->anchors().left(of(leftOf).left()).top(of(above).bottom(), h(gapPx)).width(w(56)).height(h(56));

    auto field = View::make<TextField>();
    textFieldTextColor(*field, hex("#333333"), fontPt(58), look.placeholder, hex("#D0D0D0"), fontPt(48));
    field->setClearButtonMode(TextFieldViewMode::whileEditing);
    field->setTag(row);
    // The field owns this callback, so a shared pointer to the field inside it would keep the
    // field alive for good.
    std::weak_ptr<TextField> edited = field;
    field->setOnEditingChanged([edited, onChange = std::move(onChange)] {
        if (auto changed = edited.lock())
            onChange(*changed);
    });
    container.addSubview(field);
    // At 120 high and centred on the 56 high icon, the field reaches 32 design pixels above and
    // below it, a much taller target for a tap than the text line.
    field->anchors().left(of(icon).right(), w(25)).right(parent().right(), -w(look.fieldInsetPx)).centerY(of(icon).centerY()).height(h(120));

    auto separator = View::make();
    separator->setBackgroundColor(hex("#E9E9E9"));
    // The base keeps separator tags apart from field tags: row 2 has its field at tag 2 and its
    // separator at 11113.
    separator->setTag(separatorTagBase + row);
    container.addSubview(separator);
    auto& anchors = separator->anchors().left(of(icon).left()).top(of(icon).bottom(), h(30)).height(h(3));
    // The separator starts at the icon's left in both cases. With an inset of 0 it gets a fixed
    // width instead of a right anchor, so it ends at the right margin only when the icon itself
    // stands 78 px from the screen's left.
    if (look.separatorInsetPx != 0)
        anchors.right(parent().right(), -w(look.separatorInsetPx));
    else
        anchors.width(JOVDeviceFacts::screenBounds().size.width - 2 * w(78));
    return { icon, field, separator };
}

std::shared_ptr<Button> AccountForm::makeActionButton(const std::string& title)
{
    auto button = View::make<Button>();
    buttonTitle(*button, title, fontPt(42), hex("#ffffff"));
    buttonRadiusPT(*button, whole(h(57)), hex("#2089FE"), hex("#2089FE"));
    return button;
}

std::shared_ptr<Button> AccountForm::makeMainButton(const std::string& title)
{
    auto button = View::make<Button>();
    buttonTitle(*button, title, fontPt(42), hex("#ffffff"));
    // The radius of 57 is half the height of 114 that addMainButton() gives, which makes the ends
    // round. Change both together.
    buttonRadiusPT(*button, whole(h(57)), JOVToolClass::getColorWithHexString("#3C93FF", 0.46), hex("#2089FE"));
    // Goes through the function that also switches the button later, so the enabled flag and the
    // background agree from the start.
    setMainButtonEnabled(*button, false);
    return button;
}

std::shared_ptr<Button> AccountForm::addMainButton(View& container, const std::string& title, const std::shared_ptr<View>& lastSeparator)
{
    auto button = makeMainButton(title);
    container.addSubview(button);
    button->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(of(lastSeparator).bottom(), h(100)).height(h(114));
    return button;
}

void AccountForm::setMainButtonEnabled(Button& button, bool enabled)
{
    button.setEnabled(enabled);
    button.setBackgroundColor(enabled ? JOVToolClass::getColorWithHexString("#2089FE", 1.0)
                                      : JOVToolClass::getColorWithHexString("#3C93FF", 0.46));
}

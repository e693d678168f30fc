/*
 * Makes the account forms' button and switches it on and off. The first function hands it back
 * switched off and in no view, so the caller has to add, anchor and enable it; the second sets
 * flag and background together, so they cannot disagree.
 */
#include "account/AccountFormButton.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "platform/ui/Button.h"

using namespace design;

std::shared_ptr<platform::ui::Button> makeAccountFormButton(const std::string& title)
{
    auto button = platform::ui::View::make<platform::ui::Button>();
    buttonTitle(*button, title, fontPt(42), hex("#ffffff"));
    // Radius 57 gives fully round ends at a height of 114.
    buttonRadiusPT(*button, whole(h(57)), JOVToolClass::getColorWithHexString("#3C93FF", 0.46), hex("#2089FE"));
    setAccountFormButtonEnabled(*button, false);
    return button;
}

void setAccountFormButtonEnabled(platform::ui::Button& button, bool enabled)
{
    button.setEnabled(enabled);
    button.setBackgroundColor(enabled ? JOVToolClass::getColorWithHexString("#2089FE", 1.0)
                                      : JOVToolClass::getColorWithHexString("#3C93FF", 0.46));
}

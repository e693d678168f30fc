/*
 * Builds a card with a text and two buttons, and leads from it to the phone binding. The
 * constructor makes the views and hooks each button to its method; both methods close the card,
 * and toBindPhone then pushes the binding form onto the navigation stack it found beforehand.
 */
#include "wallet/JOVBalanceDrawTipDialog.h"

#include "account/JOVBindPhoneOrEmailVC.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

using namespace platform::ui;
using namespace design;

JOVBalanceDrawTipDialog::JOVBalanceDrawTipDialog()
    : JOVCardOverlay(JOVDeviceFacts::screenBounds(), 814, 600)
{
    auto tip = View::make<Label>();
    labelText(*tip, tipText, hex("#999999"), fontPt(50));
    tip->setNumberOfLines(0);
    card->addSubview(tip);
    tip->anchors().left(parent().left(), w(50)).right(parent().right(), -w(50)).top(parent().top(), h(100)).height(h(300));

    // The button joins the card before it is returned, because the anchors set on it below refer
    // to parent().
    const auto makeButton = [this](const char* title) {
        auto button = View::make<Button>();
        buttonTitle(*button, title, fontPt(42), hex("#ffffff"));
        // The radius 57 is half the button height of 114, which gives fully round ends.
        buttonRadiusPT(*button, whole(h(57)), hex("#2089FE"), hex("#2089FE"));
        card->addSubview(button);
        return button;
    };
    cancelBtn = makeButton("取消");
    cancelBtn->addAction([this] { cancelDraw(); });
    cancelBtn->anchors().left(parent().left(), w(78)).bottom(parent().bottom(), -h(80)).width(w(300)).height(h(114));
    bindBtn = makeButton("去绑定");
    bindBtn->addAction([this] { toBindPhone(); });
    bindBtn->anchors().right(parent().right(), -w(78)).bottom(parent().bottom(), -h(80)).width(w(300)).height(h(114));
}

void JOVBalanceDrawTipDialog::cancelDraw()
{
    close();
}

void JOVBalanceDrawTipDialog::toBindPhone()
{
    // The stack is found while the dialog still hangs in the window.
    auto* navigation = bNavPushVC();
    // close() may release the last other owner of the dialog, so this reference keeps it alive
    // until the method ends.
    auto keep = shared_from_this();
    close();
    // Tested only after close(), so the dialog goes away even when there is no stack to push on.
    if (!navigation)
        return;
    auto binding = std::make_shared<JOVBindPhoneOrEmailVC>();
    binding->setIsPhone(true);
    const auto user = JOVLoginInfoTools::getUserInformation();
    // The form starts with the stored phone number, or with an empty text when no user is stored.
    binding->setNumberStr(user ? user->phone.str() : std::string());
    navigation->pushViewController(binding, true);
}

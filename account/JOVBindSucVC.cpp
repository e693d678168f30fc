/*
 * Shows the success picture, a title and a hint on the content view, with a button that leaves the
 * whole binding flow at once. The phone or e-mail kind changes only the hint. Leaving searches the
 * navigation stack for a screen to return to, so the steps in between are not shown again.
 */
#include "account/JOVBindSucVC.h"

#include "account/AccountForm.h"
#include "account/BindingStep.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "mine/JOVAccountSettingVC.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

using namespace platform::ui;
using namespace design;

void JOVBindSucVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("绑定成功");
    setMainView();
}

void JOVBindSucVC::setMainView()
{
    auto& content = *bContentView;

    auto imageView = View::make<ImageView>();
    imageView->setImage(platform::graphics::Image::named("success"));
    imageView->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    content.addSubview(imageView);
    imageView->anchors().centerX(parent().centerX()).top(parent().top(), h(62)).width(w(290)).height(h(210));

    auto titleLab = View::make<Label>();
    labelText(*titleLab, "绑定成功！", hex("#222222"), fontPt(50), "PingFang-SC-Bold");
    titleLab->setTextAlignment(platform::graphics::TextAlignment::center);
    content.addSubview(titleLab);
    titleLab->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(of(imageView).bottom(), h(50)).height(h(48));

    auto hintLab = View::make<Label>();
    labelText(*hintLab, m_isPhone ? "该手机号可用于找回密码" : "该邮箱可用于找回密码", hex("#9A9A9A"), fontPt(38), "PingFang-SC-Medium");
    hintLab->setTextAlignment(platform::graphics::TextAlignment::center);
    content.addSubview(hintLab);
    hintLab->anchors().left(of(titleLab).left()).right(of(titleLab).right()).top(of(titleLab).bottom(), h(56)).height(h(110));

    auto backBtn = AccountForm::makeActionButton("返回");
    backBtn->addAction([this] { clickBackBtn(); });
    content.addSubview(backBtn);
    // The hint spans 56 to 56 + 110 = 166 design units below the title, so starting at 230 leaves
    // a gap of 64 under it.
    backBtn->anchors().left(of(titleLab).left()).right(of(titleLab).right()).top(of(titleLab).bottom(), h(230)).height(h(114));
}

// Tries three targets in turn: the account settings, the screen beneath the first binding step,
// and last the screen just below this one. Without a navigation controller it does nothing.
void JOVBindSucVC::clickBackBtn()
{
    auto* navigation = navigationController();
    if (!navigation)
        return;
    // A reference to the controller's own list, which a pop may change; each branch therefore
    // returns right after popping and does not go on with the loop.
    const auto& screens = navigation->viewControllers();
    for (const auto& screen : screens) {
        if (dynamic_cast<const JOVAccountSettingVC*>(screen.get())) {
            navigation->popToViewController(*screen, true);
            return;
        }
    }
    // Entered elsewhere: back to whatever opened the binding.
    for (std::size_t index = 0; index < screens.size(); ++index) {
        const auto* screen = screens[index].get();
        if (dynamic_cast<const BindingStep*>(screen)) {
            // The first screen has nothing beneath it, and index - 1 would wrap round as the index
            // is unsigned. With the first binding step at index 2, the pop goes to the screen at
            // index 1.
            if (index == 0)
                navigation->popToRootViewController(true);
            else
                navigation->popToViewController(*screens[index - 1], true);
            return;
        }
    }
    navigation->popViewController(true);
}

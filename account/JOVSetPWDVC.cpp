/*
 * Takes a password and sends it by one of three routes: direct registration, the real-name screen
 * or a password reset. m_isRegister picks reset or registration, and the server's switches then
 * pick between the two registration routes. Each route adds the password to a copy of m_dataDic,
 * so the fields from earlier screens stay unchanged for another try. The two routes that finish
 * here end in closeLoginVC, which runs after a delay and is called off when the page leaves its
 * stack. m_isRegister must be set before the view loads, as the button title depends on it.
 */
#include "account/JOVSetPWDVC.h"

#include "account/AccountForm.h"
#include "account/JOVAuthenticationVC.h"
#include "account/JOVForgetPWDVC.h"
#include "account/JOVForgetPWDVC1.h"
#include "account/JOVLoginVC.h"
#include "account/JOVMsgLoginVC.h"
#include "account/JOVRegisterVC.h"
#include "account/LoginFlowStack.h"
#include "account/RealRegisterSwitch.h"
#include "account/RegistrationSender.h"
#include "foundation/net/LaunchRecords.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/core/Timer.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;

namespace {

constexpr char forgetPasswordPath[] = "user/forget_password";
constexpr AccountForm::RowLook setPasswordRow { "set_input_ico_password_n", "set_input_ico_password_s", "请输入密码", 158, 0 };

} // namespace

JOVSetPWDVC::JOVSetPWDVC() = default;
JOVSetPWDVC::~JOVSetPWDVC() = default;

void JOVSetPWDVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("");
    lineView->setHidden(true);
    // A screen the user went on to meanwhile (an agreement page) stays on top of the stored login.
    m_registration = std::make_unique<RegistrationSender>([this] {
        if (LoginFlowStack::isOnTop(*this))
            closeLoginVC();
    });
    auto& content = *bContentView;

    const auto title = AccountForm::addTitle(content, "设置密码");
    // The heading names the screen.
    setTitle(title->text());

    auto subtitle = View::make<Label>();
    labelText(*subtitle, "密码由6-15位数字和字母组合", hex("#333333"), fontPt(36));
    content.addSubview(subtitle);
    subtitle->anchors().left(of(title).left()).right(parent().right(), -w(78)).top(of(title).bottom(), h(40)).height(h(50));

    // The handler works on pwdTF and m_icon rather than on the row, so both are taken from it
    // right away, before the user can type.
    const auto row = AccountForm::addRow(content, 0, setPasswordRow, title, subtitle, 130, [this](const TextField& field) { textFieldDidChange(field); });
    m_icon = row.icon;
    pwdTF = row.field;
    pwdTF->setSecureTextEntry(true);

    eyeBtn = View::make<Button>();
    buttonNormalImg(*eyeBtn, "set_input_btn_see_s", "set_input_btn_see_n");
    // Must agree with the secure entry set on the field above: clickEyeBtn flips this state and
    // copies it to the field, so a mismatch would make the first tap change nothing.
    eyeBtn->setSelected(true);
    eyeBtn->addAction([this] { clickEyeBtn(*eyeBtn); });
    content.addSubview(eyeBtn);
    eyeBtn->anchors().right(parent().right(), -w(78)).centerY(of(row.icon).centerY()).width(w(56)).height(h(56));

    confirmBtn = AccountForm::addMainButton(content, "确认", row.separator);
    // The title tells what a tap will do as the switch stands; the tap reads it again.
    if (m_isRegister)
        RealRegisterSwitch::titleButton(confirmBtn, "确认", "下一步");
    confirmBtn->addAction([this] { clickConfirmBtn(); });
}

// A pending close ends with the page; a page pushed above it leaves it be.
void JOVSetPWDVC::viewDidDisappear(bool animated)
{
    JOVBaseViewController::viewDidDisappear(animated);
    if (LoginFlowStack::holds(*this))
        return;
    // The reset timer holds a plain pointer to this page, so it must not outlive the page's time
    // on the stack.
    m_registration->stop();
    m_resetCloseTimer.reset();
}

void JOVSetPWDVC::textFieldDidChange(const TextField& field)
{
    // Cuts what goes beyond 15 UTF-16 units, so 17 typed or pasted units become the first 15. The
    // lines below read pwdTF again to judge the shortened text, and so need to test the lower
    // bound only: 5 units disable the button, 6 enable it.
    if (Utf16Text::length(field.text()) > passwordMaxLength)
        pwdTF->setText(Utf16Text::prefix(field.text(), passwordMaxLength));
    AccountForm::setMainButtonEnabled(*confirmBtn, Utf16Text::length(pwdTF->text()) >= passwordMinLength);
    m_icon->setSelected(!pwdTF->text().empty());
}

void JOVSetPWDVC::clickEyeBtn(Button& button)
{
    button.setSelected(!button.isSelected());
    pwdTF->setSecureTextEntry(button.isSelected());
}

void JOVSetPWDVC::clickConfirmBtn()
{
    view()->endEditing();
    // A reset does not depend on the switches, so it goes out at once.
    if (!m_isRegister) {
        requestForkUserForgetPassword();
        return;
    }
    // The route is the server's: before its switches have come, the tap waits for them.
    std::weak_ptr<JOVSetPWDVC> weak = std::static_pointer_cast<JOVSetPWDVC>(shared_from_this());
    m_switchesWait.run(LaunchRecords::switches(), [weak] {
        // The wait holds the page weakly and does not keep it alive. A page that is gone or
        // covered by another one drops the tap, so no registration starts and no screen is pushed
        // behind the user's back.
        auto self = weak.lock();
        if (!self || !LoginFlowStack::isOnTop(*self))
            return;
        if (RealRegisterSwitch::registersDirectly()) {
            self->requestForkUserRegister();
            return;
        }
        auto fields = self->m_dataDic;
        // Read when the switches are in, not at the tap, so a password edited during the wait is
        // the one passed on.
        fields["password"] = self->pwdTF->text();
        auto realName = std::make_shared<JOVAuthenticationVC>();
        realName->setDataDic(std::move(fields));
        if (auto* navigation = self->navigationController())
            navigation->pushViewController(realName, true);
    });
}

void JOVSetPWDVC::requestForkUserRegister()
{
    auto fields = m_dataDic;
    fields["password"] = pwdTF->text();
    // The sender is created in viewDidLoad, so this must not be called earlier. Its success
    // callback closes the screens.
    m_registration->send(std::move(fields));
}

void JOVSetPWDVC::requestForkUserForgetPassword()
{
    auto fields = m_dataDic;
    fields["password"] = pwdTF->text();
    auto self = std::static_pointer_cast<JOVSetPWDVC>(shared_from_this());
    m_resetRequest.post(forgetPasswordPath, fields, [self](const nlohmann::json& reply) {
        // On failure the page stays with its text and shows the server's message, so the user can
        // confirm again.
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            return;
        }
        JOVBaseTipsView::showWithTitle("密码重置成功");
        // A page that the user left while the reply was on its way has nothing to close.
        if (!LoginFlowStack::holds(*self))
            return;
        // Uses the same delay as a registration, which leaves the message time to be read. The
        // timer belongs to the page, so capturing self in it would form an ownership cycle; the
        // plain pointer avoids that.
        self->m_resetCloseTimer = platform::core::Timer::scheduled(RegistrationSender::closeDelaySeconds, platform::core::Timer::Repeats::no,
            [page = self.get()] { page->closeLoginVC(); });
    });
}

void JOVSetPWDVC::closeLoginVC()
{
    // Recovery starts from the password login screen, so that one must stay, whereas a
    // registration has to remove it as well.
    if (!m_isRegister) {
        LoginFlowStack::popTo<JOVLoginVC>(*this);
        return;
    }
    // The list names the screen types to pass over; a new login or registration screen that can
    // lie beneath this page has to be added to it.
    LoginFlowStack::popPast<JOVLoginVC, JOVMsgLoginVC, JOVRegisterVC, JOVForgetPWDVC, JOVForgetPWDVC1, JOVSetPWDVC>(*this);
}

#include "account/JOVSetPWDVC.h"

#include "account/AccountForm.h"
#include "account/JOVAuthenticationVC.h"
#include "account/JOVForgetPWDVC.h"
#include "account/JOVLoginVC.h"
#include "account/JOVMsgLoginVC.h"
#include "account/JOVRegisterVC.h"
#include "account/LoginFlowStack.h"
#include "account/RegistrationSender.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;

namespace {

constexpr AccountForm::RowLook setPasswordRow { "set_input_ico_password_n", "set_input_ico_password_s", "请输入密码", 158, 0 };

bool setPasswordRegistersDirectly()
{
    return JOVLoginInfoTools::getkGameGetModel()->real_register == Text("0");
}

} // namespace

JOVSetPWDVC::JOVSetPWDVC() = default;
JOVSetPWDVC::~JOVSetPWDVC() = default;

void JOVSetPWDVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("");
    lineView->setHidden(true);
    m_registration = std::make_unique<RegistrationSender>([this] { closeLoginVC(); });
    auto& content = *bContentView;

    const auto title = AccountForm::addTitle(content, "设置密码");

    const auto row = AccountForm::addRow(content, 0, setPasswordRow, title, title, 130, [this](const TextField& field) { textFieldDidChange(field); });
    m_icon = row.icon;
    pwdTF = row.field;
    pwdTF->setSecureTextEntry(true);

    confirmBtn = AccountForm::addMainButton(content, m_isRegister && !setPasswordRegistersDirectly() ? "下一步" : "确认", row.separator);
    confirmBtn->addAction([this] { clickConfirmBtn(); });
}

void JOVSetPWDVC::viewDidDisappear(bool animated)
{
    JOVBaseViewController::viewDidDisappear(animated);
    if (!LoginFlowStack::holds(*this))
        m_registration->stop();
}

void JOVSetPWDVC::textFieldDidChange(const TextField& field)
{
    if (Utf16Text::length(field.text()) > passwordMaxLength)
        pwdTF->setText(Utf16Text::prefix(field.text(), passwordMaxLength));
    AccountForm::setMainButtonEnabled(*confirmBtn, Utf16Text::length(pwdTF->text()) >= passwordMinLength);
    m_icon->setSelected(!pwdTF->text().empty());
}

void JOVSetPWDVC::clickConfirmBtn()
{
    view()->endEditing();
    if (!m_isRegister)
        return;
    auto fields = m_dataDic;
    fields["password"] = pwdTF->text();
    if (setPasswordRegistersDirectly()) {
        m_registration->send(std::move(fields));
        return;
    }
    auto realName = std::make_shared<JOVAuthenticationVC>();
    realName->setDataDic(std::move(fields));
    if (auto* navigation = navigationController())
        navigation->pushViewController(realName, true);
}

void JOVSetPWDVC::closeLoginVC()
{
    LoginFlowStack::popPast<JOVLoginVC, JOVMsgLoginVC, JOVRegisterVC, JOVForgetPWDVC, JOVSetPWDVC>(*this);
}

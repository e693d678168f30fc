/*
 * Builds the real-name form and sends the registration. The fields given through setDataDic are
 * the base of what is sent, so they must be set before the main button is tapped. A tap reads the
 * server's switch, checks and adds the name and ID number when it is "1", and hands the fields to
 * the RegistrationSender. The sender's callback closes the login flow if this screen is still on
 * top.
 */
#include "account/JOVAuthenticationVC.h"

#include "account/AccountForm.h"
#include "account/AgreementLine.h"
#include "account/JOVLoginVC.h"
#include "account/JOVMsgLoginVC.h"
#include "account/JOVRegisterVC.h"
#include "account/JOVSetPWDVC.h"
#include "account/LoginFlowStack.h"
#include "account/RegistrationSender.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;

namespace {

constexpr AccountForm::RowLook realNameRows[] = {
    { "loading_input_btn_account_n", "loading_input_btn_account_s", "请填写姓名", 80, 0 },
    { "loading_input_ico_card_n", "loading_input_ico_card_s", "请填写身份证号", 80, 0 },
};

// Read afresh on each call: the value at loading sets the button's first state, and the value at
// the tap decides whether the name and ID are checked and sent.
Text realRegisterSwitch()
{
    return JOVLoginInfoTools::getkGameGetModel()->real_register;
}

} // namespace

JOVAuthenticationVC::JOVAuthenticationVC() = default;
JOVAuthenticationVC::~JOVAuthenticationVC() = default;

void JOVAuthenticationVC::viewDidLoad()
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

    const auto title = AccountForm::addTitle(content, "账号注册");
    // The heading names the screen.
    setTitle(title->text());

    const auto onChange = [this](const TextField& field) { textFieldDidChange(field); };
    const auto nameRow = AccountForm::addRow(content, 0, realNameRows[0], title, title, 130, onChange);
    const auto idRow = AccountForm::addRow(content, 1, realNameRows[1], title, nameRow.icon, 142, onChange);
    nameTF = nameRow.field;
    idCardTF = idRow.field;
    // Kept in row order, because textFieldDidChange uses a field's tag as the index into this
    // list.
    m_icons = { nameRow.icon, idRow.icon };

    registerBtn = AccountForm::addMainButton(content, "同意协议并注册", idRow.separator);
    // "2" asks nothing: the button works at once.
    AccountForm::setMainButtonEnabled(*registerBtn, realRegisterSwitch() == Text("2"));
    registerBtn->addAction([this] { clickRegisterBtn(); });

    // The agreement line arrives through a callback that may outlive the screen, so it holds a
    // weak pointer: once the screen is gone the line is simply not stored. Until it comes,
    // agreeLab is null and agreeBtns is empty.
    std::weak_ptr<JOVAuthenticationVC> weak = std::static_pointer_cast<JOVAuthenticationVC>(shared_from_this());
    AgreementLine::show(
        content, registerBtn, [this](const Button& sender) { clickAgreeBtn(sender); },
        [weak](AgreementLine::Added added) {
            if (auto self = weak.lock()) {
                self->agreeLab = added.line;
                self->agreeBtns = added.zones;
            }
        });

    // Where it stands with or without the agreement line.
    changeBtn = View::make<Button>();
    buttonTitle(*changeBtn, "上一步", fontPt(40), hex("#2089FE"), "MicrosoftYaHei");
    changeBtn->addAction([this] { clickChangeBtn(); });
    content.addSubview(changeBtn);
    changeBtn->anchors().left(of(registerBtn).left()).right(of(registerBtn).right()).top(of(registerBtn).bottom(), h(60 + 52 + 70)).height(h(60));
}

void JOVAuthenticationVC::viewDidDisappear(bool animated)
{
    JOVBaseViewController::viewDidDisappear(animated);
    // Disappearing can also mean that another screen covers this one. While the stack still holds
    // this screen the registration goes on; it stops once the screen has left.
    if (!LoginFlowStack::holds(*this))
        m_registration->stop();
}

void JOVAuthenticationVC::textFieldDidChange(const TextField& field)
{
    for (const auto& each : { nameTF, idCardTF }) {
        // The length counts UTF-16 units. A paste of 20 is cut to its first 18, and the icon and
        // button below are then set from the shortened text.
        if (each.get() == &field && Utf16Text::length(field.text()) > fieldMaxLength)
            each->setText(Utf16Text::prefix(field.text(), fieldMaxLength));
    }
    const auto index = static_cast<std::size_t>(field.tag());
    if (index < m_icons.size())
        m_icons[index]->setSelected(!field.text().empty());
    AccountForm::setMainButtonEnabled(*registerBtn, !nameTF->text().empty() && !idCardTF->text().empty());
}

void JOVAuthenticationVC::clickRegisterBtn()
{
    view()->endEditing();
    // A copy, so the name and ID of one attempt never enter m_dataDic and a second attempt starts
    // again from the fields the screen was given.
    auto fields = m_dataDic;
    if (realRegisterSwitch() == Text("1")) {
        const auto nameLength = Utf16Text::length(nameTF->text());
        const struct {
            bool passes;
            const char* message;
        } checks[] = {
            { nameLength >= 2 && nameLength <= 25, "姓名长度需要在2-25个字符之间" },
            { JOVToolClass::isChineseWith(nameTF->text()), "姓名格式错误" },
            { JOVToolClass::judgeIdentityStringValid(idCardTF->text()), "证件号码错误" },
        };
        // The first failing check alone is shown, in table order: a one-character name with a bad
        // ID number gets the length message, and nothing is sent.
        for (const auto& check : checks) {
            if (!check.passes) {
                JOVBaseTipsView::showWithTitle(check.message);
                return;
            }
        }
        fields["real_name"] = nameTF->text();
        fields["idcard"] = idCardTF->text();
    }
    m_registration->send(std::move(fields));
}

void JOVAuthenticationVC::clickAgreeBtn(const Button& sender)
{
    view()->endEditing();
    AgreementLine::open(*this, sender.tag());
}

void JOVAuthenticationVC::clickChangeBtn()
{
    clickBackBtn();
}

void JOVAuthenticationVC::closeLoginVC()
{
    // The list names the screens of the flow that close together, this one included.
    LoginFlowStack::popPast<JOVLoginVC, JOVMsgLoginVC, JOVRegisterVC, JOVSetPWDVC, JOVAuthenticationVC>(*this);
}

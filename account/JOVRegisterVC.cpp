/*
 * Registers a new user through one of two forms, both built at load and swapped by hiding one.
 * isPhoneRegistr tells which is shown and so which picture is fetched; btnViewMutArr holds the
 * icons of both, the phone form's first. The phone path asks for a code, which sets canNext, has
 * the code checked and hands the fields to the password screen. The account path checks its fields
 * on the device, waits for the server's switches, then either sends the registration itself or
 * passes the same parameters to JOVAuthenticationVC. A registration sent from here ends in
 * closeLoginVC.
 */
#include "account/JOVRegisterVC.h"

#include "account/AccountForm.h"
#include "account/AgreementLine.h"
#include "account/CaptchaPicture.h"
#include "account/CodeCountdown.h"
#include "account/JOVAuthenticationVC.h"
#include "account/JOVLoginVC.h"
#include "account/JOVMsgLoginVC.h"
#include "account/JOVSetPWDVC.h"
#include "account/LoginFlowStack.h"
#include "account/PhoneCodeCheck.h"
#include "account/RealRegisterSwitch.h"
#include "account/SmsCodeRequest.h"
#include "account/RegistrationSender.h"
#include "foundation/net/LaunchRecords.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;

namespace {

// The phone registration's value of the code request's "reg".
constexpr char phoneRegisterReg[] = "1";
// Both pictures' rows end where the picture begins.
constexpr int pictureRowInsetPx = 78 + 300 + 40;
// The two forms' headings, which name the screen while their form shows.
constexpr char phoneHeading[] = "手机注册";
constexpr char accountHeading[] = "账号注册";

// The order is fixed by setPhoneMainView, which takes the fields by index: number, picture
// characters, code from the phone.
constexpr AccountForm::RowLook phoneRows[] = {
    { "registration_input_ico_ipone_n", "registration_input_ico_ipone_s", "请输入手机号", 80, 0 },
    { "loading_input_btn_verification_n", "loading_input_btn_verification_s", "请输入验证码", 450, pictureRowInsetPx },
    { "loading_input_btn_verification_n", "loading_input_btn_verification_s", "请输入验证码", 450, pictureRowInsetPx },
};

// setAccountMainView takes these by index too: account, password, its repeat, picture characters.
// The last row alone has a picture over its right end, so it alone carries the inset.
constexpr AccountForm::RowLook accountRows[] = {
    { "loading_input_btn_account_n", "loading_input_btn_account_s", "账号（6-15位字母或数字）", 80, 0 },
    { "set_input_ico_password_n", "set_input_ico_password_s", "密码（6-15位字母或数字）", 80, 0 },
    { "set_input_ico_password_n", "set_input_ico_password_s", "请确认密码", 80, 0 },
    { "loading_input_btn_verification_n", "loading_input_btn_verification_s", "请输入验证码", 450, pictureRowInsetPx },
};

std::string registerCountingTitle(long seconds)
{
    return std::to_string(seconds) + "s后重新获取";
}

} // namespace

JOVRegisterVC::JOVRegisterVC() = default;
JOVRegisterVC::~JOVRegisterVC() = default;

void JOVRegisterVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("");
    lineView->setHidden(true);
    canNext = false;
    isPhoneRegistr = true;
    // Needed before the forms are built, as addPictureButton fetches a picture through it at once.
    m_captchaPicture = std::make_unique<CaptchaPicture>(view());
    // A screen the user went on to meanwhile (an agreement page) stays on top of the stored login.
    m_registration = std::make_unique<RegistrationSender>([this] {
        if (LoginFlowStack::isOnTop(*this))
            closeLoginVC();
    });
    setBaseMainView();
    btnViewMutArr.clear();
    // The phone form goes first, so its icons take places 0 to 2 of btnViewMutArr and the account
    // form's 3 to 6; textFieldDidChange counts on that.
    setPhoneMainView();
    setAccountMainView();
    // The forms lie over each other in the same content view, so one has to be hidden. It is not
    // removed, and what was typed in it is still there after a switch.
    accountView->setHidden(true);
    setTitle(phoneHeading);
}

// The countdown and a pending close end with the screen; a screen pushed above it leaves both be.
void JOVRegisterVC::viewDidDisappear(bool animated)
{
    JOVBaseViewController::viewDidDisappear(animated);
    if (LoginFlowStack::holds(*this))
        return;
    if (m_countdown)
        m_countdown->stop();
    m_registration->stop();
}

void JOVRegisterVC::setBaseMainView()
{
    phoneView = View::make();
    bContentView->addSubview(phoneView);
    phoneView->anchors().edges(parent());
    accountView = View::make();
    bContentView->addSubview(accountView);
    accountView->anchors().edges(parent());
}

// Makes a picture's button and fetches a picture at once. The fetch goes by isPhoneRegistr and not
// by tag: that flag is true while the forms are built, so the account form's picture is first
// asked for in clickChangeBtn.
std::shared_ptr<Button> JOVRegisterVC::addPictureButton(View& form, int tag, const std::shared_ptr<View>& rowIcon)
{
    auto button = View::make<Button>();
    button->setTag(tag);
    button->setAdjustsImageWhenHighlighted(false);
    button->addAction([this] { clickImgCodeBtn(); });
    form.addSubview(button);
    button->anchors().right(parent().right(), -w(78)).centerY(of(rowIcon).centerY()).width(w(300)).height(h(100));
    clickImgCodeBtn();
    return button;
}

void JOVRegisterVC::setPhoneMainView()
{
    auto& form = *phoneView;
    const auto title = AccountForm::addTitle(form, phoneHeading);
    const auto onChange = [this](const TextField& field) { textFieldDidChange(field); };
    // The rows hang in a chain: the first lies 130 under the heading, the others 102 under the
    // icon of the row before, which this variable carries along.
    std::shared_ptr<View> above = title;
    std::vector<AccountForm::Row> rows;
    for (int row = 0; row < 3; ++row) {
        rows.push_back(AccountForm::addRow(form, row, phoneRows[row], title, above, row == 0 ? 130 : 102, onChange));
        rows.back().field->setKeyboardType(KeyboardType::numberPad);
        btnViewMutArr.push_back(rows.back().icon);
        above = rows.back().icon;
    }
    phoneTF = rows[0].field;
    imgPhoneCodeTF = rows[1].field;
    codeTF = rows[2].field;
    addPictureButton(form, imgPhoneCodeBtnTag, rows[1].icon);

    codeBtn = View::make<Button>();
    buttonTitle(*codeBtn, "获取验证码", fontPt(40), hex("#333333"));
    buttonRadiusPT(*codeBtn, whole(h(50)), hex("#E9E9E9"), whole(w(3)));
    codeBtn->addAction([this] { clickCodeBtn(); });
    form.addSubview(codeBtn);
    codeBtn->anchors().right(parent().right(), -w(78)).centerY(of(rows[2].icon).centerY()).width(w(300)).height(h(100));
    m_countdown = std::make_unique<CodeCountdown>(codeBtn, registerCountingTitle, "获取验证码");

    registerBtn = AccountForm::addMainButton(form, "同意协议并注册", rows[2].separator);
    registerBtn->addAction([this] { clickRegisterBtn(); });
    addFooter(form, registerBtn, "普通账号注册", &JOVRegisterVC::phoneAgreeLab);
}

void JOVRegisterVC::setAccountMainView()
{
    auto& form = *accountView;
    const auto title = AccountForm::addTitle(form, accountHeading);
    const auto onChange = [this](const TextField& field) { textFieldDidChange(field); };
    std::shared_ptr<View> above = title;
    std::vector<AccountForm::Row> rows;
    for (int row = 0; row < 4; ++row) {
        rows.push_back(AccountForm::addRow(form, row, accountRows[row], title, above, row == 0 ? 130 : 102, onChange));
        btnViewMutArr.push_back(rows.back().icon);
        above = rows.back().icon;
    }
    accountTF = rows[0].field;
    pwdTF = rows[1].field;
    confirmPWDTF = rows[2].field;
    imgAccCodeTF = rows[3].field;
    pwdTF->setSecureTextEntry(true);
    confirmPWDTF->setSecureTextEntry(true);
    addPictureButton(form, imgAccCodeBtnTag, rows[3].icon);

    // The title tells what the tap will do as the switch stands; the tap reads it again.
    nextBtn = AccountForm::addMainButton(form, "下一步", rows[3].separator);
    RealRegisterSwitch::titleButton(nextBtn, "同意协议并注册", "下一步");
    nextBtn->addAction([this] { clickNextBtn(); });
    addFooter(form, nextBtn, "手机号注册", &JOVRegisterVC::accountAgreeLab);
}

// Adds the agreement line and the link to the other form under the main button. agreementLine is a
// member pointer, so one function serves both forms: it fills phoneAgreeLab in one call and
// accountAgreeLab in the other.
void JOVRegisterVC::addFooter(View& form, const std::shared_ptr<Button>& mainButton, const char* switchTitle,
    std::shared_ptr<Label> JOVRegisterVC::*agreementLine)
{
    // The agreement line comes back through a callback that holds the screen weakly: it keeps
    // nothing alive and does nothing if the screen has gone by then.
    std::weak_ptr<JOVRegisterVC> weak = std::static_pointer_cast<JOVRegisterVC>(shared_from_this());
    AgreementLine::show(
        form, mainButton, [this](const Button& sender) { clickAgreeBtn(sender); },
        [weak, agreementLine](AgreementLine::Added added) {
            auto self = weak.lock();
            if (!self)
                return;
            self.get()->*agreementLine = added.line;
            self->agreeBtns.insert(self->agreeBtns.end(), added.zones.begin(), added.zones.end());
        });

    auto change = View::make<Button>();
    buttonTitle(*change, switchTitle, fontPt(40), hex("#2089FE"), "MicrosoftYaHei");
    change->addAction([this] { clickChangeBtn(); });
    form.addSubview(change);
    change->anchors().right(of(mainButton).right()).top(of(mainButton).bottom(), h(60 + 52 + 70)).height(h(60));
}

void JOVRegisterVC::clickImgCodeBtn()
{
    m_captchaPicture->fetch(isPhoneRegistr ? imgPhoneCodeBtnTag : imgAccCodeBtnTag);
}

void JOVRegisterVC::textFieldDidChange(const TextField& field)
{
    // Told by address, because the tags cannot tell: both forms number their fields from 0.
    const bool onPhoneForm = &field == phoneTF.get() || &field == imgPhoneCodeTF.get() || &field == codeTF.get();
    if (onPhoneForm && Utf16Text::length(field.text()) > phoneLength) {
        // The limit is the phone form's; the account form's texts may be longer and are checked in
        // clickNextBtn. The text is set through the member since field is const, and the lines
        // below read it already cut.
        for (const auto& each : { phoneTF, imgPhoneCodeTF, codeTF }) {
            if (each.get() == &field)
                each->setText(Utf16Text::prefix(field.text(), phoneLength));
        }
    }
    // The account form's icons follow the phone form's three.
    const auto index = static_cast<std::size_t>(field.tag()) + (onPhoneForm ? 0 : 3);
    // With a tag of 2, codeTF reaches icon 2 and confirmPWDTF, three places further on, icon 5;
    // the last of the seven is icon 6.
    if (index < btnViewMutArr.size())
        btnViewMutArr[index]->setSelected(!field.text().empty());
    if (onPhoneForm) {
        AccountForm::setMainButtonEnabled(*registerBtn, !phoneTF->text().empty() && !codeTF->text().empty() && !imgPhoneCodeTF->text().empty());
    } else {
        AccountForm::setMainButtonEnabled(*nextBtn, !accountTF->text().empty() && !pwdTF->text().empty()
                && !confirmPWDTF->text().empty() && !imgAccCodeTF->text().empty());
    }
}

void JOVRegisterVC::clickChangeBtn()
{
    // Flipped before anything else, because the visibility, the title and the fetch at the end all
    // read the new value. That fetch gives the form now shown a fresh picture.
    isPhoneRegistr = !isPhoneRegistr;
    phoneView->setHidden(!isPhoneRegistr);
    accountView->setHidden(isPhoneRegistr);
    setTitle(isPhoneRegistr ? phoneHeading : accountHeading);
    clickImgCodeBtn();
}

void JOVRegisterVC::clickCodeBtn()
{
    view()->endEditing();
    if (!JOVToolClass::isPhoneNumberWithStr(phoneTF->text())) {
        JOVBaseTipsView::showWithTitle("请输入11位手机号码");
        return;
    }
    if (imgPhoneCodeTF->text().empty()) {
        JOVBaseTipsView::showWithTitle("图片验证码不能为空");
        return;
    }
    requestForkUserSendSms();
}

void JOVRegisterVC::requestForkUserSendSms()
{
    // Both callbacks share self, so the screen lives as long as they do. The first fetches a new
    // picture; the second follows a sent code and sets canNext, without which clickRegisterBtn
    // goes no further.
    auto self = std::static_pointer_cast<JOVRegisterVC>(shared_from_this());
    SmsCodeRequest::send(
        m_codeRequest, phoneRegisterReg, phoneTF->text(), imgPhoneCodeTF->text(), [self] { self->clickImgCodeBtn(); },
        [self] {
            self->startCountdown();
            self->canNext = true;
        });
}

void JOVRegisterVC::startCountdown()
{
    // A screen that left while the code was on its way counts nothing.
    if (LoginFlowStack::holds(*this))
        m_countdown->start();
}

long JOVRegisterVC::secondsCountDown() const
{
    return m_countdown ? m_countdown->secondsLeft() : 0;
}

bool JOVRegisterVC::isClosing() const
{
    // False before viewDidLoad, when there is no sender yet.
    return m_registration && m_registration->isClosing();
}

void JOVRegisterVC::clickRegisterBtn()
{
    view()->endEditing();
    // The button's enabled state just means filled fields. That a code was really requested is
    // known from canNext alone, so digits typed without a request stop here.
    if (!canNext) {
        JOVBaseTipsView::showWithTitle("请先获取验证码");
        return;
    }
    if (imgPhoneCodeTF->text().empty()) {
        JOVBaseTipsView::showWithTitle("图片验证码不能为空");
        return;
    }
    requestForkUserCheckPhoneCode();
}

void JOVRegisterVC::requestForkUserCheckPhoneCode()
{
    auto self = std::static_pointer_cast<JOVRegisterVC>(shared_from_this());
    PhoneCodeCheck::send(m_checkRequest, phoneTF->text(), codeTF->text(), [self] { self->clickToSetPWDView(); });
}

void JOVRegisterVC::clickToSetPWDView()
{
    auto* navigation = navigationController();
    // The check's answer can come after the user has left; a screen off the stack pushes nothing.
    if (!navigation || !LoginFlowStack::holds(*this))
        return;
    auto setPassword = std::make_shared<JOVSetPWDVC>();
    setPassword->setIsRegister(true);
    // Nothing is registered yet: the checked values go along to the next screen, where the
    // password is chosen.
    setPassword->setDataDic({
        { "phone", phoneTF->text() },
        { "code", codeTF->text() },
        { "type", "1" },
        { "img_verify_code", imgPhoneCodeTF->text() },
    });
    navigation->pushViewController(setPassword, true);
}

void JOVRegisterVC::clickNextBtn()
{
    view()->endEditing();
    // Every test is run as the array is built; the loop then toasts the first that fails and
    // stops. Two differing passwords together with an empty picture code give just the message
    // about the passwords.
    const struct {
        bool passes;
        const char* message;
    } checks[] = {
        { JOVToolClass::isLetterOrNumberWithStr(accountTF->text()), "账号为6-15位字母或数字组合" },
        { JOVToolClass::isLetterOrNumberWithStr(pwdTF->text()), "密码为6-15位字母或数字组合" },
        { confirmPWDTF->text() == pwdTF->text(), "两次输入的密码不一致" },
        { !imgAccCodeTF->text().empty(), "图片验证码不能为空" },
    };
    for (const auto& check : checks) {
        if (!check.passes) {
            JOVBaseTipsView::showWithTitle(check.message);
            return;
        }
    }
    // The account name travels under "phone".
    RequestParameters parameters {
        { "phone", accountTF->text() },
        { "password", pwdTF->text() },
        { "type", "2" },
        { "img_verify_code", imgAccCodeTF->text() },
    };
    // The route is the server's: before its switches have come, the tap waits for them.
    std::weak_ptr<JOVRegisterVC> weak = std::static_pointer_cast<JOVRegisterVC>(shared_from_this());
    // The parameters move into the callback, so what is sent is what was checked at the tap, even
    // if a field is edited during the wait. The weak pointer lets the screen go while it waits.
    m_switchesWait.run(LaunchRecords::switches(), [weak, parameters = std::move(parameters)] {
        auto self = weak.lock();
        // A user who left or opened another screen meanwhile gets neither a registration nor a new
        // screen from this old tap.
        if (!self || !LoginFlowStack::isOnTop(*self))
            return;
        if (RealRegisterSwitch::registersDirectly()) {
            self->m_registration->send(parameters);
            return;
        }
        auto realName = std::make_shared<JOVAuthenticationVC>();
        realName->setDataDic(parameters);
        if (auto* navigation = self->navigationController())
            navigation->pushViewController(realName, true);
    });
}

void JOVRegisterVC::clickAgreeBtn(const Button& sender)
{
    view()->endEditing();
    AgreementLine::open(*this, sender.tag());
}

void JOVRegisterVC::closeLoginVC()
{
    // Names all three screens a user may have come through, so the close ends at what lies under
    // them and not at one of the logins.
    LoginFlowStack::popPast<JOVLoginVC, JOVMsgLoginVC, JOVRegisterVC>(*this);
}

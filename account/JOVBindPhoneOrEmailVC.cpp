/*
 * Chooses one of three layouts from m_isPhone and m_numberStr, which must be set before the view
 * loads: the bound number with an unbind button, the form for a new value, or the SMS proof of the
 * bound phone. The proof, once accepted, hides itself and builds the new-value form on the same
 * content view. Unbinding and the form both end in requestForkUserSendCode, which fills dataDic,
 * and clickSendCodeWithType, which hands it to the code screen along with the proof code.
 */
#include "account/JOVBindPhoneOrEmailVC.h"

#include "account/AccountForm.h"
#include "account/CodeCountdown.h"
#include "account/JOVSendCodeVC.h"
#include "account/LoginFlowStack.h"
#include "account/SmsCodeRequest.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <cstdio>

using namespace platform::ui;
using namespace design;

namespace {

// The values of the code requests' "reg" here.
constexpr char unbindReg[] = "3";
constexpr char bindReg[] = "4";
constexpr char phoneProofReg[] = "8";

// The buffer holds the longest possible result: a 64-bit long takes up to 20 characters, the UTF-8
// suffix 16 bytes and the terminator 1, so 37 of 48. With 59 seconds the title is "59s后重新获取".
std::string proofCountdownTitle(long seconds)
{
    char title[48];
    std::snprintf(title, sizeof title, "%lds后重新获取", seconds);
    return title;
}

// Reads the stored profile on each call, so the label, the code request and the check each take
// the phone as it is stored at that moment.
std::string cachedPhone()
{
    return JOVLoginInfoTools::getUserInformation()->phone.str();
}

} // namespace

JOVBindPhoneOrEmailVC::JOVBindPhoneOrEmailVC() = default;
JOVBindPhoneOrEmailVC::~JOVBindPhoneOrEmailVC() = default;

// A bound number decides first, whichever kind it is; without one, a phone goes straight to the
// form and an e-mail address to the proof. For example, isPhone false with an empty number starts
// with the title "输入邮箱", which verifyPhone then replaces with its own.
void JOVBindPhoneOrEmailVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    verifyPhoneStr.clear();
    std::string title = "输入邮箱";
    if (!m_numberStr.empty())
        title = "绑定邮箱";
    if (m_isPhone)
        title = "输入手机";
    if (m_isPhone && !m_numberStr.empty())
        title = "绑定手机号";
    setNavTitle(title);
    if (!m_numberStr.empty())
        setBindedMainView();
    else if (m_isPhone)
        setUnBindMainView();
    else
        verifyPhone();
}

// The proof's countdown stops with its screen, so no tick comes once it has left the stack.
void JOVBindPhoneOrEmailVC::viewDidDisappear(bool animated)
{
    JOVBaseViewController::viewDidDisappear(animated);
    // A screen pushed on top also makes this one disappear; the stack still holds it then, and the
    // countdown runs on. The pointer is null when no proof panel was built.
    if (!LoginFlowStack::holds(*this) && m_countdown)
        m_countdown->stop();
}

void JOVBindPhoneOrEmailVC::setBindedMainView()
{
    auto& content = *bContentView;
    auto numberLab = View::make<Label>();
    labelText(*numberLab, std::string(m_isPhone ? "您绑定的手机号：" : "您绑定的邮箱：") + JOVSendCodeVC::maskedNumber(m_numberStr, m_isPhone),
        hex("#222222"), fontPt(50), "PingFang-SC-Bold");
    content.addSubview(numberLab);
    numberLab->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top(), h(60)).height(h(55));

    auto noteLab = View::make<Label>();
    labelText(*noteLab,
        m_isPhone ? "绑定手机号后，您可以通过手机号找回密码，同时提高账户安全性，如需更换手机号请先解绑"
                  : "绑定邮箱后，您可以通过邮箱找回密码，同时提高账户安全性，如需更换邮箱请先解绑",
        hex("#999999"), fontPt(38), "PingFang-SC-Medium");
    noteLab->setNumberOfLines(0);
    content.addSubview(noteLab);
    noteLab->anchors().left(of(numberLab).left()).right(of(numberLab).right()).top(of(numberLab).bottom(), h(70)).height(h(100));

    auto unbindBtn = AccountForm::makeActionButton(m_isPhone ? "解绑手机号" : "解绑邮箱");
    // Unbinding skips the form and its checks: the number sent is the bound one, taken from
    // m_numberStr.
    unbindBtn->addAction([this] { requestForkUserSendCode(); });
    content.addSubview(unbindBtn);
    unbindBtn->anchors().left(of(numberLab).left()).right(of(numberLab).right()).top(of(noteLab).bottom(), h(68)).height(h(114));
}

// Reached from viewDidLoad for a phone and from verifyPhoneNext for an e-mail address. In the
// second case the title still reads "验证手机" from the proof, so it is set again here.
void JOVBindPhoneOrEmailVC::setUnBindMainView()
{
    if (!m_isPhone)
        setNavTitle("输入邮箱");
    auto& content = *bContentView;
    auto promptLab = View::make<Label>();
    labelText(*promptLab, m_isPhone ? "请输入您要绑定的密保手机" : "请输入您要绑定的邮箱地址", hex("#222222"), fontPt(38), "PingFang-SC-Medium");
    content.addSubview(promptLab);
    promptLab->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top(), h(60)).height(h(40));

    auto box = View::make();
    viewRadiusPT(*box, whole(w(10)), hex("#F7F7F7"));
    content.addSubview(box);
    box->anchors().left(of(promptLab).left()).right(of(promptLab).right()).top(of(promptLab).bottom(), h(78)).height(h(114));

    leftImgBtn = View::make<Button>();
    if (m_isPhone)
        buttonNormalImg(*leftImgBtn, "registration_input_ico_ipone_n", "registration_input_ico_ipone_s");
    else
        buttonNormalImg(*leftImgBtn, "me_input_ico_email_n", "me_input_ico_email_s");
    // A button only for its normal and selected images, which textFieldDidChange switches; it
    // takes no touches itself.
    leftImgBtn->setUserInteractionEnabled(false);
    box->addSubview(leftImgBtn);
    leftImgBtn->anchors().left(parent().left()).top(parent().top()).bottom(parent().bottom()).width(w(96));

    textField = View::make<TextField>();
    textFieldTextColor(*textField, hex("#333333"), fontPt(42), m_isPhone ? "输入11位手机号" : "输入邮箱地址", hex("#D0D0D0"), fontPt(42));
    textField->setKeyboardType(m_isPhone ? KeyboardType::numberPad : KeyboardType::emailAddress);
    // The field keeps this closure, so a shared pointer to the field inside it would form a cycle
    // and the field would never be freed.
    std::weak_ptr<TextField> weakField = textField;
    textField->setOnEditingChanged([this, weakField] {
        if (auto edited = weakField.lock())
            textFieldDidChange(*edited);
    });
    box->addSubview(textField);
    textField->anchors().left(of(leftImgBtn).right()).right(parent().right()).top(parent().top()).bottom(parent().bottom());

    nextBtn = AccountForm::makeMainButton("下一步");
    nextBtn->addAction([this] { clickNextBtn(); });
    content.addSubview(nextBtn);
    nextBtn->anchors().left(of(box).left()).right(of(box).right()).top(of(box).bottom(), h(68)).height(h(114));
}

// Binding an address wants the bound phone proven first. Without one (a web page may open this
// screen for any user) there is nothing to prove: the screen refuses as the account settings do.
void JOVBindPhoneOrEmailVC::verifyPhone()
{
    setNavTitle("验证手机");
    if (cachedPhone().empty()) {
        JOVBaseTipsView::showWithTitle("绑定邮箱前需先绑定手机号");
        if (auto* navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    auto& content = *bContentView;
    verifyPhoneView = View::make();
    content.addSubview(verifyPhoneView);
    verifyPhoneView->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top(), h(60)).height(h(400));

    verifyPhoneLab = View::make<Label>();
    labelText(*verifyPhoneLab, JOVSendCodeVC::maskedNumber(cachedPhone(), true), hex("#222222"), fontPt(38), "PingFang-SC-Medium");
    verifyPhoneView->addSubview(verifyPhoneLab);
    verifyPhoneLab->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(40));

    auto box = View::make();
    viewRadiusPT(*box, whole(w(10)), hex("#F7F7F7"));
    verifyPhoneView->addSubview(box);
    box->anchors().left(parent().left()).right(parent().right()).top(of(verifyPhoneLab).bottom(), h(78)).height(h(114));

    verifyPhoneCodeBtn = View::make<Button>();
    buttonTitle(*verifyPhoneCodeBtn, "获取验证码", fontPt(40), hex("#2089FE"));
    verifyPhoneCodeBtn->addAction([this] { requestForkUserSendSms(); });
    box->addSubview(verifyPhoneCodeBtn);
    verifyPhoneCodeBtn->anchors().right(parent().right()).top(parent().top()).width(w(300)).height(h(100));
    // Made only here, after the check for a missing phone. On the other paths m_countdown stays
    // null, which is why its users test it first.
    m_countdown = std::make_unique<CodeCountdown>(verifyPhoneCodeBtn, proofCountdownTitle, "获取验证码");

    verifyPhoneField = View::make<TextField>();
    textFieldTextColor(*verifyPhoneField, hex("#333333"), fontPt(42), "请输入验证码", hex("#D0D0D0"), fontPt(42));
    verifyPhoneField->setKeyboardType(KeyboardType::numberPad);
    box->addSubview(verifyPhoneField);
    verifyPhoneField->anchors().left(parent().left(), w(15)).right(of(verifyPhoneCodeBtn).left()).centerY(of(verifyPhoneCodeBtn).centerY()).height(h(100));

    // Beside the container rather than in it: it reaches below the container's bottom, where a
    // child could not be touched.
    verifyPhoneNextBtn = AccountForm::makeActionButton("下一步");
    verifyPhoneNextBtn->addAction([this] { verifyPhoneNext(); });
    content.addSubview(verifyPhoneNextBtn);
    // In design units below the content's top, the container ends at 60 + 400 = 460. The button's
    // bottom lies at 460 + 68 = 528 and, being 114 high, its top at 414.
    verifyPhoneNextBtn->anchors().left(of(verifyPhoneView).left()).right(of(verifyPhoneView).right()).bottom(of(verifyPhoneView).bottom(), h(68)).height(h(114));
}

void JOVBindPhoneOrEmailVC::requestForkUserSendSms()
{
    auto self = std::static_pointer_cast<JOVBindPhoneOrEmailVC>(shared_from_this());
    // The callback holds the screen alive until the request is done with it, and the countdown
    // starts from that callback rather than from the tap itself.
    SmsCodeRequest::send(m_codeRequest, phoneProofReg, cachedPhone(), [] { }, [self] { self->startCountdown(); });
}

void JOVBindPhoneOrEmailVC::startCountdown()
{
    if (m_countdown)
        m_countdown->start();
}

long JOVBindPhoneOrEmailVC::secondsCountDown() const
{
    // Zero also stands for a screen without a proof panel.
    return m_countdown ? m_countdown->secondsLeft() : 0;
}

// Checks the typed code with the server and, on success, swaps the proof for the e-mail form. The
// code is copied at the tap, so the value stored later is the one that was checked, even if the
// field has been edited since.
void JOVBindPhoneOrEmailVC::verifyPhoneNext()
{
    const std::string code = verifyPhoneField->text();
    if (code.empty()) {
        JOVBaseTipsView::showWithTitle("请输入验证码");
        return;
    }
    const RequestParameters parameters { { "phone", cachedPhone() }, { "code", code } };
    auto self = std::static_pointer_cast<JOVBindPhoneOrEmailVC>(shared_from_this());
    m_checkRequest.post(checkCodePath, parameters, [self, code](const nlohmann::json& reply) {
        // A refusal shows the server's message and leaves the proof panel as it was, so the user
        // can correct the code or ask for another.
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            return;
        }
        // A second answer (a repeated tap) finds the proof done.
        if (self->verifyPhoneView->isHidden())
            return;
        // The hidden container is also the mark that the test above looks for, so it must be
        // hidden before a second answer can arrive; otherwise the form would be built twice.
        self->verifyPhoneView->setHidden(true);
        // Hidden separately because the button is a sibling of the container, not its child.
        self->verifyPhoneNextBtn->setHidden(true);
        if (self->m_countdown)
            self->m_countdown->stop();
        self->view()->endEditing();
        // Stored for clickSendCodeWithType, which passes it on to the code screen.
        self->verifyPhoneStr = code;
        self->setUnBindMainView();
    });
}

void JOVBindPhoneOrEmailVC::textFieldDidChange(const TextField& field)
{
    const bool filled = !field.text().empty();
    leftImgBtn->setSelected(filled);
    // Any text enables the button; the format is judged only in clickNextBtn.
    AccountForm::setMainButtonEnabled(*nextBtn, filled);
}

void JOVBindPhoneOrEmailVC::clickNextBtn()
{
    const std::string& typed = textField->text();
    // Only the length is tested for a phone: ten digits show the message and the user stays on the
    // form.
    if (m_isPhone && Utf16Text::length(typed) != 11) {
        JOVBaseTipsView::showWithTitle("请输入11位手机号码");
        return;
    }
    if (!m_isPhone && !JOVToolClass::isValidateEmail(typed)) {
        JOVBaseTipsView::showWithTitle("请输入正确的邮箱地址");
        return;
    }
    requestForkUserSendCode();
}

void JOVBindPhoneOrEmailVC::requestForkUserSendCode()
{
    const bool unbinding = !m_numberStr.empty();
    const std::string number = unbinding ? m_numberStr : (textField ? textField->text() : std::string());
    // Assigning the whole map drops the fields of an earlier try, for instance when the user comes
    // back and enters another number.
    dataDic = { { "reg", unbinding ? unbindReg : bindReg } };
    if (m_isPhone) {
        dataDic["phone"] = number;
        dataDic["account"] = number;
    } else {
        dataDic["email"] = number;
    }
    clickSendCodeWithType(unbinding);
}

void JOVBindPhoneOrEmailVC::clickSendCodeWithType(bool isBinded)
{
    auto codeScreen = std::make_shared<JOVSendCodeVC>();
    codeScreen->isPhone = m_isPhone;
    codeScreen->isBinded = isBinded;
    codeScreen->numberStr = isBinded ? m_numberStr : (textField ? textField->text() : std::string());
    // dataDic must be complete by now, since the code screen gets its value here, before it is
    // pushed.
    codeScreen->dataDic = dataDic;
    codeScreen->verifyPhoneStr = verifyPhoneStr;
    // Captures the kind by value instead of this screen, so the next form can be made even after
    // this one is gone. Its empty number makes it open for a new value, which for an e-mail
    // address begins with the proof.
    codeScreen->makeNextForm = [isPhone = m_isPhone] {
        auto next = std::make_shared<JOVBindPhoneOrEmailVC>();
        next->setIsPhone(isPhone);
        next->setNumberStr("");
        return next;
    };
    // Without a navigation controller nothing opens, and the prepared code screen is released on
    // return.
    if (auto* navigation = navigationController())
        navigation->pushViewController(codeScreen, true);
}

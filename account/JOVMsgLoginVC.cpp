/*
 * Logs a user in with a code sent to a phone, in two gated stages. The first checks the number and
 * the typed picture characters and asks for the code; success starts the countdown and sets
 * canNext. The second goes through afterCaptcha, repeats those checks, demands canNext, and posts
 * the number with the code. Its reply then clears the code if the outcome is unknown, toasts a
 * failure, opens the password screen for a number without an account, or stores the login and
 * closes.
 */
#include "account/JOVMsgLoginVC.h"

#include "account/CaptchaPicture.h"
#include "account/CodeCountdown.h"
#include "account/CodeRequest.h"
#include "account/JOVLoginVC.h"
#include "account/JOVSetPWDVC.h"
#include "account/LoginFlowStack.h"
#include "account/LoginReply.h"
#include "account/SmsCodeRequest.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"


using namespace platform::ui;
using namespace design;

namespace {

constexpr char phoneLoginPath[] = "user/phone_login";
// The SMS-login value of the code request's "reg".
constexpr char smsLoginReg[] = "5";

// The last value of the two code rows keeps the text clear of the button laid over the row's right
// end: its margin of 78, its width of 300 and a gap of 40, 418 in all. Row 1 takes the picture's
// characters, row 2 the code sent to the phone.
constexpr JOVLoginBaseVC::RowLook smsRows[] = {
    { "registration_input_ico_ipone_n", "registration_input_ico_ipone_s", "请输入手机号", 80, 0 },
    { "loading_input_btn_verification_n", "loading_input_btn_verification_s", "请输入验证码", 450, 78 + 300 + 40 },
    { "loading_input_btn_verification_n", "loading_input_btn_verification_s", "请输入验证码", 450, 78 + 300 + 40 },
};

std::string countingTitle(long seconds)
{
    return std::to_string(seconds) + "s后重新获取";
}

} // namespace

// Defined here, where CaptchaPicture and CodeCountdown are complete: the header just declares
// them, and the unique_ptr members need the full types to be destroyed.
JOVMsgLoginVC::JOVMsgLoginVC() = default;
JOVMsgLoginVC::~JOVMsgLoginVC() = default;

void JOVMsgLoginVC::viewDidLoad()
{
    JOVLoginBaseVC::viewDidLoad();
    requestForkUserThirdparty();
}

// A countdown stops with its screen, so no tick comes after it left the stack.
void JOVMsgLoginVC::viewDidDisappear(bool animated)
{
    JOVLoginBaseVC::viewDidDisappear(animated);
    // A screen pushed above this one leaves it on the stack, and the countdown runs on.
    // m_countdown is null if the code buttons were not built.
    if (!LoginFlowStack::holds(*this) && m_countdown)
        m_countdown->stop();
}

void JOVMsgLoginVC::setMainView()
{
    setTitle(screenTitle);
    addGreeting();
    accountTF = addRow(0, smsRows[0], greetingLab, 105).field;
    imgCodeTF = addRow(1, smsRows[1], btnViewMutArr[0], 102).field;
    const auto codeRow = addRow(2, smsRows[2], btnViewMutArr[1], 102);
    codeTF = codeRow.field;
    addCodeButtons();
    addLoginButtons(codeRow.separator, JOVLoginVC::screenTitle);
    loginBtn->addAction([this] { clickLoginBtn(); });
    // Fetches the first picture; it has to follow addCodeButtons, which creates m_captchaPicture.
    clickImgCodeBtn();
}

void JOVMsgLoginVC::addCodeButtons()
{
    auto& content = *bContentView;

    imgCodeBtn = View::make<Button>();
    imgCodeBtn->setTag(imgCodeBtnTag);
    imgCodeBtn->setAdjustsImageWhenHighlighted(false);
    imgCodeBtn->addAction([this] { clickImgCodeBtn(); });
    content.addSubview(imgCodeBtn);
    imgCodeBtn->anchors().right(parent().right(), -w(78)).centerY(of(btnViewMutArr[1]).centerY()).width(w(300)).height(h(100));
    m_captchaPicture = std::make_unique<CaptchaPicture>(view());

    codeBtn = View::make<Button>();
    buttonTitle(*codeBtn, "获取验证码", fontPt(40), hex("#333333"));
    buttonRadiusPT(*codeBtn, whole(h(50)), hex("#E9E9E9"), whole(w(3)));
    codeBtn->addAction([this] { clickCodePWDBtn(); });
    content.addSubview(codeBtn);
    codeBtn->anchors().right(parent().right(), -w(78)).centerY(of(btnViewMutArr[2]).centerY()).width(w(300)).height(h(100));
    m_countdown = std::make_unique<CodeCountdown>(codeBtn, countingTitle, "获取验证码");
}

void JOVMsgLoginVC::clickImgCodeBtn()
{
    m_captchaPicture->fetch(imgCodeBtnTag);
}

void JOVMsgLoginVC::textFieldDidChange(const TextField& field)
{
    // A paste of more than a phone number keeps its start; the other fields share the limit.
    if (Utf16Text::length(field.text()) > phoneLength) {
        // The match by address is needed because field arrives const. It is the very object
        // shortened here, so the icon and the button below are judged by the cut text: 12
        // characters have become 11.
        for (const auto& each : { accountTF, imgCodeTF, codeTF }) {
            if (each.get() == &field)
                each->setText(Utf16Text::prefix(field.text(), phoneLength));
        }
    }
    const auto index = static_cast<std::size_t>(field.tag());
    if (index < btnViewMutArr.size())
        btnViewMutArr[index]->setSelected(!field.text().empty());
    // The picture code does not count here; its absence is told by a toast from
    // phoneAndPictureCodeAreGiven.
    setLoginButtonEnabled(!accountTF->text().empty() && !codeTF->text().empty());
}

bool JOVMsgLoginVC::phoneAndPictureCodeAreGiven()
{
    // Only the length counts, as the server judges the number itself.
    if (Utf16Text::length(accountTF->text()) != phoneLength) {
        JOVBaseTipsView::showWithTitle("请输入11位手机号码");
        return false;
    }
    if (imgCodeTF->text().empty()) {
        JOVBaseTipsView::showWithTitle("图片验证码不能为空");
        return false;
    }
    return true;
}

void JOVMsgLoginVC::clickCodePWDBtn()
{
    view()->endEditing();
    if (phoneAndPictureCodeAreGiven())
        requestForkUserSendSms();
}

void JOVMsgLoginVC::requestForkUserSendSms()
{
    // Both callbacks share self, so the screen lives as long as they do. The first fetches a new
    // picture; the second follows a sent code, starts the wait for the next one and lets the login
    // pass the canNext check.
    auto self = std::static_pointer_cast<JOVMsgLoginVC>(shared_from_this());
    SmsCodeRequest::send(
        m_codeRequest, smsLoginReg, accountTF->text(), imgCodeTF->text(), [self] { self->clickImgCodeBtn(); },
        [self] {
            self->startCountdown();
            self->canNext = true;
        });
}

void JOVMsgLoginVC::startCountdown()
{
    m_countdown->start();
}

long JOVMsgLoginVC::secondsCountDown() const
{
    // Null until addCodeButtons has run, which counts as no wait.
    return m_countdown ? m_countdown->secondsLeft() : 0;
}

void JOVMsgLoginVC::clickLoginBtn()
{
    view()->endEditing();
    afterCaptcha(&JOVMsgLoginVC::requestForkPhoneLogin);
}

// Runs when the captcha step lets the login through, so the fields are checked as they are then
// and not as they were at the tap.
void JOVMsgLoginVC::requestForkPhoneLogin()
{
    if (!phoneAndPictureCodeAreGiven())
        return;
    if (!canNext) {
        JOVBaseTipsView::showWithTitle("请先获取验证码");
        return;
    }
    requestForkUserPhoneLogin();
}

void JOVMsgLoginVC::requestForkUserPhoneLogin()
{
    const auto parameters = withCaptchaValues({ { "phone", accountTF->text() }, { "code", codeTF->text() } });
    auto self = std::static_pointer_cast<JOVMsgLoginVC>(shared_from_this());
    m_loginRequest.post(phoneLoginPath, parameters, [self](const nlohmann::json& reply) {
        if (ResponseEnvelope::isOutcomeUnknown(reply)) {
            // The server may have logged the number in and used its code up; no answer it gives a
            // device without a login tells. The way on is a new code: the same one would only be
            // refused as wrong.
            self->codeTF->setText("");
            // Called by hand after the text was cleared, to put out the code icon and disable the
            // login button.
            self->textFieldDidChange(*self->codeTF);
            // Sends requestForkPhoneLogin back to its toast asking for a code, until a new code
            // request succeeds.
            self->canNext = false;
            JOVBaseTipsView::showWithTitle(CodeRequest::maybeUsed);
            return;
        }
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            return;
        }
        self->setRequestDataWithkUserPhoneLoginData(RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply)));
    });
}

void JOVMsgLoginVC::setRequestDataWithkUserPhoneLoginData(const nlohmann::json& data)
{
    // A number without an account registers on the next screen; nothing is stored here. The next
    // screen goes only over this one, not over a screen the user went on to meanwhile.
    if (JsonRecord::textOfEntry(data, "is_register") == Text("1")) {
        if (!LoginFlowStack::isOnTop(*this))
            return;
        auto setPassword = std::make_shared<JOVSetPWDVC>();
        setPassword->setIsRegister(true);
        setPassword->setDataDic({ { "phone", accountTF->text() }, { "code", codeTF->text() } });
        if (auto* navigation = navigationController())
            navigation->pushViewController(setPassword, true);
        return;
    }
    // A successful reply without a token is no login: it is toasted and nothing is stored.
    if (!LoginReply::hasToken(data)) {
        JOVBaseTipsView::showWithTitle(LoginReply::failureMessage);
        return;
    }
    // Stored before the stack is looked at, so a user who went on to another screen is logged in
    // all the same.
    JOVLoginInfoTools::saveUserLoginInfo(data);
    // A screen the user went on to meanwhile stays on top.
    if (LoginFlowStack::isOnTop(*this))
        closeLoginVC();
}

void JOVMsgLoginVC::clickTypeBtn(const Button& button)
{
    view()->endEditing();
    if (button.tag() != 0) {
        requestForkUserChecIsBan();
        return;
    }
    // Pops just while this screen is on top; otherwise the pop would take off some other screen.
    if (auto* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewController(true);
}

void JOVMsgLoginVC::clickBackBtn()
{
    if (!goHomeIfNeeded())
        JOVLoginBaseVC::clickBackBtn();
}

void JOVMsgLoginVC::closeLoginVC()
{
    if (goHomeIfNeeded())
        return;
    LoginFlowStack::popPast<JOVLoginVC, JOVMsgLoginVC>(*this);
}

/*
 * Takes the user from a picture captcha to a sent code and on to the bind or unbind request. The
 * page is built only when numberStr is valid, and building it creates the picture loader, the
 * countdown and the fields that the handlers use later. The code request starts the countdown; the
 * bind request leads to showNextStep, either straight from its answer or after the user record has
 * confirmed the change. isPhone and isBinded choose the texts, paths and fields throughout, so the
 * opener must set them before the view loads.
 */
#include "account/JOVSendCodeVC.h"

#include "account/AccountForm.h"
#include "account/CaptchaPicture.h"
#include "account/CodeCountdown.h"
#include "account/JOVBindSucVC.h"
#include "account/LoginFlowStack.h"
#include "account/CodeRequest.h"
#include "account/SmsCodeRequest.h"
#include "account/VerifyCodeView.h"
#include "foundation/net/LostProfileChange.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "mine/AccountMasks.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;
using platform::graphics::Image;

namespace {

// Asks for a code by e-mail; the phone counterpart is SmsCodeRequest::path. The two paths below
// carry the confirmation, for binding and unbinding alike.
constexpr char bindingEmailPath[] = "user/send_email";
constexpr char bindPhonePath[] = "user/phone";
constexpr char bindEmailPath[] = "user/email";

// Handed to the countdown as the button's title while it runs: 42 seconds left reads "42s".
std::string secondsLeftTitle(long seconds)
{
    return std::to_string(seconds) + "s";
}

} // namespace

JOVSendCodeVC::JOVSendCodeVC() = default;
JOVSendCodeVC::~JOVSendCodeVC() = default;

std::string JOVSendCodeVC::maskedNumber(const std::string& number, bool isPhone)
{
    // A number the masks do not take is shown as it is.
    return (isPhone ? AccountMasks::boundPhone(number) : AccountMasks::email(number)).value_or(number);
}

void JOVSendCodeVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    // The flags build the title: unbinding a phone gives "验证原手机", binding an e-mail address gives
    // "验证邮箱".
    setNavTitle(std::string("验证") + (isBinded ? "原" : "") + (isPhone ? "手机" : "邮箱"));
    setMainView();
}

// The countdown stops with its screen, so no tick comes once it has left the stack.
void JOVSendCodeVC::viewDidDisappear(bool animated)
{
    JOVBaseViewController::viewDidDisappear(animated);
    // m_countdown is null when setMainView turned the number down before building the rows, hence
    // the second test.
    if (!LoginFlowStack::holds(*this) && m_countdown)
        m_countdown->stop();
}

void JOVSendCodeVC::setMainView()
{
    // An empty or malformed number ends the screen here, with a message and a pop. None of the
    // fields, buttons or helper objects exist after that, so code that can run on such a screen
    // must check for null.
    const bool numberIsValid = isPhone ? JOVToolClass::isPhoneNumberWithStr(numberStr) : JOVToolClass::isValidateEmail(numberStr);
    if (!numberIsValid) {
        JOVBaseTipsView::showWithTitle(isPhone ? "手机号丢失，请稍后再试~" : "邮箱地址丢失，请稍后再试~");
        if (auto* navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    // The order matters: the captcha row creates the picture loader that the last call needs, and
    // imgCodeTF, which is read when the code boxes report a change.
    addPictureCodeRow();
    addCodeRow();
    clickImgCodeBtn();
}

void JOVSendCodeVC::addPictureCodeRow()
{
    auto& content = *bContentView;

    auto box = View::make();
    viewRadiusPT(*box, whole(w(14)), hex("#F7F7F7"));
    content.addSubview(box);
    box->anchors().left(parent().left(), w(78)).top(parent().top(), h(60)).width(w(570)).height(h(114));

    leftImgView = View::make<ImageView>();
    leftImgView->setImage(Image::named("loading_input_btn_verification_n"));
    box->addSubview(leftImgView);
    leftImgView->anchors().left(parent().left(), w(20)).centerY(parent().centerY()).width(w(56)).height(h(56));

    imgCodeTF = View::make<TextField>();
    textFieldTextColor(*imgCodeTF, hex("#333333"), fontPt(58), "请输入验证码", hex("#D0D0D0"), fontPt(48));
    imgCodeTF->setClearButtonMode(TextFieldViewMode::whileEditing);
    box->addSubview(imgCodeTF);
    imgCodeTF->anchors().left(of(leftImgView).right(), w(25)).right(parent().right()).centerY(parent().centerY()).height(h(114));

    imgCodeBtn = View::make<Button>();
    // clickImgCodeBtn passes this same tag to the picture loader, so the two uses must stay equal.
    imgCodeBtn->setTag(imgCodeBtnTag);
    imgCodeBtn->setAdjustsImageWhenHighlighted(false);
    imgCodeBtn->addAction([this] { clickImgCodeBtn(); });
    content.addSubview(imgCodeBtn);
    imgCodeBtn->anchors().right(parent().right(), -w(78)).centerY(of(box).centerY()).width(w(300)).height(h(100));
    m_captchaPicture = std::make_unique<CaptchaPicture>(view());

    targetLab = View::make<Label>();
    labelText(*targetLab, "验证码发送至：" + maskedNumber(numberStr, isPhone), hex("#222222"), fontPt(38), "PingFang-SC-Medium");
    content.addSubview(targetLab);
    // Ends 78 + 380 = 458 units short of the right edge. The code button starts at the separator
    // there and stops 78 units short, which leaves it about 380 units for its titles.
    targetLab->anchors().left(of(box).left()).right(parent().right(), -w(78 + 380)).top(of(box).bottom(), h(60)).height(h(40));

    auto separator = View::make();
    separator->setBackgroundColor(hex("#D4D4D4"));
    content.addSubview(separator);
    separator->anchors().right(of(targetLab).right()).centerY(of(targetLab).centerY()).width(w(3)).height(h(38));

    codeBtn = View::make<Button>();
    buttonTitle(*codeBtn, "获取验证码", fontPt(40), hex("#2089FE"), "PingFang-SC-Medium");
    codeBtn->addAction([this] { clickCodeBtn(); });
    content.addSubview(codeBtn);
    codeBtn->anchors().left(of(separator).right()).right(parent().right(), -w(78)).top(of(targetLab).top()).bottom(of(targetLab).bottom());
    // Needs codeBtn to exist already, as the countdown works on that button. The last argument
    // replaces the first title "获取验证码", so a later request reads as sending again.
    m_countdown = std::make_unique<CodeCountdown>(codeBtn, secondsLeftTitle, "重发验证码");
    m_countdown->setTitleColors(hex("#666666"), hex("#2089FE"));
}

void JOVSendCodeVC::addCodeRow()
{
    auto& content = *bContentView;
    // A fixed frame: the boxes are laid out once from it. Each term is scaled before the sum.
    const double top = h(60) + h(40) + h(78) + h(176);
    const double width = JOVDeviceFacts::screenBounds().size.width - 2 * w(78);
    codeView = View::make<VerifyCodeView>(Rect { w(78), top, width, h(114) }, codeLength, 5);
    codeView->setCodeBlock([this](const std::string& code) { textFieldDidChange(code); });
    content.addSubview(codeView);

    nextBtn = AccountForm::makeMainButton("下一步");
    nextBtn->addAction([this] { clickNextBtn(); });
    content.addSubview(nextBtn);
    nextBtn->anchors().left(of(codeView).left()).right(of(codeView).right()).top(of(codeView).bottom(), h(68)).height(h(114));
}

void JOVSendCodeVC::clickImgCodeBtn()
{
    // Null as long as the captcha row has not been built.
    if (m_captchaPicture)
        m_captchaPicture->fetch(imgCodeBtnTag);
}

void JOVSendCodeVC::clickCodeBtn()
{
    if (imgCodeTF->text().empty()) {
        JOVBaseTipsView::showWithTitle("图片验证码不能为空");
        return;
    }
    requestForkUserSendCode();
}

void JOVSendCodeVC::requestForkUserSendCode()
{
    // A copy, so the opener's fields stay as they were and each further attempt adds the captcha
    // answer typed at that time.
    RequestParameters parameters = dataDic;
    parameters["img_verify_code"] = imgCodeTF->text();
    // The callbacks hold the screen by shared ownership, so the button and the countdown they
    // touch still exist when the answer comes after the user has left.
    auto self = std::static_pointer_cast<JOVSendCodeVC>(shared_from_this());
    CodeRequest::post(
        m_codeRequest, isPhone ? SmsCodeRequest::path : bindingEmailPath, parameters, "",
        // The picture answered is spent: a new one with the message.
        [self] {
            self->clickImgCodeBtn();
            self->codeBtn->setEnabled(true);
        },
        [self] { self->startCountdown(); });
}

void JOVSendCodeVC::startCountdown()
{
    // Unlike secondsCountDown this makes no null check: it may run only once the rows are built.
    m_countdown->start();
}

long JOVSendCodeVC::secondsCountDown() const
{
    return m_countdown ? m_countdown->secondsLeft() : 0;
}

void JOVSendCodeVC::textFieldDidChange(const std::string& code)
{
    codeStr = code;
    // Both parts are needed: six UTF-16 units in the boxes and some captcha text. With "12345" the
    // button stays disabled, with "123456" and a filled captcha field it is enabled.
    AccountForm::setMainButtonEnabled(*nextBtn, Utf16Text::length(codeStr) == static_cast<std::size_t>(codeLength) && !imgCodeTF->text().empty());
}

void JOVSendCodeVC::clickNextBtn()
{
    requestForBindOrUnBind();
}

void JOVSendCodeVC::requestForBindOrUnBind()
{
    // is_bind is "1" to bind and "0" to unbind, the reverse of isBinded, which tells the state
    // before the request. Binding a phone thus sends code, is_bind "1" and phone.
    RequestParameters parameters { { "code", codeStr }, { "is_bind", isBinded ? "0" : "1" } };
    if (isPhone) {
        parameters["phone"] = numberStr;
    } else {
        parameters["email"] = numberStr;
        // Sent for an unbinding too, and empty when the opener set no earlier code.
        parameters["verify_code"] = verifyPhoneStr;
    }
    auto self = std::static_pointer_cast<JOVSendCodeVC>(shared_from_this());
    m_bindRequest.post(isPhone ? bindPhonePath : bindEmailPath, parameters, [self](const nlohmann::json& reply) {
        if (RequestHttpEngine::resultIsSuccess(reply)) {
            self->bindOrUNBindedSuc();
            return;
        }
        // The server may have made the change all the same: the user record it sends tells, and a
        // change made goes on as if its answer had come.
        LostProfileChange::settle(
            reply, self->m_bindRequest, ResponseEnvelope::msg(reply),
            [self](const BaseUserInfomation& user) { return self->recordShowsTheChange(user); }, [self] { self->showNextStep(); });
    });
}

bool JOVSendCodeVC::recordShowsTheChange(const BaseUserInfomation& user) const
{
    // A binding counts as made when the record holds exactly numberStr. An unbinding counts only
    // when the field is empty, so another number found there does not pass as success.
    const Text& bound = isPhone ? user.phone : user.email;
    return bound == Text(isBinded ? std::string() : numberStr);
}

void JOVSendCodeVC::bindOrUNBindedSuc()
{
    // The server's answer brings no new user record here, so one is asked for. The path through
    // LostProfileChange calls showNextStep directly, because it has just judged the change by such
    // a record.
    RequestHttpEngine::requestForkUserUserInfo();
    showNextStep();
}

void JOVSendCodeVC::showNextStep()
{
    // A reply can come after the screen has left its stack; without a navigation controller there
    // is nowhere to push to.
    auto* navigation = navigationController();
    if (!navigation)
        return;
    if (isBinded) {
        // Covers both an unset makeNextForm and one that returns null; in either case nothing is
        // pushed.
        if (auto next = makeNextForm ? makeNextForm() : nullptr)
            navigation->pushViewController(std::move(next), true);
        return;
    }
    auto success = std::make_shared<JOVBindSucVC>();
    success->setIsPhone(isPhone);
    navigation->pushViewController(success, true);
}

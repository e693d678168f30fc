/*
 * Proves that the user holds the phone or e-mail address bound to the account, then opens the page
 * for the new password. The order is fixed: the picture's text is needed to request a code, a
 * requested code is needed before the check, and a passed check opens the next page. The account
 * and user id come from the page before; the first goes with the code request, the second is
 * handed on. Three saved texts, indexed by row tag, control the icons and the main button, and the
 * countdown runs on the code button after each successful request.
 */
#include "account/JOVForgetPWDVC1.h"

#include "account/AccountForm.h"
#include "account/CaptchaPicture.h"
#include "account/CodeCountdown.h"
#include "account/JOVSetPWDVC.h"
#include "account/LoginFlowStack.h"
#include "account/PhoneCodeCheck.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "web/ZHQQManager.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

namespace {

// The picture's and the code's rows end where their buttons begin.
constexpr int recoveryButtonRowInsetPx = 78 + 300 + 40;

// The order is that of the tags: contact, picture text, received code. The last two rows stop 78 +
// 300 + 40 = 418 from the right edge, clear of the buttons placed beside them.
constexpr AccountForm::RowLook recoveryRows[] = {
    { "registration_input_ico_ipone_n", "registration_input_ico_ipone_s", "请输入绑定手机号/邮箱", 80, 0 },
    { "loading_input_btn_verification_n", "loading_input_btn_verification_s", "请输入验证码", 450, recoveryButtonRowInsetPx },
    { "loading_input_btn_verification_n", "loading_input_btn_verification_s", "请输入验证码", 450, recoveryButtonRowInsetPx },
};

// For 59 the button reads "59s后重新获取".
std::string recoveryCountingTitle(long seconds)
{
    return std::to_string(seconds) + "s后重新获取";
}

// An address with "@" must be a proper e-mail address; anything else counts as a phone number by its
// length alone.
bool isPhoneOrEmail(const std::string& text)
{
    // The "@" decides which test applies, so an address that fails the e-mail test is refused even
    // when it happens to have 11 characters.
    if (text.find('@') != std::string::npos)
        return JOVToolClass::isValidateEmail(text);
    return Utf16Text::length(text) == 11;
}

} // namespace

JOVForgetPWDVC1::JOVForgetPWDVC1() = default;
JOVForgetPWDVC1::~JOVForgetPWDVC1() = default;

void JOVForgetPWDVC1::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("");
    lineView->setHidden(true);
    auto& content = *bContentView;
    // Must have its three entries before the rows exist: the edit handler stores by index and
    // ignores tags beyond the size.
    m_texts.assign(3, std::string());

    const auto title = AccountForm::addTitle(content, "找回密码");
    // The heading names the screen.
    setTitle(title->text());
    const auto onChange = [this](const TextField& field) { textFieldDidChange(field); };
    // Each row hangs from the one before it, the first from the title. That is why the first
    // distance differs: 130 below the title, then 102 from icon to icon.
    std::shared_ptr<View> above = title;
    std::vector<AccountForm::Row> rows;
    for (int row = 0; row < 3; ++row) {
        rows.push_back(AccountForm::addRow(content, row, recoveryRows[row], title, above, row == 0 ? 130 : 102, onChange));
        m_icons.push_back(rows.back().icon);
        above = rows.back().icon;
    }
    phoneTF = rows[0].field;
    imgCodeTF = rows[1].field;
    codeTF = rows[2].field;

    imgCodeBtn = View::make<Button>();
    // The picture loader is given the page's view and this tag, not the button itself, so the tag
    // here and the one passed to fetch must stay the same.
    imgCodeBtn->setTag(imgCodeBtnTag);
    imgCodeBtn->setAdjustsImageWhenHighlighted(false);
    imgCodeBtn->addAction([this] { clickImgCodeBtn(); });
    content.addSubview(imgCodeBtn);
    imgCodeBtn->anchors().right(parent().right(), -w(78)).centerY(of(rows[1].icon).centerY()).width(w(300)).height(h(100));
    m_captchaPicture = std::make_unique<CaptchaPicture>(view());

    codeBtn = View::make<Button>();
    buttonTitle(*codeBtn, "获取验证码", fontPt(40), hex("#333333"));
    buttonRadiusPT(*codeBtn, whole(h(50)), hex("#E9E9E9"), whole(w(3)));
    codeBtn->addAction([this] { clickCodeBtn(); });
    content.addSubview(codeBtn);
    codeBtn->anchors().right(parent().right(), -w(78)).centerY(of(rows[2].icon).centerY()).width(w(300)).height(h(100));
    m_countdown = std::make_unique<CodeCountdown>(codeBtn, recoveryCountingTitle, "获取验证码");

    const std::string serviceText = "手机号不用了？联系客服";
    platform::graphics::TextAttributes look;
    look.font = platform::graphics::Font::system(fontPt(40));
    look.color = hex("#999999");
    serviceBtn = View::make<Button>();
    auto styled = platform::graphics::AttributedString(serviceText, look);
    platform::graphics::TextAttributes blue;
    blue.color = hex("#2089FE");
    // Start and length in UTF-16 units: the question takes 7 and the link 4, so units 7 to 10 turn
    // blue. Both pieces repeat parts of the full text above and must change along with it.
    styled.addAttributes({ Utf16Text::length("手机号不用了？"), Utf16Text::length("联系客服") }, blue);
    serviceBtn->setAttributedTitle(std::move(styled));
    serviceBtn->addAction([this] { clickServiceBtn(); });
    content.addSubview(serviceBtn);
    serviceBtn->anchors().right(parent().right(), -w(78)).top(of(rows[2].separator).bottom(), h(40)).height(h(56));

    nextBtn = AccountForm::makeMainButton("下一步");
    nextBtn->addAction([this] { clickNextBtn(); });
    content.addSubview(nextBtn);
    nextBtn->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(of(serviceBtn).bottom(), h(50)).height(h(114));

    // The first picture is loaded last, once the button and the loader that it needs are in place.
    clickImgCodeBtn();
}

// The countdown ends with the page; a page pushed above it leaves it be.
void JOVForgetPWDVC1::viewDidDisappear(bool animated)
{
    JOVBaseViewController::viewDidDisappear(animated);
    if (!LoginFlowStack::holds(*this) && m_countdown)
        m_countdown->stop();
}

void JOVForgetPWDVC1::textFieldDidChange(const TextField& field)
{
    const auto index = static_cast<std::size_t>(field.tag());
    if (index < m_texts.size()) {
        m_texts[index] = field.text();
        m_icons[index]->setSelected(!field.text().empty());
    }
    // The picture's text counts as well, although the later check does not send it. An emptied
    // field disables the button again.
    AccountForm::setMainButtonEnabled(*nextBtn, std::none_of(m_texts.begin(), m_texts.end(), [](const auto& text) { return text.empty(); }));
}

void JOVForgetPWDVC1::clickImgCodeBtn()
{
    if (m_captchaPicture)
        m_captchaPicture->fetch(imgCodeBtnTag);
}

void JOVForgetPWDVC1::clickCodeBtn()
{
    // Only the two inputs that the request needs are tested; the code field is still empty at this
    // stage and is left out.
    view()->endEditing();
    if (!isPhoneOrEmail(phoneTF->text())) {
        JOVBaseTipsView::showWithTitle("手机号或邮箱地址错误");
        return;
    }
    if (imgCodeTF->text().empty()) {
        JOVBaseTipsView::showWithTitle("图片验证码不能为空");
        return;
    }
    requestForkUserSendCode();
}

void JOVForgetPWDVC1::requestForkUserSendCode()
{
    // The "phone" entry carries whichever contact was typed, e-mail addresses included. The
    // account goes along so that the request names both the account and the contact.
    const RequestParameters parameters {
        { "phone", phoneTF->text() },
        { "account", m_account },
        { "reg", recoveryReg },
        { "img_verify_code", imgCodeTF->text() },
    };
    // Kept by the callback until the reply, so a failure can still load a new picture and a
    // success can start the countdown.
    auto self = std::static_pointer_cast<JOVForgetPWDVC1>(shared_from_this());
    m_codeRequest.post(sendCodePath, parameters, [self](const nlohmann::json& reply) {
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            // The picture answered is spent: a new one with the message.
            self->clickImgCodeBtn();
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            return;
        }
        JOVBaseTipsView::showWithTitle("发送成功");
        // Set on success and not cleared here, so a later request that fails does not block the
        // check of a code already received.
        self->m_codeSent = true;
        self->startCountdown();
    });
}

void JOVForgetPWDVC1::startCountdown()
{
    // A page that left while the code was on its way counts nothing.
    if (LoginFlowStack::holds(*this))
        m_countdown->start();
}

long JOVForgetPWDVC1::secondsCountDown() const
{
    // Zero before the page has loaded, when there is no countdown yet.
    return m_countdown ? m_countdown->secondsLeft() : 0;
}

void JOVForgetPWDVC1::clickNextBtn()
{
    view()->endEditing();
    // Filled fields enable the button even if no code was ever requested, so this has to be tested
    // separately.
    if (!m_codeSent) {
        JOVBaseTipsView::showWithTitle("请先获取验证码");
        return;
    }
    requestForkUserCheckPhoneCode();
}

void JOVForgetPWDVC1::requestForkUserCheckPhoneCode()
{
    auto self = std::static_pointer_cast<JOVForgetPWDVC1>(shared_from_this());
    // Passes on just the contact and the code. The next page opens from the callback, so a failed
    // check leaves the user here with the input intact.
    PhoneCodeCheck::send(m_checkRequest, phoneTF->text(), codeTF->text(), [self] { self->clickToSetPWDView(); });
}

void JOVForgetPWDVC1::clickToSetPWDView()
{
    auto* navigation = navigationController();
    // The user may have gone back during the check; a page outside the stack must not push another
    // one.
    if (!navigation || !LoginFlowStack::holds(*this))
        return;
    auto setPassword = std::make_shared<JOVSetPWDVC>();
    setPassword->setIsRegister(false);
    // The new-password page gets the contact, the code and the user id together, so it need not
    // ask for them again. The flag set above marks this as a recovery and not a registration.
    setPassword->setDataDic({ { "phone", phoneTF->text() }, { "code", codeTF->text() }, { "user_id", m_userId } });
    navigation->pushViewController(setPassword, true);
}

void JOVForgetPWDVC1::clickServiceBtn()
{
    view()->endEditing();
    ZHQQManager::shareInstance()->clickToService(*this);
}

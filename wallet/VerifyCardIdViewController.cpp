/*
 * Checks a user's identity with a code sent to the bound phone or e-mail and reports through
 * m_verifyBlock: 1 for a pass, 0 when the user goes back. Each way has a panel that is built when
 * first needed and afterwards only hidden or shown, and m_isVerifyPhone says which one is in use.
 * The phone panel wants the text of a picture before a code is asked for; the e-mail panel has no
 * picture. A sent code starts that panel's countdown, and submitClick posts the code typed in the
 * panel in use.
 */
#include "wallet/VerifyCardIdViewController.h"

#include "account/CaptchaPicture.h"
#include "account/CodeCountdown.h"
#include "account/CodeRequest.h"
#include "account/SmsCodeRequest.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/FormatText.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/RowParts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;

namespace {

// Empty for a missing user record as well as for a record without a phone, so callers need just
// one test. The record is asked for at each call, not kept by the screen.
std::string boundPhone()
{
    const auto user = JOVLoginInfoTools::getUserInformation();
    return user ? user->phone.str() : std::string();
}

std::string boundEmail()
{
    const auto user = JOVLoginInfoTools::getUserInformation();
    return user ? user->email.str() : std::string();
}

constexpr char codeSent[] = "验证码已发送";

std::string countingTitle(long seconds)
{
    return std::to_string(seconds) + "s后重新获取";
}

std::shared_ptr<View> addSeparator(View& panel, const std::shared_ptr<Button>& above)
{
    auto line = View::make();
    line->setBackgroundColor(hex("#F1F1F1"));
    panel.addSubview(line);
    line->anchors().left(parent().left()).right(parent().right()).top(of(above).bottom(), h(10)).height(h(3));
    return line;
}

} // namespace

VerifyCardIdViewController::VerifyCardIdViewController() = default;
// Defined here, where CaptchaPicture and CodeCountdown are complete types, as destroying the
// objects held through smart pointers requires.
VerifyCardIdViewController::~VerifyCardIdViewController() = default;

// 13800001234 becomes 138****1234: units 0 to 2, four stars in place of units 3 to 6, then the
// rest from unit 7. With 7 units or fewer there is no rest and the text ends with the stars.
std::string VerifyCardIdViewController::maskedPhone(const Text& phone)
{
    std::string masked = Utf16Text::prefix(phone, 3) + "****";
    const auto length = Utf16Text::length(phone);
    if (length > 7)
        masked += Utf16Text::substring(phone, 7, length - 7);
    return masked;
}

// "alice@mail" becomes "a****e@mail", and "a@mail" becomes "a****a@mail". A text without an at
// sign shows its first character and the stars alone.
std::string VerifyCardIdViewController::maskedEmail(const Text& email)
{
    const std::string& text = email.str();
    std::string masked = Utf16Text::firstCharacter(email) + "****";
    const auto at = text.find('@');
    if (at == std::string::npos)
        return masked;
    // From the character before the at sign; from the at sign itself when nothing comes before it.
    const auto atUnits = Utf16Text::unitOffset(email, at);
    // find gives a byte position while substring counts UTF-16 units, hence the conversions. One
    // character may take two units, so the unit before the at sign can lie inside a character; the
    // way through the byte offset deals with that.
    const auto from = atUnits == 0 ? 0 : Utf16Text::unitOffset(email, Utf16Text::byteOffset(email, atUnits - 1));
    return masked + Utf16Text::substring(email, from, Utf16Text::length(email) - from);
}

void VerifyCardIdViewController::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("验证身份");
    // Made before either panel, because verifyPhone ends by fetching a picture through it.
    m_picture = std::make_unique<CaptchaPicture>(view());
    // The phone goes first whenever one is bound. The flag is set along with the panel, since
    // submitClick picks its code field by it.
    if (boundPhone().empty()) {
        m_isVerifyPhone = false;
        verifyEmail();
    } else {
        m_isVerifyPhone = true;
        verifyPhone();
    }
}

// Both panels get the same top edge in the same parent, so the switching methods must hide one
// when they show the other.
std::shared_ptr<View> VerifyCardIdViewController::makePanel(int heightPx, const std::string& tip)
{
    auto panel = View::make();
    bContentView->addSubview(panel);
    panel->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(40)).height(h(heightPx));
    auto tipLab = RowParts::addLabel(*panel, "#666666", 40);
    tipLab->setText(tip);
    tipLab->setNumberOfLines(0);
    tipLab->anchors().left(parent().left(), w(50)).right(parent().right(), -w(50)).top(parent().top()).height(h(100));
    return panel;
}

std::shared_ptr<Button> VerifyCardIdViewController::makeCodeButton(View& panel)
{
    auto button = View::make<Button>();
    buttonTitle(*button, "获取验证码", fontPt(40), hex("#333333"));
    buttonRadiusPT(*button, whole(h(50)), hex("#E9E9E9"), whole(w(3)));
    panel.addSubview(button);
    return button;
}

// The field takes its right edge and its height in the panel from the button, so callers add the
// button to the panel before they call this.
std::shared_ptr<TextField> VerifyCardIdViewController::makeCodeField(View& panel, const std::shared_ptr<Button>& button, const std::string& placeholder)
{
    auto field = View::make<TextField>();
    textFieldTextColor(*field, hex("#222222"), fontPt(42), placeholder, hex("#B1B1B1"), fontPt(42));
    panel.addSubview(field);
    field->anchors().left(parent().left(), w(56)).right(of(button).left(), -w(15)).centerY(of(button).centerY()).height(h(60));
    return field;
}

// submitTopPx counts from the top of the panel, and what follows hangs below the button. For the
// phone panel that is 460 + 112 for the button, 50 for the gap and 40 for the link row: 662,
// within the panel's 700. For the e-mail panel it is 562 of 600. A new row needs both numbers
// raised.
void VerifyCardIdViewController::addSubmitAndLink(View& panel, int submitTopPx, bool showLink, const char* lead, const char* link,
    int leadWidthPx, std::function<void()> action)
{
    // The screen owns the panel, the panel its buttons and these their actions; a strong pointer
    // in an action would close the circle and the screen would never be freed. shared_from_this
    // needs a shared owner, so this cannot be called from the constructor.
    std::weak_ptr<VerifyCardIdViewController> weak = std::static_pointer_cast<VerifyCardIdViewController>(shared_from_this());
    auto submit = View::make<Button>();
    buttonTitle(*submit, "确定", fontPt(50), hex("#ffffff"));
    buttonRadiusPT(*submit, whole(w(16)));
    submit->setBackgroundColor(hex("#2089FE"));
    submit->addAction([weak] {
        if (auto self = weak.lock())
            self->submitClick();
    });
    panel.addSubview(submit);
    submit->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top(), h(submitTopPx)).height(h(112));
    // Callers pass false when the other contact is not bound, so there is no way to a panel that
    // could send its code nowhere.
    if (!showLink)
        return;
    auto leadLab = RowParts::addLabel(panel, "#666666", 35);
    leadLab->setText(lead);
    leadLab->setTextAlignment(platform::graphics::TextAlignment::right);
    // Shifted left of the centre to leave room for the link at its right edge: with a width of 330
    // the label runs from -245 to 85 about the centre, and the link from 85 to 285.
    leadLab->anchors().centerX(parent().centerX(), -w(80)).top(of(submit).bottom(), h(50)).width(w(leadWidthPx)).height(h(40));
    auto linkBtn = View::make<Button>();
    buttonTitle(*linkBtn, link, fontPt(35), hex("#2089FE"));
    linkBtn->addAction(std::move(action));
    panel.addSubview(linkBtn);
    linkBtn->anchors().left(of(leadLab).right()).centerY(of(leadLab).centerY()).width(w(200)).height(h(40));
}

// Builds two rows from the top down: the picture with its field, a line, then the button for the
// code with its field. The second row is placed by the first line, so the order of the steps
// matters. Call it once per screen; a second call would lay another panel over the first and
// replace the members that point into it.
void VerifyCardIdViewController::verifyPhone()
{
    std::weak_ptr<VerifyCardIdViewController> weak = std::static_pointer_cast<VerifyCardIdViewController>(shared_from_this());
    const std::string phone = boundPhone();
    auto panel = makePanel(700, FormatText::fill("为了确保是您本人操作，我们将下发验证码到您绑定的%@手机上，请填写验证码", { maskedPhone(Text(phone)) }));
    verifyPhoneSubView = panel;

    imgCodeBtn = View::make<Button>();
    imgCodeBtn->setAdjustsImageWhenHighlighted(false);
    imgCodeBtn->setTag(imgCodeBtnTag);
    imgCodeBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->refreshImageCode();
    });
    panel->addSubview(imgCodeBtn);
    imgCodeBtn->anchors().right(parent().right(), -w(78)).top(parent().top(), h(150)).width(w(300)).height(h(100));
    photoCodeField = makeCodeField(*panel, imgCodeBtn, "请输入验证码");
    auto firstLine = addSeparator(*panel, imgCodeBtn);

    smsPhoneCodeBtn = makeCodeButton(*panel);
    smsPhoneCodeBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->clickCodeBtn();
    });
    smsPhoneCodeBtn->anchors().right(parent().right(), -w(78)).top(of(firstLine).bottom(), h(50)).width(w(300)).height(h(100));
    smsCodeField = makeCodeField(*panel, smsPhoneCodeBtn, "请输入验证码");
    smsCodeField->setKeyboardType(KeyboardType::numberPad);
    addSeparator(*panel, smsPhoneCodeBtn);
    // Needs the button to exist. It gets the function that makes the title from the seconds left,
    // and the title for the button when it is not counting.
    m_phoneCountdown = std::make_unique<CodeCountdown>(smsPhoneCodeBtn, countingTitle, "获取验证码");

    addSubmitAndLink(*panel, 460, !boundEmail().empty(), "手机号无法使用？使用", "邮箱验证>", 330, [weak] {
        if (auto self = weak.lock())
            self->changeEmailClick();
    });
    // The picture is asked for by the button's tag alone, so this comes after the button has been
    // tagged and added.
    refreshImageCode();
}

// The e-mail counterpart of verifyPhone with a single row, hence the lower panel and the submit
// button 100 higher. It too is meant to run once per screen.
void VerifyCardIdViewController::verifyEmail()
{
    std::weak_ptr<VerifyCardIdViewController> weak = std::static_pointer_cast<VerifyCardIdViewController>(shared_from_this());
    auto panel = makePanel(600, FormatText::fill("为了确保是您本人操作，我们将下发验证码到您绑定的%@邮箱上，请填写验证码", { maskedEmail(Text(boundEmail())) }));
    verifyEmailSubView = panel;
    emailCodeBtn = makeCodeButton(*panel);
    emailCodeBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->requestEmailCode();
    });
    emailCodeBtn->anchors().right(parent().right(), -w(78)).top(parent().top(), h(150)).width(w(300)).height(h(100));
    emailCodeField = makeCodeField(*panel, emailCodeBtn, "请输入验证码");
    emailCodeField->setKeyboardType(KeyboardType::numberPad);
    addSeparator(*panel, emailCodeBtn);
    m_emailCountdown = std::make_unique<CodeCountdown>(emailCodeBtn, countingTitle, "获取验证码");
    addSubmitAndLink(*panel, 360, !boundPhone().empty(), "邮箱无法使用？使用", "手机验证>", 290, [weak] {
        if (auto self = weak.lock())
            self->changePhoneClick();
    });
}

void VerifyCardIdViewController::refreshImageCode()
{
    m_picture->fetch(imgCodeBtnTag);
}

void VerifyCardIdViewController::clickCodeBtn()
{
    view()->endEditing();
    // Stops here without a request, so the picture stays valid for another try.
    if (photoCodeField->text().empty()) {
        JOVBaseTipsView::showWithTitle("图片验证码不能为空");
        return;
    }
    const std::string phone = boundPhone();
    std::weak_ptr<VerifyCardIdViewController> weak = std::static_pointer_cast<VerifyCardIdViewController>(shared_from_this());
    // The first block runs for a refusal, the second once the code is sent. Both hold the screen
    // weakly: when it has gone, there is no button to enable and no countdown to start.
    CodeRequest::post(
        m_codeRequest, SmsCodeRequest::path, { { "phone", phone }, { "account", phone }, { "reg", "7" }, { "img_verify_code", photoCodeField->text() } },
        codeSent,
        // A refused request spends the picture.
        [weak] {
            if (auto self = weak.lock()) {
                self->smsPhoneCodeBtn->setEnabled(true);
                self->refreshImageCode();
            }
        },
        [weak] {
            if (auto self = weak.lock())
                self->m_phoneCountdown->start();
        });
}

void VerifyCardIdViewController::requestEmailCode()
{
    // Without a login record the request still goes out, with an empty user_id.
    const auto login = JOVLoginInfoTools::getUserLoginInfo();
    // The e-mail path has no picture: the field sent as the image code is the e-mail code's own.
    const RequestParameters parameters { { "email", boundEmail() }, { "user_id", login ? login->user_id.str() : std::string() }, { "reg", "5" },
        { "img_verify_code", emailCodeField->text() } };
    std::weak_ptr<VerifyCardIdViewController> weak = std::static_pointer_cast<VerifyCardIdViewController>(shared_from_this());
    CodeRequest::post(
        m_codeRequest, emailCodePath, parameters, codeSent,
        [weak] {
            if (auto self = weak.lock())
                self->emailCodeBtn->setEnabled(true);
        },
        [weak] {
            if (auto self = weak.lock())
                self->m_emailCountdown->start();
        });
}

void VerifyCardIdViewController::submitClick()
{
    // The flag is set together with building or showing its panel, so the field chosen here exists
    // by the time the button can be tapped.
    const std::string code = m_isVerifyPhone ? smsCodeField->text() : emailCodeField->text();
    if (code.empty()) {
        JOVBaseTipsView::showWithTitle("验证码不能为空");
        return;
    }
    // Both contacts are sent whichever way is used, an unbound one as an empty text; verif_type
    // tells which of them the code belongs to.
    const RequestParameters parameters { { "verif_type", m_isVerifyPhone ? "verify_phone" : "verify_email" }, { "phone", boundPhone() },
        { "email", boundEmail() }, { "code", code } };
    // The block keeps the screen until the answer: a success after the user left still tells the form.
    auto keep = std::static_pointer_cast<VerifyCardIdViewController>(shared_from_this());
    m_verifyRequest.post(verifyPath, parameters, [keep](const nlohmann::json& reply) {
        // Asked before the success test, so that a lost answer is not told as a refusal, after
        // which the user would try the same code again.
        if (ResponseEnvelope::isOutcomeUnknown(reply)) {
            // The server may have taken the code, which serves once, and nothing it answers tells
            // whether this visit passed: the way on is a new code, not the same one again.
            auto& field = keep->m_isVerifyPhone ? keep->smsCodeField : keep->emailCodeField;
            if (field)
                field->setText("");
            JOVBaseTipsView::showWithTitle(CodeRequest::maybeUsed);
            return;
        }
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            return;
        }
        // The form hears of the pass before the screen is popped. If the user went back while the
        // request was under way, the block has already had a 0 and now gets the 1 after it.
        if (keep->m_verifyBlock)
            keep->m_verifyBlock(1);
        keep->popIfOnTop(false);
    });
}

// The answer may come after the user has left or while another screen lies on top. Popping without
// this test would then take away a screen that is not this one.
void VerifyCardIdViewController::popIfOnTop(bool animated)
{
    if (auto* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewController(animated);
}

// The phone panel is hidden, not removed, so its typed texts and its countdown are still there on
// the way back. The e-mail panel is built on the first switch only.
void VerifyCardIdViewController::changeEmailClick()
{
    m_isVerifyPhone = false;
    if (verifyPhoneSubView)
        verifyPhoneSubView->setHidden(true);
    if (verifyEmailSubView)
        verifyEmailSubView->setHidden(false);
    else
        verifyEmail();
}

// Showing an existing phone panel again fetches no new picture; only building it does. A user who
// began with e-mail gets the panel, and its first picture, here.
void VerifyCardIdViewController::changePhoneClick()
{
    m_isVerifyPhone = true;
    if (verifyEmailSubView)
        verifyEmailSubView->setHidden(true);
    if (verifyPhoneSubView)
        verifyPhoneSubView->setHidden(false);
    else
        verifyPhone();
}

// Reports 0 even if a submitted code is still unanswered; a later success then reports 1 through
// the block in submitClick, which keeps the screen alive until the answer.
void VerifyCardIdViewController::clickBackBtn()
{
    if (m_verifyBlock)
        m_verifyBlock(0);
    popIfOnTop(true);
}

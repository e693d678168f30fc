/*
 * Sets the payment password of a user who gives an SMS code and the login password. setMainView
 * builds the rows from payRows through addRow, which also fills the field members and icons. Typed
 * texts are mirrored in tfTextMutArr, which decides whether the submit button is enabled. Control
 * then runs from the picture code to the SMS request and its countdown, and from the submit checks
 * to the update request and a delayed close. Button, field and timer callbacks hold the screen
 * weakly, while the update's reply holds it strongly.
 */
#include "wallet/JOVPayPWDVC.h"

#include "account/AccountForm.h"
#include "account/CaptchaPicture.h"
#include "account/CodeCountdown.h"
#include "account/LoginFlowStack.h"
#include "account/SmsCodeRequest.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/core/Timer.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "web/ZHQQManager.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

namespace {

struct PayRowLook {
    const char* placeholder;
    const char* icon;
    const char* selectedIcon;
    bool secure;
    // Rows 1 and 2 leave room for the picture and the code button on their right.
    bool hasRightControl;
};

// The row number ties everything together: it indexes this table, payRowNames, tfTextMutArr,
// imgViewMutArr and the member list in addRow, and it is the field's tag. A row added or moved has
// to change in all of them alike.
constexpr PayRowLook payRows[JOVPayPWDVC::rowCount] = {
    { "输入绑定手机号", "registration_input_ico_ipone_n", "registration_input_ico_ipone_s", false, false },
    { "输入验证码", "loading_input_btn_verification_n", "loading_input_btn_verification_s", false, true },
    { "输入验证码", "loading_input_btn_verification_n", "loading_input_btn_verification_s", false, true },
    { "输入登录密码", "set_input_ico_password_n", "set_input_ico_password_s", true, false },
    { "支付密码（6-15位字母或数字组合）", "set_input_ico_password_n", "set_input_ico_password_s", true, false },
};

constexpr const char* payRowNames[JOVPayPWDVC::rowCount] = { "phoneTF", "imgCodeTF", "codeTF", "loginPWDTF", "payPWDTF" };

constexpr int payRowTopPx = 64;
constexpr int payRowHeightPx = 114;
// A step of 154 with a height of 114 leaves a gap of 40 between rows.
constexpr int payRowStepPx = 154;
constexpr int payMarginPx = 78;
constexpr int payRightControlWidthPx = 300;

// For 59 this gives "59s后重新获取"; setMainView passes the function itself to CodeCountdown.
std::string payCountingTitle(long seconds)
{
    return std::to_string(seconds) + "s后重新获取";
}

// Counts UTF-16 units and looks at nothing else in the text.
bool isElevenLong(const std::string& text)
{
    return Utf16Text::length(Text(text)) == 11;
}

} // namespace

JOVPayPWDVC::JOVPayPWDVC() = default;
JOVPayPWDVC::~JOVPayPWDVC() = default;

void JOVPayPWDVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("支付密码");
    // Cleared before setMainView, which may put the stored phone into slot 0; the other order
    // would wipe it.
    tfTextMutArr = {};
    setMainView();
}

// The countdown ends with the screen; a page pushed above it (the service page) leaves it be.
void JOVPayPWDVC::viewDidDisappear(bool animated)
{
    JOVBaseViewController::viewDidDisappear(animated);
    if (!LoginFlowStack::holds(*this) && m_countdown)
        m_countdown->stop();
}

void JOVPayPWDVC::setMainView()
{
    // The screen owns its buttons and the buttons keep their actions, so a strong pointer inside
    // an action would form a cycle and the screen would never be freed.
    std::weak_ptr<JOVPayPWDVC> weak = std::static_pointer_cast<JOVPayPWDVC>(shared_from_this());
    std::shared_ptr<View> rows[rowCount];
    // The rows come first: the code below writes to phoneTF and its icon, and hangs the picture
    // and the code button in rows 1 and 2.
    for (int row = 0; row < rowCount; ++row)
        rows[row] = addRow(row);

    const auto user = JOVLoginInfoTools::getUserInformation();
    const std::string phone = user ? user->phone.str() : std::string();
    // A phone already on record is filled in and locked. The mirror and the icon are set by hand,
    // as textFieldDidChange does for typed text: the locked field takes no typing, so an empty
    // slot 0 would keep the form incomplete for good.
    if (!phone.empty()) {
        phoneTF->setText(phone);
        phoneTF->setUserInteractionEnabled(false);
        tfTextMutArr[0] = phone;
        imgViewMutArr[0]->setSelected(true);
    }

    imgCodeBtn = View::make<Button>();
    // clickImgCodeBtn passes this same tag to the picture's fetch, so the two must stay equal.
    imgCodeBtn->setTag(imgCodeBtnTag);
    imgCodeBtn->setAdjustsImageWhenHighlighted(false);
    imgCodeBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->clickImgCodeBtn();
    });
    rows[1]->addSubview(imgCodeBtn);
    // The row ends where the picture and the code button end: 78 px in from the content's right.
    imgCodeBtn->anchors().right(parent().right()).centerY(parent().centerY(), -h(10)).width(w(payRightControlWidthPx)).height(h(100));
    m_picture = std::make_unique<CaptchaPicture>(view());

    codeBtn = View::make<Button>();
    buttonTitle(*codeBtn, "获取验证码", fontPt(40), hex("#333333"));
    buttonRadiusPT(*codeBtn, whole(h(50)), hex("#E9E9E9"), whole(w(3)));
    codeBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->clickCodePWDBtn();
    });
    rows[2]->addSubview(codeBtn);
    codeBtn->anchors().right(parent().right()).centerY(parent().centerY(), -h(10)).width(w(payRightControlWidthPx)).height(h(100));
    m_countdown = std::make_unique<CodeCountdown>(codeBtn, payCountingTitle, "获取验证码");

    submitBtn = AccountForm::makeMainButton("提交");
    submitBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->clickSubmitBtn();
    });
    bContentView->addSubview(submitBtn);
    // With the five rows listed above this is 64 + 4 × 154 + 114 = 794, which puts the submit
    // button's top at 894.
    const int lastRowBottomPx = payRowTopPx + (rowCount - 1) * payRowStepPx + payRowHeightPx;
    submitBtn->anchors()
        .left(parent().left(), w(payMarginPx))
        .right(parent().right(), -w(payMarginPx))
        .top(parent().top(), h(lastRowBottomPx + 100))
        .height(h(payRowHeightPx));

    serviceBtn = View::make<Button>();
    buttonTitle(*serviceBtn, "", fontPt(40), hex("#333333"));
    // The second text repeats the end of the first, so a change of wording has to touch both.
    serviceBtn->setAttributedTitle(JOVToolClass::mutAttStrWithBaseStr("快捷登录无登录密码？联系客服>", "联系客服>", hex("#2089FE")));
    serviceBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->clickServiceBtn();
    });
    bContentView->addSubview(serviceBtn);
    serviceBtn->anchors().left(of(submitBtn).left()).right(of(submitBtn).right()).top(of(submitBtn).bottom(), h(40)).height(h(56));

    // Comes after m_picture is made, since clickImgCodeBtn does nothing without it; the first
    // picture is thus asked for without a tap.
    clickImgCodeBtn();
}

std::shared_ptr<View> JOVPayPWDVC::addRow(int row)
{
    const auto& look = payRows[row];
    auto rowView = View::make();
    bContentView->addSubview(rowView);
    rowView->anchors()
        .left(parent().left(), w(payMarginPx))
        .right(parent().right(), -w(payMarginPx))
        .top(parent().top(), h(payRowTopPx + row * payRowStepPx))
        .height(h(payRowHeightPx));

    auto icon = View::make<Button>();
    buttonNormalImg(*icon, look.icon, look.selectedIcon);
    rowView->addSubview(icon);
    icon->anchors().left(parent().left(), w(26)).centerY(parent().centerY()).width(w(56)).height(h(56));
    imgViewMutArr[static_cast<std::size_t>(row)] = icon;

    auto field = View::make<TextField>();
    field->setTag(row);
    textFieldTextColor(*field, hex("#222222"), fontPt(48), look.placeholder, hex("#D0D0D0"), fontPt(42));
    field->setClearButtonMode(TextFieldViewMode::whileEditing);
    field->setSecureTextEntry(look.secure);
    std::weak_ptr<JOVPayPWDVC> weak = std::static_pointer_cast<JOVPayPWDVC>(shared_from_this());
    // The field keeps this callback, so it holds itself weakly too; a strong pointer would keep
    // the field alive through its own callback.
    std::weak_ptr<TextField> edited = field;
    field->setOnEditingChanged([weak, edited] {
        auto self = weak.lock();
        auto changed = edited.lock();
        if (self && changed)
            self->textFieldDidChange(*changed);
    });
    rowView->addSubview(field);
    // Two of the four margins lie outside the row. The other two, 156, take in the icon with its
    // gaps, 26 + 56 + 26 = 108, and leave 48 over. Rows 1 and 2 give up another 300 for the
    // control on their right.
    const double width = JOVDeviceFacts::screenBounds().size.width - 4 * w(payMarginPx) - (look.hasRightControl ? w(payRightControlWidthPx) : 0);
    field->anchors().left(of(icon).right(), w(26)).centerY(parent().centerY()).width(width).height(h(payRowHeightPx));

    auto line = View::make();
    line->setBackgroundColor(hex("#F1F1F1"));
    rowView->addSubview(line);
    line->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(3));

    // Named, as the two code rows share their placeholder.
    std::shared_ptr<TextField>* members[rowCount] = { &phoneTF, &imgCodeTF, &codeTF, &loginPWDTF, &payPWDTF };
    *members[row] = field;
    field->setAccessibilityIdentifier(payRowNames[row]);
    return rowView;
}

void JOVPayPWDVC::textFieldDidChange(const TextField& field)
{
    const auto row = static_cast<std::size_t>(field.tag());
    // A negative tag turns into a huge unsigned number in the cast, so this one test turns away
    // tags on both sides of the range.
    if (row >= tfTextMutArr.size())
        return;
    tfTextMutArr[row] = field.text();
    // Asks only that no row is empty, the picture code included; lengths and characters are
    // checked on submit. Clearing one field disables the button again.
    const bool complete = std::none_of(tfTextMutArr.begin(), tfTextMutArr.end(), [](const std::string& text) { return text.empty(); });
    AccountForm::setMainButtonEnabled(*submitBtn, complete);
    imgViewMutArr[row]->setSelected(!field.text().empty());
}

void JOVPayPWDVC::clickImgCodeBtn()
{
    if (m_picture)
        m_picture->fetch(imgCodeBtnTag);
}

void JOVPayPWDVC::clickCodePWDBtn()
{
    view()->endEditing();
    // A refusal here returns before any request is made, so the picture on screen and the
    // characters typed for it stay as they are.
    if (!isElevenLong(phoneTF->text())) {
        JOVBaseTipsView::showWithTitle("请输入11位手机号码");
        return;
    }
    if (imgCodeTF->text().empty()) {
        JOVBaseTipsView::showWithTitle("图片验证码不能为空");
        return;
    }
    requestForkUserSendSms();
}

void JOVPayPWDVC::requestForkUserSendSms()
{
    std::weak_ptr<JOVPayPWDVC> weak = std::static_pointer_cast<JOVPayPWDVC>(shared_from_this());
    // The first callback asks for a new picture and the second starts the countdown. Both hold the
    // screen weakly, so a request on its way does not keep a closed screen in memory.
    SmsCodeRequest::send(
        m_codeRequest, payPasswordReg, phoneTF->text(), imgCodeTF->text(),
        [weak] {
            // The picture answered is spent: a new one, the typed characters kept.
            if (auto self = weak.lock())
                self->clickImgCodeBtn();
        },
        [weak] {
            if (auto self = weak.lock())
                self->startCountdown();
        });
}

void JOVPayPWDVC::startCountdown()
{
    // A screen that left while the code was on its way counts nothing.
    if (m_countdown && LoginFlowStack::holds(*this))
        m_countdown->start();
}

long JOVPayPWDVC::secondsCountDown() const
{
    // Reads 0 before setMainView has made the countdown.
    return m_countdown ? m_countdown->secondsLeft() : 0;
}

void JOVPayPWDVC::clickSubmitBtn()
{
    view()->endEditing();
    // Both ends are allowed: 6 and 15 units pass, 5 and 16 are refused.
    const auto loginPasswordLength = Utf16Text::length(Text(loginPWDTF->text()));
    // Stays null when all checks pass. The checks run in the order of the rows and stop at the
    // first failure, so the user sees one message at a time. The phone is checked again because an
    // unlocked field can be edited after the code was sent.
    const char* refusal = nullptr;
    if (!isElevenLong(phoneTF->text()))
        refusal = "请输入11位手机号码";
    else if (codeTF->text().empty())
        refusal = "请输入验证码";
    else if (loginPasswordLength < 6 || loginPasswordLength > 15)
        refusal = "密码由6-15位字母或数字组合";
    else if (!JOVToolClass::isLetterOrNumberWithStr(payPWDTF->text()))
        refusal = "支付密码为6-15位字母或数字组合";
    if (refusal) {
        JOVBaseTipsView::showWithTitle(refusal);
        return;
    }
    requestForkUserUserUpdateData();
}

void JOVPayPWDVC::requestForkUserUserUpdateData()
{
    // "old_password" carries the login password and "pay_password" the new payment password. The
    // picture's characters are not sent, as they serve the SMS request alone.
    const RequestParameters parameters {
        { "phone", phoneTF->text() },
        { "code", codeTF->text() },
        { "pay_password", payPWDTF->text() },
        { "old_password", loginPWDTF->text() },
        { "code_type", "pay_password" },
    };
    // The answer keeps the screen until it comes; a screen left meanwhile is not closed again.
    auto self = std::static_pointer_cast<JOVPayPWDVC>(shared_from_this());
    m_updateRequest.post(updatePath, parameters, [self](const nlohmann::json& reply) {
        // A failed update shows the reply's message and leaves the screen open with its fields as
        // typed, ready for another try.
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            return;
        }
        JOVBaseTipsView::showWithTitle("支付密码设置成功");
        self->closeAfterUpdate();
    });
}

// The user may have left, or opened a page over this one, within the second: then the back
// button's pop would take another screen, so nothing is closed.
void JOVPayPWDVC::closeAfterUpdate()
{
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The timer is kept in a member, so a strong pointer in its callback would tie screen and
    // timer together until it fired; held weakly, a screen freed earlier makes the callback do
    // nothing.
    m_closeTimer = platform::core::Timer::scheduled(closeDelay, platform::core::Timer::Repeats::no, [weak] {
        auto screen = std::static_pointer_cast<JOVPayPWDVC>(weak.lock());
        if (!screen)
            return;
        screen->m_closeTimer.reset();
        auto* navigation = screen->navigationController();
        // Being on top is tested when the timer fires, not when it is set. The local `screen` is a
        // strong pointer, so the object lives on through the call to clickBackBtn.
        if (navigation && navigation->topViewController() == screen.get())
            screen->clickBackBtn();
    });
}

void JOVPayPWDVC::clickServiceBtn()
{
    view()->endEditing();
    ZHQQManager::shareInstance()->clickToService(*this);
}

/*
 * Takes the current password and the new one twice, posts the change, and then either renews the
 * stored login or has the session checked. Tags 0 to 2 tie together each row's field, icon, eye
 * button and saved text. Edits fill the saved texts, which decide whether the submit button is
 * enabled, while the tap reads the fields themselves. A reply that holds a login is stored and the
 * page closes after a delay; other replies go to the session check, which can end in the login
 * screen.
 */
#include "account/JOVChangePWDVC.h"

#include "account/AccountForm.h"
#include "account/JOVLoginVC.h"
#include "account/LoginFlowStack.h"
#include "account/LoginReply.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "platform/core/Timer.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;
using platform::graphics::Image;

namespace {

constexpr const char* changePlaceholders[] = { "原密码", "新密码(6-15位字母或数字组合)", "再次输入确认密码" };

const char* passwordIconName(bool filled)
{
    return filled ? "set_input_ico_password_s" : "set_input_ico_password_n";
}

// The account whose password changes: the login's, else the user record's.
std::string loggedInAccount()
{
    // A login record with an empty account does not count and falls through to the user record.
    // With neither at hand the result is an empty string.
    if (const auto login = JOVLoginInfoTools::getUserLoginInfo(); login && !login->account.isEmpty())
        return login->account.str();
    const auto user = JOVLoginInfoTools::getUserInformation();
    return user ? user->account.str() : std::string();
}

} // namespace

JOVChangePWDVC::JOVChangePWDVC()
    : m_session(loginEndedMessage)
{
}
// Defined here because the header only forward-declares the timer, and its unique_ptr needs the
// complete type to delete it.
JOVChangePWDVC::~JOVChangePWDVC() = default;

void JOVChangePWDVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("修改密码");
    // Emptied before the rows are built, so that the saved texts match the empty fields and the
    // button's test starts from nothing.
    tfTextMutArr = {};
    setMainView();
}

void JOVChangePWDVC::setMainView()
{
    oldPWDTF = addRow(0, changePlaceholders[0]);
    firstPWDTF = addRow(1, changePlaceholders[1]);
    secondPWDTF = addRow(2, changePlaceholders[2]);

    submitBtn = AccountForm::makeMainButton("确定");
    submitBtn->addAction([this] { clickSubmitBtn(); });
    bContentView->addSubview(submitBtn);
    // Repeats the placement in addRow: 64 + 2 * 154 + 114 = 486, so the button starts at 586. A
    // new row height or gap there has to be carried over here.
    const int lastRowBottom = 64 + 2 * (114 + 40) + 114;
    submitBtn->anchors()
        .left(parent().left(), w(78))
        .right(parent().right(), -w(78))
        .top(parent().top(), h(lastRowBottom + 100))
        .height(h(114));
}

// Builds one row and files its icon and eye button under the tag; the caller keeps the returned
// field. The rows start at 64, 218 and 372 for tags 0, 1 and 2.
std::shared_ptr<TextField> JOVChangePWDVC::addRow(int tag, const char* placeholder)
{
    auto row = View::make();
    bContentView->addSubview(row);
    row->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top(), h(64 + tag * (114 + 40))).height(h(114));

    auto icon = View::make<ImageView>();
    icon->setImage(Image::named(passwordIconName(false)));
    row->addSubview(icon);
    icon->anchors().left(parent().left(), w(26)).centerY(parent().centerY()).width(w(56)).height(h(56));
    imgViewMutArr[static_cast<std::size_t>(tag)] = icon;

    auto eye = View::make<Button>();
    eye->setTag(tag);
    buttonNormalImg(*eye, "set_input_btn_see_s", "set_input_btn_see_n");
    // Insets of 32 on each side of the 120 button leave a picture of 56, the size of the icon at
    // the row's start, with a larger area to tap.
    eye->setImageEdgeInsets({ h(32), w(32), h(32), w(32) });
    // Selected means that the text is hidden. This start value has to agree with the secure entry
    // set on the field below.
    eye->setSelected(true);
    // The button keeps its action, so the action holds it weakly to avoid a cycle; the field's
    // callback below does the same.
    std::weak_ptr<Button> weakEye = eye;
    eye->addAction([this, weakEye] {
        if (auto tapped = weakEye.lock())
            clickEyeBtn(*tapped);
    });
    row->addSubview(eye);
    eye->anchors().right(parent().right(), -w(20)).centerY(parent().centerY()).width(w(120)).height(h(120));
    eyeBtnArr[static_cast<std::size_t>(tag)] = eye;

    auto field = View::make<TextField>();
    field->setTag(tag);
    textFieldTextColor(*field, hex("#222222"), fontPt(48), placeholder, hex("#D0D0D0"), fontPt(42));
    field->setClearButtonMode(TextFieldViewMode::whileEditing);
    field->setSecureTextEntry(true);
    std::weak_ptr<TextField> weakField = field;
    field->setOnEditingChanged([this, weakField] {
        if (auto edited = weakField.lock())
            textFieldDidChange(*edited);
    });
    row->addSubview(field);
    field->anchors().left(of(icon).right(), w(26)).right(of(eye).left(), -w(20)).centerY(parent().centerY()).height(h(114));

    auto line = View::make();
    line->setBackgroundColor(hex("#F1F1F1"));
    row->addSubview(line);
    line->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(3));
    return field;
}

void JOVChangePWDVC::textFieldDidChange(const TextField& field)
{
    const auto tag = static_cast<std::size_t>(field.tag());
    // A negative tag turns into a huge number in the cast, so this one test covers both ends of
    // the range.
    if (tag >= tfTextMutArr.size())
        return;
    tfTextMutArr[tag] = field.text();
    // Filled fields are enough to enable the button. Wrong form or a mismatch is reported on the
    // tap, where a message can explain it.
    const bool complete = !tfTextMutArr[0].empty() && !tfTextMutArr[1].empty() && !tfTextMutArr[2].empty();
    AccountForm::setMainButtonEnabled(*submitBtn, complete);
    imgViewMutArr[tag]->setImage(Image::named(passwordIconName(!tfTextMutArr[tag].empty())));
}

void JOVChangePWDVC::clickEyeBtn(Button& button)
{
    // The flag is flipped first and then copied to the field: the first tap clears it, which makes
    // the text readable.
    button.setSelected(!button.isSelected());
    TextField* fields[] = { oldPWDTF.get(), firstPWDTF.get(), secondPWDTF.get() };
    const auto tag = static_cast<std::size_t>(button.tag());
    if (tag < std::size(fields))
        fields[tag]->setSecureTextEntry(button.isSelected());
}

void JOVChangePWDVC::clickSubmitBtn()
{
    // The tests below stop at the first failure, so the user sees one message at a time. Whether
    // the old password is right is left to the server.
    view()->endEditing();
    if (oldPWDTF->text().empty()) {
        JOVBaseTipsView::showWithTitle("原密码错误");
        return;
    }
    if (!JOVToolClass::isLetterOrNumberWithStr(firstPWDTF->text())) {
        JOVBaseTipsView::showWithTitle("密码由6-15位字母或数字组合");
        return;
    }
    // The repetition needs no test of form: it must equal a password that has just passed one.
    if (secondPWDTF->text() != firstPWDTF->text()) {
        JOVBaseTipsView::showWithTitle("两次输入的密码不一致");
        return;
    }
    requestForkUserUserUpdateData();
}

void JOVChangePWDVC::requestForkUserUserUpdateData()
{
    // The repeated password is not sent; its work ended with the comparison before this call.
    const RequestParameters parameters {
        { "password", firstPWDTF->text() },
        { "old_password", oldPWDTF->text() },
        { "code_type", "pwd" },
    };
    auto self = std::static_pointer_cast<JOVChangePWDVC>(shared_from_this());
    m_updateRequest.post(updatePath, parameters, [self](const nlohmann::json& reply) {
        // The test is for a login in the reply, not for the success mark alone: a success without
        // one takes the path below, with its own message.
        if (LoginReply::login(reply)) {
            JOVBaseTipsView::showWithTitle("密码修改成功");
            self->setRequestDataWithData(reply);
            return;
        }
        // Without the new token the old login stays: storing an empty one would log the user out.
        const std::string failure = RequestHttpEngine::resultIsSuccess(reply) ? unconfirmedMessage : ResponseEnvelope::msg(reply);
        self->m_session.afterChange(reply, self->m_updateRequest, { .account = loggedInAccount(), .failureMessage = failure },
            [self] { self->logInAgain(); });
    });
}

void JOVChangePWDVC::logInAgain()
{
    // A page left meanwhile opens nothing: the toast has told the user.
    auto* navigation = navigationController();
    if (!navigation || !LoginFlowStack::holds(*this) || navigation->topViewController() != this)
        return;
    auto login = std::make_shared<JOVLoginVC>();
    login->setIsLoginOut(true);
    navigation->pushViewController(login, true);
}

void JOVChangePWDVC::setRequestDataWithData(const nlohmann::json& reply)
{
    // The token is the one value taken from the reply; the other five are carried over from the
    // stored login, which must therefore still be there.
    const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
    const auto stored = JOVLoginInfoTools::getUserLoginInfo();
    // Only these six: the old record's password and register mark belong to the old session.
    JOVLoginInfoTools::saveUserLoginInfo({
        { "account", stored->account.str() },
        { "balance", stored->balance.str() },
        { "head_img", stored->head_img.str() },
        { "nickname", stored->nickname.str() },
        { "user_id", stored->user_id.str() },
        { "token", JsonRecord::read<BaseLoginInfo>(data).token.str() },
    });
    // Comes after the save, so that the stored login already holds the new token when the user
    // record is asked for.
    RequestHttpEngine::requestForkUserUserInfo();
    closeAfterChange();
}

// The page may have been left within the second: then there is nothing to close.
void JOVChangePWDVC::closeAfterChange()
{
    // The page owns the timer and the timer owns the callback, so a strong pointer here would
    // close a cycle.
    std::weak_ptr<ViewController> weak = weak_from_this();
    m_closeTimer = platform::core::Timer::scheduled(closeDelay, platform::core::Timer::Repeats::no, [weak] {
        // This strong pointer keeps the page alive to the end of the callback, even if going back
        // removes it from the stack.
        auto page = std::static_pointer_cast<JOVChangePWDVC>(weak.lock());
        if (!page)
            return;
        page->m_closeTimer.reset();
        auto* navigation = page->navigationController();
        if (navigation && LoginFlowStack::holds(*page) && navigation->topViewController() == page.get())
            page->clickBackBtn();
    });
}

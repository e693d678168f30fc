/*
 * Builds the account-and-password login screen and carries it from typing to a stored login.
 * setMainView adds two rows whose icons sit in btnViewMutArr; textFieldDidChange and showAccount
 * both light those icons and decide whether the login button is enabled. A login tap goes through
 * afterCaptcha to requestForkUserLogin, whose reply is either toasted as a failure or saved and
 * followed by closeAfterLogin. Other taps push the password recovery or SMS-code screen, or hand
 * over to the base class for registration and the one-tap login.
 */
#include "account/JOVLoginVC.h"

#include "account/JOVForgetPWDVC.h"
#include "account/JOVMsgLoginVC.h"
#include "account/LoginReply.h"
#include "account/PasswordLogin.h"
#include "account/YiDunLoginManager.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;

namespace {

constexpr JOVLoginBaseVC::RowLook passwordRows[] = {
    { "loading_input_btn_account_n", "loading_input_btn_account_s", "请输入手机号/账号/邮箱", 80, 0 },
    { "set_input_ico_password_n", "set_input_ico_password_s", "请输入密码", 400, 0 },
};

} // namespace

void JOVLoginVC::setMainView()
{
    setTitle(screenTitle);
    addGreeting();
    accountTF = addRow(0, passwordRows[0], greetingLab, 105).field;
    // Row 1 is laid out under btnViewMutArr[0], the icon of row 0, so the two addRow calls cannot
    // change places.
    const auto passwordRow = addRow(1, passwordRows[1], btnViewMutArr[0], 142);
    pwdTF = passwordRow.field;
    addPasswordButtons(btnViewMutArr[1]);
    addLoginButtons(passwordRow.separator, JOVMsgLoginVC::screenTitle);
    loginBtn->addAction([this] { clickLoginBtn(); });

    // Comes last, since showAccount touches both fields, an icon and the login button, which must
    // exist by then.
    const Text lastAccount = JOVLoginInfoTools::getUserAccountName();
    if (!lastAccount.isEmpty())
        showAccount(lastAccount.str());
}

void JOVLoginVC::showAccount(const std::string& account)
{
    accountTF->setText(account);
    btnViewMutArr[0]->setSelected(!account.empty());
    // Both texts count: a restored account with an empty password lights its icon but leaves the
    // button disabled until a password is typed.
    setLoginButtonEnabled(!accountTF->text().empty() && !pwdTF->text().empty());
}

void JOVLoginVC::addPasswordButtons(const std::shared_ptr<View>& rowIcon)
{
    pwdTF->setSecureTextEntry(true);
    auto& content = *bContentView;

    auto forget = View::make<Button>();
    buttonTitle(*forget, "找回密码", fontPt(40), hex("#333333"));
    forget->addAction([this] { clickForgetPWDBtn(); });
    content.addSubview(forget);
    forget->anchors().right(parent().right(), -w(78)).centerY(of(rowIcon).centerY()).width(w(180)).height(h(100));

    // Selected hides the password, as the field starts.
    eyeBtn = View::make<Button>();
    buttonNormalImg(*eyeBtn, "set_input_btn_see_s", "set_input_btn_see_n");
    eyeBtn->setImageEdgeInsets({ h(32), w(32), h(32), w(32) });
    eyeBtn->setSelected(true);
    eyeBtn->addAction([this] { clickEyeBtn(*eyeBtn); });
    content.addSubview(eyeBtn);
    eyeBtn->anchors().right(of(forget).left(), -w(20)).centerY(of(rowIcon).centerY()).width(w(120)).height(h(120));
}

void JOVLoginVC::viewWillAppear(bool animated)
{
    JOVLoginBaseVC::viewWillAppear(animated);
    requestForkUserThirdparty();
}

// The screen closes only by its close button or a login; on the screens above it the swipe works.
void JOVLoginVC::viewDidAppear(bool animated)
{
    JOVLoginBaseVC::viewDidAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setInteractivePopEnabled(false);
}

void JOVLoginVC::viewWillDisappear(bool animated)
{
    JOVLoginBaseVC::viewWillDisappear(animated);
    if (auto* navigation = navigationController())
        navigation->setInteractivePopEnabled(true);
}

void JOVLoginVC::textFieldDidChange(const TextField& field)
{
    // The tag serves as the index of the row's icon. A negative tag becomes a huge unsigned number
    // in the cast, so the bounds check skips it too.
    const auto index = static_cast<std::size_t>(field.tag());
    if (index < btnViewMutArr.size())
        btnViewMutArr[index]->setSelected(!field.text().empty());
    setLoginButtonEnabled(!accountTF->text().empty() && !pwdTF->text().empty());
}

void JOVLoginVC::clickEyeBtn(Button& button)
{
    button.setSelected(!button.isSelected());
    // Follows the button's new state, so the flip has to come first: the first tap turns selected
    // from true to false and shows the password.
    pwdTF->setSecureTextEntry(button.isSelected());
}

void JOVLoginVC::clickForgetPWDBtn()
{
    view()->endEditing();
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<JOVForgetPWDVC>(), true);
}

void JOVLoginVC::clickLoginBtn()
{
    view()->endEditing();
    afterCaptcha(&JOVLoginVC::requestForkUserLogin);
}

void JOVLoginVC::requestForkUserLogin()
{
    // The captcha's values as they are now: those of the captcha just solved, if one ran.
    const auto parameters = withCaptchaValues({ { "account", accountTF->text() }, { "password", pwdTF->text() } });
    // The reply handler holds this pointer, so the screen is still there for a reply that comes
    // after it was closed.
    auto self = std::static_pointer_cast<JOVLoginVC>(shared_from_this());
    m_loginRequest.post(PasswordLogin::path, parameters, [self](const nlohmann::json& reply) {
        const auto* login = LoginReply::login(reply);
        // Without a login in the reply the user stays here with both fields as typed and can try
        // again.
        if (!login) {
            JOVBaseTipsView::showWithTitle(LoginReply::failureText(reply));
            return;
        }
        // Saved before the close, so the screen that shows next finds the login already stored.
        JOVLoginInfoTools::saveUserLoginInfo(*login);
        self->closeAfterLogin();
    });
}

void JOVLoginVC::clickTypeBtn(const Button& button)
{
    view()->endEditing();
    if (button.tag() != 0) {
        requestForkUserChecIsBan();
        return;
    }
    auto smsLogin = std::make_shared<JOVMsgLoginVC>();
    smsLogin->setIsLoginOut(isLoginOut());
    smsLogin->setIsTransaction(isTransaction());
    if (auto* navigation = navigationController())
        navigation->pushViewController(smsLogin, true);
}

void JOVLoginVC::clickYidunBtn()
{
    YiDunLoginManager::shareInstance()->initYiDunLogin();
    JOVLoginBaseVC::clickYidunBtn();
}

void JOVLoginVC::clickBackBtn()
{
    // Runs on both paths, whether goHomeIfNeeded takes the user home or its false leaves the close
    // to the base class. closeAfterOneTapLogin comes through here as well.
    YiDunLoginManager::shareInstance()->cancelNSTimer();
    if (!goHomeIfNeeded())
        JOVLoginBaseVC::clickBackBtn();
}

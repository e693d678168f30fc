#pragma once

#include "account/ReplacedSession.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVBaseView.h"

#include <memory>
#include <string>

namespace platform::ui {
class Button;
class TextField;
class ViewController;
} // namespace platform::ui

// Shown over a login screen after a guest login made a new guest account: the account name and
// password the server gave it, in two fields the user may change. "注册" with both unchanged simply
// leaves the login screen; a change renames the account and sets its password at the server
// ("user/edit_account_pwd"), and only then does the device remember the account as its guest account.
// The user is logged in behind it already. It covers the whole screen; nothing else closes it. One
// change is out at a time: a second tap on "注册" before the answer sends nothing.
//
// The server ends the session it renames under. When the answer is lost, or comes without the new
// token, the dialog asks under that session what became of it (see ReplacedSession) and sends nothing
// until it knows: ended, the login goes, the user is told the account may have changed, and the
// dialog leaves the login screen to log in with it; alive with the account renamed, the rename counts
// as done and the login screen closes. A rename answered with an expired login leaves the login
// screen in the same way.
class JOVYkLoginDialogView : public JOVBaseView {
public:
    static constexpr char editPath[] = "user/edit_account_pwd";
    // Said when the session has ended under a rename whose new token never came.
    static constexpr char loginEndedMessage[] = "账号和密码可能已修改，请用新账号重新登录";

    // init: sized to the screen, with its card.
    JOVYkLoginDialogView();
    std::string className() const override { return "JOVYkLoginDialogView"; }

    std::shared_ptr<platform::ui::TextField> accountField;
    std::shared_ptr<platform::ui::TextField> pwdField;
    std::shared_ptr<platform::ui::Button> registerBtn;
    std::string ykAccount;
    std::string ykPassword;

    // Keeps the assigned account and password and shows them in the fields.
    void setYKLoginInfo(const std::string& account, const std::string& pwd);
    // "注册".
    void saveYkLoginInfo();
    void updateYKLogiinInfo();
    // The screen the dialog lies on.
    platform::ui::ViewController* viewController() const;

private:
    void setMainView();
    // A framed row with its caption and field, `topPx` below the card's top; answers the field.
    std::shared_ptr<platform::ui::TextField> addRow(platform::ui::View& card, const std::string& caption, int topPx);
    void popHostScreen();

    OneRequestAtATime m_editRequest;
    ReplacedSession m_session;
};

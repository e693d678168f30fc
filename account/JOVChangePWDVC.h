#pragma once

#include "account/ReplacedSession.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>

namespace platform::core {
class Timer;
}

namespace platform::ui {
class TextField;
}

// The login-password change, "修改密码": the current password and the new one twice, each row with
// its own show-password button. The server answers a change with a new session token, which goes
// into a fresh login record; the page closes a second later. A success without a token changes no
// login: the current one stays and the page says the change could not be confirmed. Such a success,
// or an answer that was lost, leaves open whether the server ended the session for a new one, so the
// page asks under the current one (see ReplacedSession): when it has ended, the login goes, the page
// says that the password may have changed, and the login opens as after a log-out, as it does when
// the change itself is answered with an expired login. One change or its question is out at a time.
// Opened by the account settings for a logged-in user.
class JOVChangePWDVC : public JOVBaseViewController {
public:
    static constexpr char updatePath[] = "user/user_update_data";
    static constexpr double closeDelay = 1.0;
    static constexpr char unconfirmedMessage[] = "密码修改未能确认，请稍后再试";
    // Said when the session has ended under a change whose new token never came.
    static constexpr char loginEndedMessage[] = "密码可能已修改，请用新密码重新登录";

    JOVChangePWDVC();
    ~JOVChangePWDVC() override;
    std::string className() const override { return "JOVChangePWDVC"; }

    // Rows and tags 0, 1 and 2.
    std::shared_ptr<platform::ui::TextField> oldPWDTF;
    std::shared_ptr<platform::ui::TextField> firstPWDTF;
    std::shared_ptr<platform::ui::TextField> secondPWDTF;
    std::shared_ptr<platform::ui::Button> submitBtn;
    // Each field's text by tag, as last edited.
    std::array<std::string, 3> tfTextMutArr;
    std::array<std::shared_ptr<platform::ui::ImageView>, 3> imgViewMutArr;
    std::array<std::shared_ptr<platform::ui::Button>, 3> eyeBtnArr;

    void viewDidLoad() override;

    void textFieldDidChange(const platform::ui::TextField& field);
    void clickEyeBtn(platform::ui::Button& button);
    void clickSubmitBtn();
    void requestForkUserUserUpdateData();
    // Stores the login with the reply's new token.
    void setRequestDataWithData(const nlohmann::json& reply);

private:
    void setMainView();
    std::shared_ptr<platform::ui::TextField> addRow(int tag, const char* placeholder);
    void closeAfterChange();
    // The login screen over the page, as after a log-out, when the page is still on top.
    void logInAgain();

    std::unique_ptr<platform::core::Timer> m_closeTimer;
    OneRequestAtATime m_updateRequest;
    ReplacedSession m_session;
};

#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <array>
#include <memory>
#include <string>

class CaptchaPicture;
class CodeCountdown;

namespace platform::core {
class Timer;
}

namespace platform::ui {
class Button;
class TextField;
}

// The payment password, "支付密码": the bound phone proven by an SMS code (asked for behind the picture
// captcha), the login password and the new payment password, sent in one profile update. Opened by
// the account settings only for a user with a bound phone, which fills the first row and cannot be
// edited. A link under the form leads to customer service for users without a login password.
//
// The countdown ends when the screen leaves its stack; the close a second after an accepted update
// pops only this screen, and only while it is on top. Main thread only.
class JOVPayPWDVC : public JOVBaseViewController {
public:
    static constexpr char updatePath[] = "user/user_update_data";
    static constexpr char payPasswordReg[] = "6";
    static constexpr int imgCodeBtnTag = 220220220;
    static constexpr int rowCount = 5;
    static constexpr double closeDelay = 1.0;
    // What the screen says when the answer to a setting was lost.
    static constexpr char maybeSet[] = "网络异常，支付密码可能已设置，如需再次设置请重新获取验证码";

    JOVPayPWDVC();
    ~JOVPayPWDVC() override;
    std::string className() const override { return "JOVPayPWDVC"; }

    // Rows 0 to 4, each field tagged with its row.
    std::shared_ptr<platform::ui::TextField> phoneTF;
    std::shared_ptr<platform::ui::TextField> imgCodeTF;
    std::shared_ptr<platform::ui::TextField> codeTF;
    std::shared_ptr<platform::ui::TextField> loginPWDTF;
    std::shared_ptr<platform::ui::TextField> payPWDTF;
    std::shared_ptr<platform::ui::Button> imgCodeBtn;
    std::shared_ptr<platform::ui::Button> codeBtn;
    std::shared_ptr<platform::ui::Button> submitBtn;
    std::shared_ptr<platform::ui::Button> serviceBtn;
    // Each row's text as last edited (the phone row's also as filled at build), and its icon.
    std::array<std::string, rowCount> tfTextMutArr;
    std::array<std::shared_ptr<platform::ui::Button>, rowCount> imgViewMutArr;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void textFieldDidChange(const platform::ui::TextField& field);
    void clickImgCodeBtn();
    void clickCodePWDBtn();
    void requestForkUserSendSms();
    void startCountdown();
    void clickSubmitBtn();
    void requestForkUserUserUpdateData();
    void clickServiceBtn();

    // What the code button counts down from; 0 when it is ready.
    long secondsCountDown() const;

private:
    void setMainView();
    std::shared_ptr<platform::ui::View> addRow(int row);
    void closeAfterUpdate();

    std::unique_ptr<CaptchaPicture> m_picture;
    std::unique_ptr<CodeCountdown> m_countdown;
    std::unique_ptr<platform::core::Timer> m_closeTimer;
    // One each: the SMS code sent, and the payment password set.
    OneRequestAtATime m_codeRequest;
    OneRequestAtATime m_updateRequest;
};

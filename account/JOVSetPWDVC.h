#pragma once

#include "foundation/net/ActionAwaitingRecord.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/RequestTypes.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <memory>

class RegistrationSender;
namespace platform::core {
class Timer;
}
namespace platform::ui {
class TextField;
}

// The password step at the end of a registration begun with a phone number and its code (and of the
// password recovery). The user chooses a password of 6 to 15 characters; with the server's switch
// "real_register" at "0" the screen registers at once, through the captcha step, and closes every
// login and registration screen with it; otherwise the real-name step follows with the fields and
// the password. In recovery it sends the new password with the proven phone or e-mail and its code,
// and returns to the password login screen that opened the recovery.
class JOVSetPWDVC : public JOVBaseViewController {
public:
    static constexpr int passwordMaxLength = 15;
    static constexpr int passwordMinLength = 6;

    JOVSetPWDVC();
    ~JOVSetPWDVC() override;

    std::string className() const override { return "JOVSetPWDVC"; }

    // Registration (true) or recovery.
    bool isRegister() const { return m_isRegister; }
    void setIsRegister(bool isRegister) { m_isRegister = isRegister; }
    // The fields gathered on the screens before, sent with its own request.
    const RequestParameters& dataDic() const { return m_dataDic; }
    void setDataDic(RequestParameters dataDic) { m_dataDic = std::move(dataDic); }

    std::shared_ptr<platform::ui::TextField> pwdTF;
    std::shared_ptr<platform::ui::Button> confirmBtn;
    // Selected while the password is hidden, as it starts.
    std::shared_ptr<platform::ui::Button> eyeBtn;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void textFieldDidChange(const platform::ui::TextField& field);
    void clickConfirmBtn();
    void clickEyeBtn(platform::ui::Button& button);
    void requestForkUserRegister();
    void requestForkUserForgetPassword();
    // A registration: past every login and registration screen to the one that opened them. A
    // reset: back to the password login screen. Nothing when there is no such screen.
    void closeLoginVC();

private:
    bool m_isRegister { false };
    RequestParameters m_dataDic;
    std::shared_ptr<platform::ui::Button> m_icon;
    std::unique_ptr<RegistrationSender> m_registration;
    std::unique_ptr<platform::core::Timer> m_resetCloseTimer;
    OneRequestAtATime m_resetRequest;
    // A registration's tap, while the switches it needs are on their way.
    ActionAwaitingRecord m_switchesWait;
};

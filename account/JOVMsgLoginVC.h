#pragma once

#include "account/JOVLoginBaseVC.h"
#include "foundation/net/OneRequestAtATime.h"

#include <memory>

class CaptchaPicture;
class CodeCountdown;

// The SMS-code login, opened from the password screen's "短信验证码登录" with that screen's two flags.
// A code goes to the phone once the characters of a picture captcha are typed; the login itself comes
// after the captcha step. A number without an account goes on to choose a password, which registers
// it. A login made here closes both login screens, back to the screen that opened the password
// screen; the close button and the other ways in close this screen alone, back to the password
// screen (or home, as the password screen would). It asks for the other ways once.
class JOVMsgLoginVC : public JOVLoginBaseVC {
public:
    static constexpr int imgCodeBtnTag = 220220220;
    static constexpr int phoneLength = 11;
    // The screen's name, which the password login's link to it shows.
    static constexpr char screenTitle[] = "短信验证码登录";

    JOVMsgLoginVC();
    ~JOVMsgLoginVC() override;

    std::string className() const override { return "JOVMsgLoginVC"; }

    std::shared_ptr<platform::ui::TextField> imgCodeTF;
    std::shared_ptr<platform::ui::TextField> codeTF;
    std::shared_ptr<platform::ui::Button> imgCodeBtn;
    std::shared_ptr<platform::ui::Button> codeBtn;
    // A code request from this screen succeeded.
    bool canNext { false };

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // A new captcha picture.
    void clickImgCodeBtn();
    void clickCodePWDBtn();
    void requestForkUserSendSms();
    void startCountdown();
    // Seconds until a new code may be asked for; 0 when it may.
    long secondsCountDown() const;
    void clickLoginBtn();
    // The checks after the captcha step, then the login.
    void requestForkPhoneLogin();
    void requestForkUserPhoneLogin();
    void setRequestDataWithkUserPhoneLoginData(const nlohmann::json& data);
    void textFieldDidChange(const platform::ui::TextField& field) override;
    // By the button's tag: 0 "账户密码登录", any other "注册".
    void clickTypeBtn(const platform::ui::Button& button) override;
    // Home after a log-out or for a web page left without a login; else back to the password screen.
    void clickBackBtn() override;
    // Home as clickBackBtn; else past both login screens to the screen that opened them.
    void closeLoginVC();

private:
    void setMainView() override;
    void closeAfterOneTapLogin() override { closeLoginVC(); }
    void addCodeButtons();
    // Whether the phone number and the picture code pass the checks; the first that fails toasts.
    bool phoneAndPictureCodeAreGiven();

    std::unique_ptr<CaptchaPicture> m_captchaPicture;
    std::unique_ptr<CodeCountdown> m_countdown;
    OneRequestAtATime m_codeRequest;
};

#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

class CaptchaPicture;
class CodeCountdown;

namespace platform::ui {
class TextField;
}

// The second page of password recovery: the user proves to hold the phone or e-mail address bound to
// the account found on the first page, by a picture captcha and a code sent there, and goes on to
// choose the new password. A link leads to customer service for whoever no longer has the phone.
class JOVForgetPWDVC1 : public JOVBaseViewController {
public:
    static constexpr int imgCodeBtnTag = 220220220;
    static constexpr char sendCodePath[] = "user/sendCode";
    // The recovery's value of the code request's "reg".
    static constexpr char recoveryReg[] = "2";

    JOVForgetPWDVC1();
    ~JOVForgetPWDVC1() override;

    std::string className() const override { return "JOVForgetPWDVC1"; }

    // Set by the account page before the push.
    const std::string& user_id() const { return m_userId; }
    void setUser_id(std::string userId) { m_userId = std::move(userId); }
    const std::string& account() const { return m_account; }
    void setAccount(std::string account) { m_account = std::move(account); }

    // Fields 0, 1, 2: the phone or e-mail address, the picture's characters, the code.
    std::shared_ptr<platform::ui::TextField> phoneTF;
    std::shared_ptr<platform::ui::TextField> imgCodeTF;
    std::shared_ptr<platform::ui::TextField> codeTF;
    std::shared_ptr<platform::ui::Button> imgCodeBtn;
    std::shared_ptr<platform::ui::Button> codeBtn;
    std::shared_ptr<platform::ui::Button> serviceBtn;
    std::shared_ptr<platform::ui::Button> nextBtn;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void textFieldDidChange(const platform::ui::TextField& field);
    void clickImgCodeBtn();
    void clickCodeBtn();
    void requestForkUserSendCode();
    void startCountdown();
    void clickNextBtn();
    void requestForkUserCheckPhoneCode();
    void clickToSetPWDView();
    void clickServiceBtn();

    // Seconds left before a new code may be asked for; 0 when it may.
    long secondsCountDown() const;

private:
    std::string m_userId;
    std::string m_account;
    // Set by the first code sent from this page, for its whole life.
    bool m_codeSent { false };
    std::vector<std::string> m_texts;
    std::vector<std::shared_ptr<platform::ui::Button>> m_icons;
    std::unique_ptr<CaptchaPicture> m_captchaPicture;
    std::unique_ptr<CodeCountdown> m_countdown;
    // One each: the code sent, and its check.
    OneRequestAtATime m_codeRequest;
    OneRequestAtATime m_checkRequest;
};

#pragma once

#include "foundation/net/ActionAwaitingRecord.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <memory>
#include <vector>

class CaptchaPicture;
class CodeCountdown;
class RegistrationSender;
namespace platform::ui {
class TextField;
}

// Registration, opened after the server's "user/is_ban" check allowed it, in two forms of which one
// shows at a time, each with the characters of a picture captcha. The phone form proves a number by
// an SMS code and goes on to choose a password. The account form takes a name and a password and
// either registers at once, through the captcha step, when the server's switch "real_register" is
// "0", or goes on to the real-name step. Under each form's main button a line names the two
// agreements and opens them, and a link switches forms, keeping what was typed. A registration made
// here closes the login screens with it, back to the screen that opened them.
//
// The code countdown and the close after a registration stop when the screen leaves its stack.
class JOVRegisterVC : public JOVBaseViewController {
public:
    static constexpr int imgPhoneCodeBtnTag = 220220220;
    static constexpr int imgAccCodeBtnTag = 220220222;
    static constexpr int phoneLength = 11;

    JOVRegisterVC();
    ~JOVRegisterVC() override;

    std::string className() const override { return "JOVRegisterVC"; }

    std::shared_ptr<platform::ui::View> phoneView;
    std::shared_ptr<platform::ui::View> accountView;
    // YES while the phone form shows.
    bool isPhoneRegistr { true };
    // A code request from this screen succeeded; nothing sets it back.
    bool canNext { false };

    std::shared_ptr<platform::ui::TextField> phoneTF;
    std::shared_ptr<platform::ui::TextField> imgPhoneCodeTF;
    std::shared_ptr<platform::ui::TextField> codeTF;
    std::shared_ptr<platform::ui::TextField> accountTF;
    std::shared_ptr<platform::ui::TextField> pwdTF;
    std::shared_ptr<platform::ui::TextField> confirmPWDTF;
    std::shared_ptr<platform::ui::TextField> imgAccCodeTF;
    std::shared_ptr<platform::ui::Button> codeBtn;
    std::shared_ptr<platform::ui::Button> registerBtn;
    std::shared_ptr<platform::ui::Button> nextBtn;
    // The row icons: the phone form's three, then the account form's four.
    std::vector<std::shared_ptr<platform::ui::Button>> btnViewMutArr;
    // Each form's agreement line and its two tap areas (tags 0 and 1); none without both titles, and
    // none until the agreements have come.
    std::shared_ptr<platform::ui::Label> phoneAgreeLab;
    std::shared_ptr<platform::ui::Label> accountAgreeLab;
    std::vector<std::shared_ptr<platform::ui::Button>> agreeBtns;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void setBaseMainView();
    void setPhoneMainView();
    void setAccountMainView();

    // A new picture for the form that shows now.
    void clickImgCodeBtn();
    void clickCodeBtn();
    void clickRegisterBtn();
    void clickNextBtn();
    // Tag 0 the privacy policy, any other the user agreement.
    void clickAgreeBtn(const platform::ui::Button& sender);
    void clickChangeBtn();
    void textFieldDidChange(const platform::ui::TextField& field);

    void requestForkUserSendSms();
    void requestForkUserCheckPhoneCode();
    void clickToSetPWDView();
    // Past every login and registration screen to the one that opened them.
    void closeLoginVC();

    void startCountdown();
    // Seconds until a new code may be asked for; 0 when it may.
    long secondsCountDown() const;
    // A registration succeeded here and the close is due.
    bool isClosing() const;

private:
    std::shared_ptr<platform::ui::Button> addPictureButton(platform::ui::View& form, int tag, const std::shared_ptr<platform::ui::View>& rowIcon);
    // The agreement line (kept in `agreementLine`, once the agreements name both) and the switch link
    // under a form's main button.
    void addFooter(platform::ui::View& form, const std::shared_ptr<platform::ui::Button>& mainButton, const char* switchTitle,
        std::shared_ptr<platform::ui::Label> JOVRegisterVC::*agreementLine);

    std::unique_ptr<CaptchaPicture> m_captchaPicture;
    std::unique_ptr<CodeCountdown> m_countdown;
    std::unique_ptr<RegistrationSender> m_registration;
    // One each: the SMS code sent, and its check.
    OneRequestAtATime m_codeRequest;
    OneRequestAtATime m_checkRequest;
    // The account form's tap, while the switches it needs are on their way.
    ActionAwaitingRecord m_switchesWait;
};

#pragma once

#include "account/BindingStep.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/RequestTypes.h"
#include "foundation/store/BaseUserInfomation.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <functional>
#include <memory>
#include <string>

class CaptchaPicture;
class CodeCountdown;
class VerifyCodeView;

namespace platform::ui {
class ImageView;
class TextField;
} // namespace platform::ui

// The second step of binding or unbinding the account's security phone or e-mail address: the user
// answers a picture captcha, has a code sent to the number, types it into six boxes and confirms. A
// binding ends on the success page, an unbinding on the form for the next number; both leave this
// screen beneath them. When the answer to the confirmation is lost, the user record says whether the
// change was made, and a change made goes on the same way; until the record is in, the confirmation
// sends nothing more. The binding screen prepares the code request's fields and the next form, and
// pushes this screen.
class JOVSendCodeVC : public JOVBaseViewController, public BindingStep {
public:
    static constexpr int imgCodeBtnTag = 220220220;
    static constexpr long codeLength = 6;

    std::string className() const override { return "JOVSendCodeVC"; }

    // Set by the opener before the push.
    bool isPhone { true };
    // The number is the one bound now, and this screen unbinds it.
    bool isBinded { false };
    std::string numberStr;
    // The code request's fields, prepared by the opener.
    RequestParameters dataDic;
    // The code with which the bound phone was proven before an e-mail address is bound; else empty.
    std::string verifyPhoneStr;
    // The form for the next number, which an unbinding opens; without one the user stays here.
    std::function<std::shared_ptr<platform::ui::ViewController>()> makeNextForm;

    std::shared_ptr<platform::ui::TextField> imgCodeTF;
    std::shared_ptr<platform::ui::ImageView> leftImgView;
    std::shared_ptr<platform::ui::Button> imgCodeBtn;
    std::shared_ptr<platform::ui::Label> targetLab;
    std::shared_ptr<platform::ui::Button> codeBtn;
    std::shared_ptr<VerifyCodeView> codeView;
    std::shared_ptr<platform::ui::Button> nextBtn;
    // What the code boxes reported last.
    std::string codeStr;

    JOVSendCodeVC();
    ~JOVSendCodeVC() override;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void clickImgCodeBtn();
    void clickCodeBtn();
    void clickNextBtn();
    void requestForkUserSendCode();
    void requestForBindOrUnBind();
    void bindOrUNBindedSuc();
    void textFieldDidChange(const std::string& code);
    void startCountdown();
    // Seconds left before a new code may be asked for; 0 when it may.
    long secondsCountDown() const;

    // The screen shows the number bound or to bind, not the profile: both notices change nothing.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }
    void statuskCenterModelInfoChange(const platform::core::Notification&) override { }

    // The number partly hidden, as the target line and the binding screen show it.
    static std::string maskedNumber(const std::string& number, bool isPhone);

private:
    void setMainView();
    // Whether the user record holds the number this screen binds, or no longer the one it unbinds.
    bool recordShowsTheChange(const BaseUserInfomation& user) const;
    // After a change made: the form for the next number, or the success page.
    void showNextStep();
    void addPictureCodeRow();
    void addCodeRow();

    std::unique_ptr<CaptchaPicture> m_captchaPicture;
    std::unique_ptr<CodeCountdown> m_countdown;
    // One each: the code sent, and the binding or unbinding.
    OneRequestAtATime m_codeRequest;
    OneRequestAtATime m_bindRequest;
};

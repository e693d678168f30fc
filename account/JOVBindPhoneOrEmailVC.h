#pragma once

#include "account/BindingStep.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/RequestTypes.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <memory>
#include <string>

class CodeCountdown;

namespace platform::ui {
class TextField;
}

// Binding and unbinding the account's security phone or e-mail address. With a bound number it shows
// that number partly hidden and offers to unbind it; with none, a form for the new one, which for an
// e-mail address follows a proof of the bound phone by an SMS code on the same screen. Either way the
// next step is the code screen, given the code request's fields.
class JOVBindPhoneOrEmailVC : public JOVBaseViewController, public BindingStep {
public:
    static constexpr char checkCodePath[] = "user/checkphonecode";

    JOVBindPhoneOrEmailVC();
    ~JOVBindPhoneOrEmailVC() override;
    std::string className() const override { return "JOVBindPhoneOrEmailVC"; }

    void setIsPhone(bool isPhone) { m_isPhone = isPhone; }
    bool isPhone() const { return m_isPhone; }
    // The bound number; empty opens the form for a new one.
    void setNumberStr(std::string number) { m_numberStr = std::move(number); }
    const std::string& numberStr() const { return m_numberStr; }

    // The code request's fields, as the code screen is given them.
    RequestParameters dataDic;
    // The code that proved the bound phone; empty while no proof took place here.
    std::string verifyPhoneStr;

    // The new-value form.
    std::shared_ptr<platform::ui::TextField> textField;
    std::shared_ptr<platform::ui::Button> leftImgBtn;
    std::shared_ptr<platform::ui::Button> nextBtn;
    // The proof of the bound phone.
    std::shared_ptr<platform::ui::View> verifyPhoneView;
    std::shared_ptr<platform::ui::Label> verifyPhoneLab;
    std::shared_ptr<platform::ui::TextField> verifyPhoneField;
    std::shared_ptr<platform::ui::Button> verifyPhoneCodeBtn;
    std::shared_ptr<platform::ui::Button> verifyPhoneNextBtn;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // The screen shows what it was opened with, not the profile: both notices change nothing.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }
    void statuskCenterModelInfoChange(const platform::core::Notification&) override { }

    void verifyPhone();
    void setUnBindMainView();
    void setBindedMainView();
    void requestForkUserSendSms();
    void verifyPhoneNext();
    void clickNextBtn();
    // Prepares the code request's fields for the number concerned and opens the code screen.
    void requestForkUserSendCode();
    void clickSendCodeWithType(bool isBinded);
    void textFieldDidChange(const platform::ui::TextField& field);
    void startCountdown();
    // Seconds left before a new proof code may be asked for; 0 when it may.
    long secondsCountDown() const;

private:
    bool m_isPhone { true };
    std::string m_numberStr;
    std::unique_ptr<CodeCountdown> m_countdown;
    // One each: the proof's code sent, and its check.
    OneRequestAtATime m_codeRequest;
    OneRequestAtATime m_checkRequest;
};

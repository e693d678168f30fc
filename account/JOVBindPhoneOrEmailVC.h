#pragma once

#include "foundation/net/RequestTypes.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <memory>
#include <string>

namespace platform::ui {
class TextField;
}

// Binding and unbinding the account's security phone or e-mail address. With a bound number it shows
// that number and offers to unbind it; with none, a form for the new one. Either way the next step is
// the code screen, given the code request's fields. For now the bound form and the new-number form;
// the proof of the bound phone before an e-mail address is bound comes with the binding screens.
class JOVBindPhoneOrEmailVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVBindPhoneOrEmailVC"; }

    void setIsPhone(bool isPhone) { m_isPhone = isPhone; }
    bool isPhone() const { return m_isPhone; }
    // The bound number; empty opens the form for a new one.
    void setNumberStr(std::string number) { m_numberStr = std::move(number); }
    const std::string& numberStr() const { return m_numberStr; }

    // The code request's fields, as the code screen is given them.
    RequestParameters dataDic;
    // The code that proved the bound phone; empty while no proof was asked.
    std::string verifyPhoneStr;

    std::shared_ptr<platform::ui::TextField> numberTF;
    std::shared_ptr<platform::ui::Button> nextBtn;

    void viewDidLoad() override;

    // Prepares the code request's fields for the number concerned and pushes the code screen.
    void requestForkUserSendCode();
    void clickNextBtn();

private:
    void setBindedMainView();
    void setUnBindMainView();

    bool m_isPhone { true };
    std::string m_numberStr;
};

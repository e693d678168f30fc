#pragma once

#include "foundation/net/RequestTypes.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <memory>
#include <vector>

class RegistrationSender;
namespace platform::ui {
class TextField;
}

// The real-name step at the end of a registration, when the server's switch "real_register" is not
// "0". With the switch at "1" it asks for the person's name (2 to 25 ideographs) and a valid ID
// number and sends them with the registration; otherwise it sends the fields it was given alone. The
// registration goes through the captcha step and, once made, closes every login and registration
// screen, back to the one that opened them.
class JOVAuthenticationVC : public JOVBaseViewController {
public:
    static constexpr int fieldMaxLength = 18;

    JOVAuthenticationVC();
    ~JOVAuthenticationVC() override;

    std::string className() const override { return "JOVAuthenticationVC"; }

    // The registration's fields so far.
    const RequestParameters& dataDic() const { return m_dataDic; }
    void setDataDic(RequestParameters dataDic) { m_dataDic = std::move(dataDic); }

    std::shared_ptr<platform::ui::TextField> nameTF;
    std::shared_ptr<platform::ui::TextField> idCardTF;
    std::shared_ptr<platform::ui::Button> registerBtn;
    // The agreement line and its two zones, when the agreement record names both agreements.
    std::shared_ptr<platform::ui::Label> agreeLab;
    std::vector<std::shared_ptr<platform::ui::Button>> agreeBtns;
    // "上一步".
    std::shared_ptr<platform::ui::Button> changeBtn;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void textFieldDidChange(const platform::ui::TextField& field);
    void clickRegisterBtn();
    void clickAgreeBtn(const platform::ui::Button& sender);
    void clickChangeBtn();
    void closeLoginVC();

private:
    RequestParameters m_dataDic;
    std::vector<std::shared_ptr<platform::ui::Button>> m_icons;
    std::unique_ptr<RegistrationSender> m_registration;
};

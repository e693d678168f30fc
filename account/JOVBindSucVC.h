#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The page after a binding: the phone or e-mail address is bound and can recover the password. Its
// back button and "返回" go back past the binding screens: to the account settings when they are in
// the stack, else to the screen that opened the first binding screen (the wallet, a web page).
class JOVBindSucVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVBindSucVC"; }

    void setIsPhone(bool isPhone) { m_isPhone = isPhone; }
    bool isPhone() const { return m_isPhone; }

    void viewDidLoad() override;
    void clickBackBtn() override;

private:
    void setMainView();

    bool m_isPhone { true };
};

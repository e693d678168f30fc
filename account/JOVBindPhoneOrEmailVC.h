#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <string>

// The binding of the account's phone or e-mail, "绑定手机号" or "绑定邮箱", opened with what is bound
// now ("" for nothing). For now the page under its title; the forms come with the binding screens.
class JOVBindPhoneOrEmailVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVBindPhoneOrEmailVC"; }

    bool isPhone() const { return m_isPhone; }
    void setIsPhone(bool isPhone) { m_isPhone = isPhone; }
    const std::string& numberStr() const { return m_numberStr; }
    void setNumberStr(std::string number) { m_numberStr = std::move(number); }

    void viewDidLoad() override;

private:
    bool m_isPhone { false };
    std::string m_numberStr;
};

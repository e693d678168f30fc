#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <string>

// The real-name verification, "实名认证", opened with the verified name and ID number ("" when there
// is none). For now the page under its title; the form comes with the verification screens.
class JOVCeritifitionVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVCeritifitionVC"; }

    const std::string& real_name() const { return m_realName; }
    void setReal_name(std::string name) { m_realName = std::move(name); }
    const std::string& userIdCard() const { return m_userIdCard; }
    void setUserIdCard(std::string idCard) { m_userIdCard = std::move(idCard); }

    void viewDidLoad() override;

private:
    std::string m_realName;
    std::string m_userIdCard;
};

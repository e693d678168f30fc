#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The login-password change, "修改密码". For now the page under its title; the form comes with the password screens.
class JOVChangePWDVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVChangePWDVC"; }

    void viewDidLoad() override;
};

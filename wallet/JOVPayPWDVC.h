#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The payment password, "支付密码", opened only for a user with a bound phone. For now the page under its title; the form comes with the wallet screens.
class JOVPayPWDVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVPayPWDVC"; }

    void viewDidLoad() override;
};

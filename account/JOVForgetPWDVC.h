#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// Password recovery, opened from the login screen's "找回密码". So far the titled page; its form
// comes with the recovery flow.
class JOVForgetPWDVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVForgetPWDVC"; }

    void viewDidLoad() override;
};

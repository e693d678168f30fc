#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The account settings, "账户设置": the profile, security and app settings of the logged-in user. For
// now the page with its title; its rows come with the profile screens. Its openers check the login.
class JOVAccountSettingVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVAccountSettingVC"; }

    void viewDidLoad() override;
};

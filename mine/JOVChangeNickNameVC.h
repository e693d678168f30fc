#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The nickname editing, "修改昵称". For now the page under its title; the form comes with the profile screens.
class JOVChangeNickNameVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVChangeNickNameVC"; }

    void viewDidLoad() override;
};

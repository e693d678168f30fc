#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <memory>
#include <string>

namespace platform::ui {
class TextField;
}

// The first page of password recovery, opened from the password login screen: the user names the
// account (the last account used is filled in), the server finds its user id, and the code page
// follows with both.
class JOVForgetPWDVC : public JOVBaseViewController {
public:
    static constexpr char forgetAccountPath[] = "user/forget_account";

    std::string className() const override { return "JOVForgetPWDVC"; }

    std::shared_ptr<platform::ui::TextField> accountTF;
    std::shared_ptr<platform::ui::Button> nextBtn;

    void viewDidLoad() override;

    void textFieldDidChange(const platform::ui::TextField& field);
    void clickNextBtn();
    void requestForkUserForgetAccount();
    void clickToNextWithID(const std::string& userId);

private:
    void showFilled(bool filled);

    std::shared_ptr<platform::ui::Button> m_icon;
    OneRequestAtATime m_accountRequest;
};

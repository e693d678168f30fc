#pragma once

#include "account/JOVLoginBaseVC.h"

// The login screen that any screen pushes when an action needs a login, and the hub of every other
// way in: account and password (through the captcha step when the server asks for it), the SMS-code
// login, the other ways of the row under its login button, registration behind the server's check,
// and password recovery. A stored login closes it back to its opener, or to the mine tab when it was
// opened after a log-out or for a web page that cannot be shown without a login; so does its close
// button. It asks for the other ways on every appearance. The edge swipe is off while it shows.
class JOVLoginVC : public JOVLoginBaseVC {
public:
    // The screen's name, which the SMS-code login's link to it shows.
    static constexpr char screenTitle[] = "账户密码登录";

    std::string className() const override { return "JOVLoginVC"; }

    std::shared_ptr<platform::ui::TextField> pwdTF;
    std::shared_ptr<platform::ui::Button> eyeBtn;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void textFieldDidChange(const platform::ui::TextField& field) override;
    void clickEyeBtn(platform::ui::Button& button);
    void clickForgetPWDBtn();
    void clickLoginBtn();
    // By the button's tag: 0 "短信验证码登录", any other "注册".
    void clickTypeBtn(const platform::ui::Button& button) override;
    // The password login, once the captcha step let it through.
    void requestForkUserLogin();
    // Puts `account` in the account field, as a launch puts the last account there.
    void showAccount(const std::string& account);
    // Starts the one-tap service here before the login, so that its token is fetched ahead.
    void clickYidunBtn() override;
    // The close rule: stops the one-tap token prefetch, then back to the opener, or to the mine tab
    // at its root after a log-out or for a web page left without a login.
    void clickBackBtn() override;

private:
    void setMainView() override;
    void closeAfterOneTapLogin() override { clickBackBtn(); }
    void addPasswordButtons(const std::shared_ptr<platform::ui::View>& rowIcon);
};

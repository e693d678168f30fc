#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::ui {
class TextField;
}

// The login screen that any screen pushes when an action needs a login, and the hub of every other
// way in: account and password (through the captcha step when the server asks for it), the SMS-code
// login, registration behind the server's check, and password recovery. A stored login closes it
// back to its opener, or to the mine tab when it was opened after a log-out or for a web page that
// cannot be shown without a login; so does its close button. The edge swipe is off while it shows.
class JOVLoginVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVLoginVC"; }

    // Set by a web page host that cannot be shown without a login.
    bool isTransaction() const { return m_isTransaction; }
    void setIsTransaction(bool isTransaction) { m_isTransaction = isTransaction; }
    // Set by the log-out of the account settings.
    bool isLoginOut() const { return m_isLoginOut; }
    void setIsLoginOut(bool isLoginOut) { m_isLoginOut = isLoginOut; }

    std::shared_ptr<platform::ui::Button> closeBtn;
    std::shared_ptr<platform::ui::Label> greetingLab;
    std::shared_ptr<platform::ui::TextField> accountTF;
    std::shared_ptr<platform::ui::TextField> pwdTF;
    std::shared_ptr<platform::ui::Button> eyeBtn;
    std::shared_ptr<platform::ui::Button> loginBtn;
    // Only when the app information's yidun_login_switch is "1".
    std::shared_ptr<platform::ui::Button> yidunBtn;
    // The two row icons in row order: a field's tag is the index of its icon.
    std::vector<std::shared_ptr<platform::ui::Button>> btnViewMutArr;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void textFieldDidChange(const platform::ui::TextField& field);
    void clickEyeBtn(platform::ui::Button& button);
    void clickForgetPWDBtn();
    void clickLoginBtn();
    // By the button's tag: 0 "短信验证码登录", any other "注册".
    void clickTypeBtn(const platform::ui::Button& button);
    // The password login, once the captcha step let it through.
    void requestForkUserLogin();
    // The server's permission before registration.
    void requestForkUserChecIsBan();
    // The ways in that the server offers, and its captcha switch.
    void requestForkUserThirdparty();
    // The close rule: back to the opener, or to the mine tab at its root after a log-out or for a web
    // page left without a login.
    void clickBackBtn() override;

    static constexpr int separatorTagBase = 11111;

private:
    void setMainView();
    void addCloseButton();
    // A row's icon (`gapPx` below `above`), field and separator; answers the separator.
    std::shared_ptr<platform::ui::View> addRow(int row, const std::shared_ptr<platform::ui::View>& above, int gapPx);
    void addPasswordButtons(const std::shared_ptr<platform::ui::View>& rowIcon);
    void addLoginButtons(const std::shared_ptr<platform::ui::View>& lastSeparator);
    void setLoginButtonEnabled(bool enabled);

    bool m_isTransaction { false };
    bool m_isLoginOut { false };
    // The replies of "user/thirdparty" apply in the order they were asked for: each appearance asks
    // anew, and an older reply that comes late must not undo a newer one.
    std::uint64_t m_thirdpartyAsked { 0 };
    std::uint64_t m_thirdpartyApplied { 0 };
};

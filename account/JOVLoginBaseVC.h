#pragma once

#include "account/AccountForm.h"
#include "account/JOVGT3VerifyManager.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/RequestTypes.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "web/ZHOauthManagerDelegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KZAverageShowView;
namespace platform::ui {
class TextField;
}

// What the password and the SMS-code login screens share: the close button and greeting, rows of an
// icon, a field and a separator, the login button with the one-tap button and two text buttons under
// it, and the other ways in that use none of the screen's fields. The server names those ways
// ("user/thirdparty", which also sets the captcha switch): QQ and WeChat through their bridges, a
// guest login after the captcha step, each an icon of the row under the login button; the one-tap
// carrier login has its own button when the app information allows it. A QQ, WeChat or known guest
// login closes the screen by its back rule; a new guest is logged in behind a dialog that shows the
// account the server made. Both screens close home, to the mine tab, when they were opened right
// after a log-out, or for a web page and still without a login.
class JOVLoginBaseVC : public JOVBaseViewController, public ZHOauthManagerDelegate {
public:
    // Set by a web page host that cannot be shown without a login.
    bool isTransaction() const { return m_isTransaction; }
    void setIsTransaction(bool isTransaction) { m_isTransaction = isTransaction; }
    // Set by the log-out of the account settings.
    bool isLoginOut() const { return m_isLoginOut; }
    void setIsLoginOut(bool isLoginOut) { m_isLoginOut = isLoginOut; }

    std::shared_ptr<platform::ui::Button> closeBtn;
    std::shared_ptr<platform::ui::Label> greetingLab;
    std::shared_ptr<platform::ui::TextField> accountTF;
    std::shared_ptr<platform::ui::Button> loginBtn;
    // Only when the app information's yidun_login_switch is "1" (once the app information has come).
    std::shared_ptr<platform::ui::Button> yidunBtn;
    // The row icons in row order: a field's tag is the index of its icon.
    std::vector<std::shared_ptr<platform::ui::Button>> btnViewMutArr;
    // The strip of the other ways in; none until the server offered one.
    std::shared_ptr<KZAverageShowView> otherLoginSubView;

    // The base set-up without the base bar's back button, title and line; the close button; then the
    // screen's content.
    void viewDidLoad() override;

    // Asks for the ways in and the captcha switch. Replies apply in the order they were asked for.
    void requestForkUserThirdparty();
    // Builds the row of `ways` ("qq", "wx", "yk", in this order), in place of an earlier one; no way
    // leaves the screen as it is.
    void setThirdLoginView(const std::vector<std::string>& ways);

    // The bridges' reports.
    void oauthSuccessWithoauthType(ZHOauthType type, const nlohmann::json& callBackData) override;
    void oauthFailed(ZHOauthType type) override;
    void wxLogin(const nlohmann::json& callBackData);
    void qqLogin(const nlohmann::json& callBackData);
    // The guest login, once the captcha step let it through: with the device's guest account when it
    // has one, else as a new guest.
    void ykLogin();
    // Posts "user/oauth_login". Given a callback, the reply goes there; otherwise a success stores the
    // login and runs the back rule, a failure shows its message.
    void thirdLogin(const RequestParameters& fields, RequestResultBlock callback = {});

    // The one-tap button.
    virtual void clickYidunBtn();
    // The server's permission before registration.
    void requestForkUserChecIsBan();
    // By the button's tag: 0 the other login screen, any other "注册".
    virtual void clickTypeBtn(const platform::ui::Button& button) = 0;
    virtual void textFieldDidChange(const platform::ui::TextField& field) = 0;

    static constexpr int separatorTagBase = AccountForm::separatorTagBase;
    static constexpr char oauthLoginPath[] = "user/oauth_login";

    using RowLook = AccountForm::RowLook;
    // What a built row hands back.
    struct Row {
        std::shared_ptr<platform::ui::TextField> field;
        std::shared_ptr<platform::ui::View> separator;
    };

protected:
    virtual void setMainView() = 0;
    // After a one-tap login made on this screen.
    virtual void closeAfterOneTapLogin() = 0;
    // After a login this screen asked for is stored: the screen closes by its back rule, but only
    // while it is the screen the user sees. One the user went on from (to password recovery, to
    // registration) or left stays where it is, and so does the screen on top.
    void closeAfterLogin();

    void addGreeting();
    // Row `row`: its icon `gapPx` below `above`, its field (tagged `row`) and its separator.
    Row addRow(int row, const RowLook& look, const std::shared_ptr<platform::ui::View>& above, int gapPx);
    // The login button below `lastSeparator`, the one-tap button when allowed, and the text buttons:
    // `otherScreenTitle` (tag 0) at the left, "注册" (tag 1) at the right. The greeting and the one-tap
    // button follow the app information, also when it comes after the screen was built.
    void addLoginButtons(const std::shared_ptr<platform::ui::View>& lastSeparator, const char* otherScreenTitle);
    void setLoginButtonEnabled(bool enabled);
    // Runs `step` on this screen once the captcha step lets it through; a screen gone by then runs
    // nothing.
    template<typename Screen>
    void afterCaptcha(void (Screen::*step)())
    {
        std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
        JOVGT3VerifyManager::sharedInstance()->startGT3Captcha([weak, step](bool) {
            if (auto self = weak.lock())
                (self.get()->*step)();
        });
    }
    // `fields` with the values of the last solved captcha, as they are now.
    static RequestParameters withCaptchaValues(RequestParameters fields);
    // The start of both close rules: home to the mine tab, its stack at the root, after a log-out or
    // for a web page left without a login. Answers whether it went.
    bool goHomeIfNeeded();

    // Every login this screen sends, whichever way: one at a time, so that a quick second tap cannot
    // log in twice and leave the first login's token to a later "1002".
    OneRequestAtATime m_loginRequest;

private:
    void addCloseButton();
    // The greeting with the app's name and, when the app information allows it, the one-tap button,
    // which moves the text buttons down.
    void showAppInformation();
    void removeThirdLoginView();
    void showNewGuestDialog(const nlohmann::json& reply);

    bool m_isTransaction { false };
    bool m_isLoginOut { false };
    OneRequestAtATime m_isBanRequest;
    std::uint64_t m_thirdpartyAsked { 0 };
    std::uint64_t m_thirdpartyApplied { 0 };
    std::shared_ptr<platform::ui::View> m_otherLoginLine;
    std::shared_ptr<platform::ui::Label> m_otherLoginCaption;
    std::vector<std::shared_ptr<platform::ui::Button>> m_textButtons;
};

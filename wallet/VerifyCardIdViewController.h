#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/store/Text.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <functional>
#include <memory>
#include <string>

class CaptchaPicture;
class CodeCountdown;

namespace platform::ui {
class Button;
class TextField;
}

// The identity check before a withdrawal, "验证身份": a code sent to the bound phone (behind the
// picture captcha) or to the bound e-mail, typed and verified by the server. Each path's panel is
// built once and then only shown or hidden, so it keeps its texts, picture and countdown. The block
// hears 1 once the server accepted the code (just before the screen closes) and 0 when the user
// leaves by the back button. Countdowns stop when the screen goes; a late success pops nothing.
// Main thread only.
class VerifyCardIdViewController : public JOVBaseViewController {
public:
    static constexpr char verifyPath[] = "cash_out/verify_phone_email";
    static constexpr char emailCodePath[] = "user/send_email";
    static constexpr int imgCodeBtnTag = 810410;

    VerifyCardIdViewController();
    ~VerifyCardIdViewController() override;

    std::string className() const override { return "VerifyCardIdViewController"; }

    void setVerifyBlock(std::function<void(long)> block) { m_verifyBlock = std::move(block); }
    bool isVerifyPhone() const { return m_isVerifyPhone; }

    std::shared_ptr<platform::ui::View> verifyPhoneSubView;
    std::shared_ptr<platform::ui::View> verifyEmailSubView;
    std::shared_ptr<platform::ui::Button> imgCodeBtn;
    std::shared_ptr<platform::ui::TextField> photoCodeField;
    std::shared_ptr<platform::ui::TextField> smsCodeField;
    std::shared_ptr<platform::ui::Button> smsPhoneCodeBtn;
    std::shared_ptr<platform::ui::Button> emailCodeBtn;
    std::shared_ptr<platform::ui::TextField> emailCodeField;

    void viewDidLoad() override;
    void verifyPhone();
    void verifyEmail();
    void refreshImageCode();
    void clickCodeBtn();
    void requestEmailCode();
    void submitClick();
    void changeEmailClick();
    void changePhoneClick();
    void clickBackBtn() override;

    // Never read outside the text: a phone shows its first three characters (or fewer), "****" and
    // the rest from its eighth; an e-mail its first character, "****" and the part from the character
    // before its first at sign (from the at sign when it is first; nothing more without one).
    static std::string maskedPhone(const Text& phone);
    static std::string maskedEmail(const Text& email);

private:
    std::shared_ptr<platform::ui::View> makePanel(int heightPx, const std::string& tip);
    std::shared_ptr<platform::ui::Button> makeCodeButton(platform::ui::View& panel);
    std::shared_ptr<platform::ui::TextField> makeCodeField(platform::ui::View& panel, const std::shared_ptr<platform::ui::Button>& button,
        const std::string& placeholder);
    void addSubmitAndLink(platform::ui::View& panel, int submitTopPx, bool showLink, const char* lead, const char* link, int leadWidthPx,
        std::function<void()> action);
    void popIfOnTop(bool animated);

    std::function<void(long)> m_verifyBlock;
    bool m_isVerifyPhone { true };
    std::unique_ptr<CaptchaPicture> m_picture;
    std::unique_ptr<CodeCountdown> m_phoneCountdown;
    std::unique_ptr<CodeCountdown> m_emailCountdown;
    // One each: a code sent (by SMS or e-mail), and the check.
    OneRequestAtATime m_codeRequest;
    OneRequestAtATime m_verifyRequest;
};

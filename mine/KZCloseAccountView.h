#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVBaseView.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class Button;
class Label;
class TextField;
} // namespace platform::ui

// The whole account closure in one dimmed full-screen view over the settings screen, one card at a
// time: the confirmation ("确认注销账号？" with the closure agreement's link), the SMS code card when
// the server asks for the code it sent along, and the success card. Each card is built at most once:
// a repeated reply shows the card already there, so no stale card with live buttons stays behind.
// Only "我知道了" calls the block (2, after the view is gone); only the link calls the agree block (2).
// Main thread only.
class KZCloseAccountView : public JOVBaseView {
public:
    static constexpr const char* verifyUnsubPath = "user/verifyUnsub";
    static constexpr const char* verifyCodePath = "user/verifyCode";
    // The reply's "type" for a closure taken without a code.
    static constexpr const char* acceptedWithoutCode = "3";
    // The user record's "is_unsubscribe" while a closure is pending.
    static constexpr const char* closurePending = "1";

    explicit KZCloseAccountView(platform::ui::Rect frame);
    ~KZCloseAccountView() override;
    std::string className() const override { return "KZCloseAccountView"; }

    // An empty title hides the link.
    void setProtocolNameBtn(const std::string& title);
    void setBlock(std::function<void(int)> block) { m_block = std::move(block); }
    void setAgreeBlock(std::function<void(int)> block) { m_agreeBlock = std::move(block); }

    // What the code request sends back, as the first reply gave it.
    const std::string& verifyType() const { return m_verifyType; }
    const std::string& sendPhoneOrEmail() const { return m_sendPhoneOrEmail; }

    std::shared_ptr<platform::ui::Button> protocolBtn;
    std::shared_ptr<platform::ui::View> confirmBaseView;
    std::shared_ptr<platform::ui::View> sendSMSBaseView;
    std::shared_ptr<platform::ui::View> sucBaseView;
    std::shared_ptr<platform::ui::TextField> codeField;
    std::shared_ptr<platform::ui::Label> sendSMSTipsLab;

    void clickBottomBtn(const platform::ui::Button& button);
    void clickProtocolBtn();
    void logoutVerifyRerquest();
    void cancelBtn();
    void submitLogout();
    void clickSureBtn();

private:
    void setConfirmBaseMainView();
    void setSendSMSBaseViewMainView(const std::string& phone);
    void setSucBaseViewMainView();
    void removeSelf();
    // A step the server did not take: its message, or, after a lost answer, what the user record says.
    void showFailure(const nlohmann::json& reply);

    std::string m_verifyType;
    std::string m_sendPhoneOrEmail;
    std::function<void(int)> m_block;
    std::function<void(int)> m_agreeBlock;
    // "确认注销" and "确定": each request once until it is answered.
    OneRequestAtATime m_verifyRequest;
};

#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The SMS-code login, opened from the login screen's "短信验证码登录" with the login screen's two
// flags, which it keeps for its own closing. So far the page with its bar; its form comes with the
// SMS login.
class JOVMsgLoginVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVMsgLoginVC"; }

    // As the login screen's: opened for a web page that needs a login, or right after a log-out.
    bool isTransaction() const { return m_isTransaction; }
    void setIsTransaction(bool isTransaction) { m_isTransaction = isTransaction; }
    bool isLoginOut() const { return m_isLoginOut; }
    void setIsLoginOut(bool isLoginOut) { m_isLoginOut = isLoginOut; }

private:
    bool m_isTransaction { false };
    bool m_isLoginOut { false };
};

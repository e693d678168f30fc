#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The login screen that any screen pushes when an action needs a login. Its form comes with the
// accounts screens; for now it is the page with its bar and its close rules.
class JOVLoginVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVLoginVC"; }

    // Set by a web tab that cannot be shown without a login: leaving while still logged out goes to
    // the last tab instead of back to that page.
    bool isTransaction() const { return m_isTransaction; }
    void setIsTransaction(bool isTransaction) { m_isTransaction = isTransaction; }

    void viewDidLoad() override;
    void clickBackBtn() override;

private:
    bool m_isTransaction { false };
};

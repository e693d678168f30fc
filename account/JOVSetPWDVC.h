#pragma once

#include "foundation/net/RequestTypes.h"
#include "foundation/ui/JOVBaseViewController.h"

// The password step at the end of a registration begun with a phone number and its code (and of the
// password recovery). So far the page with its bar (no title, no bottom line) and what its openers
// hand it; its password form comes with the registration.
class JOVSetPWDVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVSetPWDVC"; }

    // Registration (true) or recovery.
    bool isRegister() const { return m_isRegister; }
    void setIsRegister(bool isRegister) { m_isRegister = isRegister; }
    // The fields gathered on the screens before, sent with its own request.
    const RequestParameters& dataDic() const { return m_dataDic; }
    void setDataDic(RequestParameters dataDic) { m_dataDic = std::move(dataDic); }

    void viewDidLoad() override;

private:
    bool m_isRegister { false };
    RequestParameters m_dataDic;
};

#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// Registration, opened after the server's "user/is_ban" check allowed it. So far the page with its
// bar (no title, no bottom line); its two forms come with the registration.
class JOVRegisterVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVRegisterVC"; }

    void viewDidLoad() override;
};

#pragma once

#include "foundation/ui/JOVTabBaseViewController.h"

// The mine tab's root. Its header and entries come with the user centre's screens; the tab bar keeps
// it for the message badge.
class JOVTabMineVC : public JOVTabBaseViewController {
public:
    std::string className() const override { return "JOVTabMineVC"; }

    // A login stored or removed: the tab redraws from what is stored, without asking for the user
    // record (the tab roots' default asks).
    void statuskCenterUserInfoChange(const platform::core::Notification&) override { }
    // The user record was saved: the header and entries redraw.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }
};

#pragma once

#include "foundation/ui/JOVTabBaseViewController.h"

#include <memory>

namespace platform::ui {
class Button;
}

// The mine tab's root. For now it holds one entry of its function grid, "我的礼包"; its header and
// the other entries come with the user centre's screens. The tab bar keeps it for the message badge.
class JOVTabMineVC : public JOVTabBaseViewController {
public:
    // The entries' tags, by which clickFunBtn tells them apart.
    static constexpr int myGiftTag = 11;

    std::string className() const override { return "JOVTabMineVC"; }

    void viewDidLoad() override;

    // An entry's tap: without a stored login it opens the login screen instead.
    void clickFunBtn(const platform::ui::Button& button);

    // A login stored or removed: the tab redraws from what is stored, without asking for the user
    // record (the tab roots' default asks).
    void statuskCenterUserInfoChange(const platform::core::Notification&) override { }
    // The user record was saved: the header and entries redraw.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }

private:
    void setFunMainView();
};

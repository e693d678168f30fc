#pragma once

#include "foundation/store/LoginChangeFollower.h"
#include "foundation/store/Text.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace platform::ui {
class Label;
}

// The base of the tab roots (game, video, mine): shows the tab bar, refreshes the user record each
// time it appears and when a login is stored or removed, and draws a title bar only when given a
// title. The login hook runs only when the stored login really changed: a notice that left it as it
// was runs nothing.
class JOVTabBaseViewController : public platform::ui::ViewController {
public:
    std::string className() const override { return "JOVTabBaseViewController"; }

    // Unset until a non-empty title is set.
    std::shared_ptr<platform::ui::View> bNaviView;
    std::shared_ptr<platform::ui::Label> bTitleLab;
    std::shared_ptr<platform::ui::View> lineView;
    std::shared_ptr<platform::ui::View> bContentView;

    // Subclasses call the base first.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Empty builds nothing; any other text builds the title bar and the content view.
    void setNavTitle(const Text& title);
    void setDefaultViewWith(const std::string& title);
    void addLoginVC();

    // Hooks: a login was stored or removed (refreshes the user record); the user record was saved;
    // the content mode was switched.
    virtual void statuskCenterUserInfoChange(const platform::core::Notification& notice);
    virtual void statusCenterUserInfoChange(const platform::core::Notification&) { }
    virtual void statuskCenterModelInfoChange(const platform::core::Notification&) { }

private:
    std::vector<platform::core::NotificationCenter::Observation> m_observations;
    std::unique_ptr<LoginChangeFollower> m_loginChanges;
};

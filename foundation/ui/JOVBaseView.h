#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace platform::ui {
class NavigationController;
}

// The base of content views, pager pages and full-screen overlays. It hears the user-record and
// content-mode notices and finds the navigation controller on which it opens screens.
class JOVBaseView : public platform::ui::View {
public:
    explicit JOVBaseView(platform::ui::Rect frame = {});

    std::string className() const override { return "JOVBaseView"; }

    // The navigation controller to push on: the key window's root when that is one, else the tab bar
    // root's selected tab, else the nearest screen's stack up the view tree. Found once and kept
    // (weakly: a view must not keep alive the stack that holds it) while it lives.
    platform::ui::NavigationController* bNavPushVC();
    void setBNavPushVC(const std::shared_ptr<platform::ui::NavigationController>& navigation);
    // Pushes a new login screen on bNavPushVC.
    void addLoginVC();

    virtual void statusCenterUserInfoChange(const platform::core::Notification&) { }
    virtual void statuskCenterModelInfoChange(const platform::core::Notification&) { }
    // Hears neither notice any more: an overlay that closes ends its hooks before it goes.
    void stopObserving() { m_observations.clear(); }

private:
    std::weak_ptr<platform::ui::NavigationController> m_navPushVC;
    std::vector<platform::core::NotificationCenter::Observation> m_observations;
};

#pragma once

#include "foundation/store/LoginChangeFollower.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TabBarController.h"

#include <memory>
#include <string>
#include <vector>

class JOVTabMineVC;

// The main screen after the splash: the tabs that the feature switches stored when it is built allow
// (Game always first, Mine always last), the agreement links fetched once, the mine tab's message
// badge kept in step with the user record and with the login (a log-out takes the ended login's count
// away at once), and a dark bar while the video tab is on screen.
class JOVTabBarViewController : public platform::ui::TabBarController {
public:
    std::string className() const override { return "JOVTabBarViewController"; }

    std::shared_ptr<JOVTabMineVC> mineVC;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setMainView();
    void addChildVc(const std::shared_ptr<platform::ui::ViewController>& root, const std::string& title,
        const std::string& image, const std::string& selectedImage);
    void setDefaultTabbarWithType(bool dark);
    void statusTabVideoViewDidAppear(const platform::core::Notification& notice);
    void statusCenterUserInfoChange(const platform::core::Notification& notice);
    void requestForkUserProtocol();

private:
    std::vector<std::shared_ptr<platform::ui::ViewController>> m_tabs;
    std::vector<platform::core::NotificationCenter::Observation> m_observations;
    std::unique_ptr<LoginChangeFollower> m_login;
};

#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/sdk/WechatApi.h"
#include "platform/ui/ApplicationDelegate.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

// The app's side of the process: at launch it prepares what every screen relies on (the light
// style, the QQ and WeChat bridges, the video tab's notice, and the two launch requests that store the
// feature switches, the content mode and the app information) and builds the window with the splash
// screen. Afterwards it routes the URLs and universal links other apps hand back, decides the allowed
// orientations and turns the window dark while the video tab is shown.
class AppDelegate : public platform::ui::ApplicationDelegate, public platform::sdk::WechatApiDelegate {
public:
    AppDelegate();

    bool didFinishLaunching(const nlohmann::json& options) override;
    bool openURL(const std::string& url, const nlohmann::json& options) override;
    bool continueUserActivity(const std::string& webpageURL) override;
    platform::ui::InterfaceOrientationMask supportedInterfaceOrientations(platform::ui::Window& window) override;
    std::shared_ptr<platform::ui::Window> window() const override { return m_window; }

    // Set by the H5 game player while a landscape game is shown.
    bool allowRotation { false };

    void requestForkGameGetModel();
    void requestForkUserAboutUS();
    void statusTabVideoViewDidAppear(const platform::core::Notification& notice);
    // A return from a payment app through the app's own scheme (its bundle identifier).
    void tlqSchemeUse(const std::string& url);

    // Schemes compared as the phone compares them here: letters without case, digit runs by value.
    static bool schemesMatch(const std::string& a, const std::string& b);

private:
    std::shared_ptr<platform::ui::Window> m_window;
    platform::core::NotificationCenter::Observation m_videoObservation;
};

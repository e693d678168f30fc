#pragma once

#include "platform/ui/Window.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace platform::ui {

// The app's side of the process: the system calls these as the phone would. The host keeps the
// delegate for the life of the process (core::Application::delegate()).
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // Launch: build the window and the first screen. Answers whether launching succeeded.
    virtual bool didFinishLaunching(const nlohmann::json& options) = 0;
    // Another app opened this one through a URL.
    virtual bool openURL(const std::string& /*url*/, const nlohmann::json& /*options*/) { return false; }
    // A universal link (a web address that belongs to the app).
    virtual bool continueUserActivity(const std::string& /*webpageURL*/) { return false; }
    virtual InterfaceOrientationMask supportedInterfaceOrientations(Window&) { return InterfaceOrientationMask::portrait; }
    virtual void willEnterForeground() { }
    virtual void didEnterBackground() { }

    // The app's one window, once launched.
    virtual std::shared_ptr<Window> window() const = 0;
};

} // namespace platform::ui

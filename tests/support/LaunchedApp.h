#pragma once

#include "app/AppDelegate.h"
#include "platform/core/Application.h"

#include <memory>

// The app launched as the system launches it: its delegate made the application's, then told that
// the launch has finished.
inline std::shared_ptr<AppDelegate> launchedApp()
{
    auto delegate = std::make_shared<AppDelegate>();
    platform::core::Application::current().setDelegate(delegate);
    delegate->didFinishLaunching({});
    return delegate;
}

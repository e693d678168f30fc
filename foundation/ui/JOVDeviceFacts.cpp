#include "foundation/ui/JOVDeviceFacts.h"

#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Window.h"

namespace {

// The app delegate's window, or the key window before the delegate has one (screens under test).
double windowBottomInset()
{
    auto& application = platform::core::Application::current();
    std::shared_ptr<platform::ui::Window> window;
    if (const auto& delegate = application.delegate())
        window = delegate->window();
    if (!window)
        window = application.keyWindow();
    if (window)
        return window->windowSafeAreaInsets().bottom;
    return platform::core::Device::current().profile().safeArea.bottom;
}

} // namespace

bool JOVDeviceFacts::isHomeIndicatorDevice()
{
    return platform::core::Device::current().isSystemVersionAtLeast("11") && windowBottomInset() > 0;
}

double JOVDeviceFacts::statusBarAllowance()
{
    return isHomeIndicatorDevice() ? 44 : 20;
}

platform::graphics::Rect JOVDeviceFacts::screenBounds()
{
    const auto& device = platform::core::Device::current();
    return { 0, 0, device.screenWidth(), device.screenHeight() };
}

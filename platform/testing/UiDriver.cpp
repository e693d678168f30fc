/*
 * Lets a test act on a window as a person would: each act goes to the window driver, whose result
 * becomes a GoogleTest assertion result, and time passes through the test environment. A window
 * has to be there before the acts, either made by boot or found by window() as the application's
 * key window.
 */
#include "platform/testing/UiDriver.h"

#include "platform/core/Application.h"
#include "platform/ui/Window.h"

#include <cstdlib>
#include <stdexcept>

namespace platform::testing {

UiDriver::UiDriver(TestEnvironment& environment)
    : m_environment(environment)
    , m_driver(environment.runLoop())
{
}

UiDriver::~UiDriver() = default;

ui::Window& UiDriver::boot(std::shared_ptr<ui::ViewController> root)
{
    // The driver is given the window before the root is set, and the pump at the end runs whatever
    // showing it made ready, so the caller gets a screen that has settled that far. A second boot
    // replaces the window held here.
    m_window = ui::Window::make();
    m_driver.setWindow(m_window);
    m_window->setRootViewController(std::move(root));
    m_window->makeKeyAndVisible();
    pump();
    return *m_window;
}

ui::Window& UiDriver::boot(std::shared_ptr<ui::ViewController> root, const core::DeviceProfile& profile)
{
    // Set before the window is made, so the window and its screens are built for this device from
    // the start.
    core::Device::current().setProfile(profile);
    return boot(std::move(root));
}

ui::Window& UiDriver::window()
{
    // The key window is looked up only while none is held; once found it is kept, even if another
    // window becomes key later.
    if (!m_window) {
        // A screen that makes its own window (an app delegate) is driven through the key window.
        m_window = core::Application::current().keyWindow();
        m_driver.setWindow(m_window);
    }
    // Reached when nothing was booted and the application has no key window either.
    if (!m_window)
        throw std::logic_error("UiDriver: boot a window first");
    return *m_window;
}

::testing::AssertionResult UiDriver::asserted(const host::DriveResult& result)
{
    if (result)
        return ::testing::AssertionSuccess();
    // Carries the driver's message, so a failed expectation says what went wrong. The failure is
    // only returned: a test that ignores the result does not fail by it.
    return ::testing::AssertionFailure() << result.message;
}

::testing::AssertionResult UiDriver::tap(ui::View& view)
{
    return asserted(m_driver.tap(view));
}

::testing::AssertionResult UiDriver::tapText(const std::string& text)
{
    return asserted(m_driver.tapText(text));
}

::testing::AssertionResult UiDriver::tapTextOrName(const std::string& textOrName)
{
    return asserted(m_driver.tapTextOrName(textOrName));
}

::testing::AssertionResult UiDriver::tapAt(ui::Point point)
{
    return asserted(m_driver.tapAt(point));
}

::testing::AssertionResult UiDriver::type(ui::TextField& field, const std::string& text)
{
    return asserted(m_driver.type(field, text));
}

::testing::AssertionResult UiDriver::type(ui::TextView& view, const std::string& text)
{
    return asserted(m_driver.type(view, text));
}

::testing::AssertionResult UiDriver::clear(ui::TextField& field)
{
    return asserted(m_driver.clear(field));
}

::testing::AssertionResult UiDriver::swipe(ui::View& view, ui::SwipeDirection direction)
{
    return asserted(m_driver.swipe(view, direction));
}

::testing::AssertionResult UiDriver::drag(ui::View& view, double dx, double dy)
{
    return asserted(m_driver.drag(view, dx, dy));
}

::testing::AssertionResult UiDriver::scrollTo(ui::ScrollView& scrollView, ui::Point offset)
{
    return asserted(m_driver.scrollTo(scrollView, offset));
}

::testing::AssertionResult UiDriver::swipeBack()
{
    return asserted(m_driver.swipeBack());
}

void UiDriver::pump()
{
    m_environment.pump();
}

void UiDriver::advance(double seconds)
{
    // Moves the environment's manual clock, so a test can pass long delays without waiting for
    // them.
    m_environment.advance(seconds);
}

ui::ViewController* UiDriver::topScreen() const
{
    return m_driver.topScreen();
}

std::vector<ui::View*> UiDriver::overlays() const
{
    return m_driver.overlays();
}

std::string UiDriver::outline() const
{
    return m_driver.outline();
}

bool UiDriver::screenshot(const std::filesystem::path& path) const
{
    return m_driver.screenshot(path);
}

std::optional<std::filesystem::path> UiDriver::screenshotNamed(const std::string& name) const
{
    std::filesystem::path folder = m_environment.folder();
    // A variable that is set but empty counts as unset, and the picture then goes to the
    // environment's folder, which is removed with it. With the variable set to "shots", the name
    // "home" gives shots/home.png, which outlives the test.
    if (const char* shots = std::getenv("GAMEBOX_TEST_SHOTS"); shots && *shots) {
        folder = shots;
        // An error here is not looked at: if the folder could not be made, writing the picture
        // fails below and the answer is nothing.
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    auto path = folder / (name + ".png");
    if (!screenshot(path))
        return std::nullopt;
    return path;
}

} // namespace platform::testing

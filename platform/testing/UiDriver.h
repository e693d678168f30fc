#pragma once

#include "platform/core/Device.h"
#include "platform/host/WindowDriver.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class ScrollView;
class TextField;
class TextView;
class ViewController;
class Window;
} // namespace platform::ui

namespace platform::testing {

// Drives screens the way a person meets them: a window on the test's device, views found by what
// they show, taps that go through hit-testing (so a hidden, disabled or covered view cannot be tapped,
// as a finger could not), typing into the focused field, and the run loop pumped after each step.
//
//     UiDriver ui(env);
//     ui.boot(std::make_shared<LoginScreen>());
//     ASSERT_TRUE(ui.tapText("登录"));
//     EXPECT_NE(ui.findText("请输入账号"), nullptr);
class UiDriver {
public:
    explicit UiDriver(TestEnvironment& environment);
    ~UiDriver();

    // Makes a key window on the environment's device profile with `root` at its root, shows it and
    // pumps. Returns the window.
    ui::Window& boot(std::shared_ptr<ui::ViewController> root);
    // The same on `profile`, which the environment's device takes first.
    ui::Window& boot(std::shared_ptr<ui::ViewController> root, const core::DeviceProfile& profile);
    ui::Window& window();

    // Finding. Visible views only unless said otherwise; `under` narrows to a subtree.
    ui::View* findText(const std::string& text, const ui::View* under = nullptr) const { return m_driver.findText(text, under); }
    ui::View* findTextContaining(const std::string& part, const ui::View* under = nullptr) const
    {
        return m_driver.findTextContaining(part, under);
    }
    std::vector<ui::View*> findAllText(const std::string& text, const ui::View* under = nullptr) const
    {
        return m_driver.findAllText(text, under);
    }
    ui::View* findTag(int tag, const ui::View* under = nullptr) const { return m_driver.findTag(tag, under); }
    ui::View* findIdentifier(const std::string& identifier, const ui::View* under = nullptr) const
    {
        return m_driver.findIdentifier(identifier, under);
    }
    // A visible view showing the bundle image of that name and no text.
    ui::View* findImage(const std::string& imageName, const ui::View* under = nullptr) const
    {
        return m_driver.findImage(imageName, under);
    }
    template<typename T>
    std::vector<T*> findAll(const ui::View* under = nullptr, bool visibleOnly = true) const
    {
        std::vector<T*> found;
        for (ui::View* view : m_driver.walk(under, visibleOnly)) {
            if (auto* typed = dynamic_cast<T*>(view))
                found.push_back(typed);
        }
        return found;
    }
    template<typename T>
    T* find(const ui::View* under = nullptr, bool visibleOnly = true) const
    {
        auto all = findAll<T>(under, visibleOnly);
        return all.empty() ? nullptr : all.front();
    }
    // Every text a person can read now, in tree order.
    std::vector<std::string> visibleTexts(const ui::View* under = nullptr) const { return m_driver.visibleTexts(under); }

    // Acting. Each fails, with the window's outline, when a finger could not do it.
    ::testing::AssertionResult tap(ui::View& view);
    ::testing::AssertionResult tapText(const std::string& text);
    // Taps the first reachable view showing that text, named so or showing that bundle image.
    ::testing::AssertionResult tapTextOrName(const std::string& textOrName);
    // A finger at a point of the window, in points.
    ::testing::AssertionResult tapAt(ui::Point point);
    // Taps the field when it is not focused, then types character by character.
    ::testing::AssertionResult type(ui::TextField& field, const std::string& text);
    ::testing::AssertionResult type(ui::TextView& view, const std::string& text);
    // Deletes the field's text one character at a time, as the backspace key does.
    ::testing::AssertionResult clear(ui::TextField& field);
    ::testing::AssertionResult swipe(ui::View& view, ui::SwipeDirection direction);
    // A finger put down on the middle of the view's visible part and moved by (dx, dy) before it is
    // lifted: the first scroll view from there up that can scroll that way takes it, settles and pages
    // as it would for a person.
    ::testing::AssertionResult drag(ui::View& view, double dx, double dy);
    // Drags the scroll view's content by the distance from its offset to `offset`. The content lands
    // where a finger's drag would leave it: inside its ends, on a page boundary when paging, and with
    // any refresh control pulled past its end started.
    ::testing::AssertionResult scrollTo(ui::ScrollView& scrollView, ui::Point offset);
    // The navigation stack's edge swipe on the top screen's navigation controller.
    ::testing::AssertionResult swipeBack();

    void pump();
    void advance(double seconds);

    // What a person looks at: the top controller of the window.
    ui::ViewController* topScreen() const;
    // Views on the window above the root controller's view: toasts, overlays, presented screens.
    std::vector<ui::View*> overlays() const;
    std::string outline() const;
    // Renders the window to a PNG file.
    bool screenshot(const std::filesystem::path& path) const;
    // Renders the window to "<name>.png" in the folder that GAMEBOX_TEST_SHOTS names, so a person can
    // look at the screens a run built, or else in the test's own folder. Returns the path written,
    // or nothing when drawing failed.
    std::optional<std::filesystem::path> screenshotNamed(const std::string& name) const;

    // The driver the host's dumps and tours use, over this window.
    const host::WindowDriver& windowDriver() const { return m_driver; }

private:
    static ::testing::AssertionResult asserted(const host::DriveResult& result);

    TestEnvironment& m_environment;
    std::shared_ptr<ui::Window> m_window;
    host::WindowDriver m_driver;
};

} // namespace platform::testing

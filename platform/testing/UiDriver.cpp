#include "platform/testing/UiDriver.h"

#include "platform/core/Application.h"
#include "platform/core/Unicode.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <cstdlib>
#include <functional>

namespace platform::testing {

using ui::View;

UiDriver::UiDriver(TestEnvironment& environment)
    : m_environment(environment)
{
}

UiDriver::~UiDriver() = default;

ui::Window& UiDriver::boot(std::shared_ptr<ui::ViewController> root)
{
    m_window = ui::Window::make();
    m_window->setRootViewController(std::move(root));
    m_window->makeKeyAndVisible();
    pump();
    return *m_window;
}

ui::Window& UiDriver::boot(std::shared_ptr<ui::ViewController> root, const core::DeviceProfile& profile)
{
    core::Device::current().setProfile(profile);
    return boot(std::move(root));
}

ui::Window& UiDriver::window()
{
    if (!m_window) {
        // A screen that makes its own window (an app delegate) is driven through the key window.
        m_window = core::Application::current().keyWindow();
    }
    if (!m_window)
        throw std::logic_error("UiDriver: boot a window first");
    return *m_window;
}

std::vector<View*> UiDriver::walk(const View* under, bool visibleOnly) const
{
    std::vector<View*> views;
    const View* start = under ? under : m_window.get();
    if (!start)
        start = core::Application::current().keyWindow().get();
    if (!start)
        return views;
    std::function<void(View&)> visit = [&](View& view) {
        if (visibleOnly && (view.isHidden() || view.alpha() < 0.01))
            return;
        views.push_back(&view);
        for (const auto& child : view.subviews())
            visit(*child);
    };
    visit(const_cast<View&>(*start));
    if (visibleOnly)
        std::erase_if(views, [](View* view) { return !view->isEffectivelyVisible(); });
    return views;
}

View* UiDriver::findText(const std::string& text, const View* under) const
{
    auto all = findAllText(text, under);
    return all.empty() ? nullptr : all.front();
}

std::vector<View*> UiDriver::findAllText(const std::string& text, const View* under) const
{
    std::vector<View*> found;
    for (View* view : walk(under, true)) {
        if (view->visibleText() == text)
            found.push_back(view);
    }
    return found;
}

View* UiDriver::findTextContaining(const std::string& part, const View* under) const
{
    for (View* view : walk(under, true)) {
        if (view->visibleText().find(part) != std::string::npos)
            return view;
    }
    return nullptr;
}

View* UiDriver::findTag(int tag, const View* under) const
{
    for (View* view : walk(under, false)) {
        if (view->tag() == tag)
            return view;
    }
    return nullptr;
}

View* UiDriver::findIdentifier(const std::string& identifier, const View* under) const
{
    for (View* view : walk(under, false)) {
        if (view->accessibilityIdentifier() == identifier)
            return view;
    }
    return nullptr;
}

std::vector<std::string> UiDriver::visibleTexts(const View* under) const
{
    std::vector<std::string> texts;
    for (View* view : walk(under, true)) {
        if (auto text = view->visibleText(); !text.empty())
            texts.push_back(std::move(text));
    }
    return texts;
}

::testing::AssertionResult UiDriver::failure(const std::string& what) const
{
    return ::testing::AssertionFailure() << what << "\nWindow:\n" << outline();
}

::testing::AssertionResult UiDriver::touchPoint(View& view, ui::Point& point) const
{
    ui::Window* host = view.window();
    if (!host)
        return failure("not in a window: " + view.describe());
    host->layoutPass();
    if (!view.isEffectivelyVisible())
        return failure("not visible: " + view.describe());
    if (auto* control = dynamic_cast<ui::Control*>(&view); control && !control->isEnabled())
        return failure("disabled: " + view.describe());
    const ui::Rect shown = view.frameInWindow().intersection(host->bounds());
    if (shown.isEmpty())
        return failure("off screen: " + view.describe());
    point = { shown.midX(), shown.midY() };
    View* hit = host->hitTest(point);
    // A view that takes no touches passes them to the view behind it up the tree; any other view
    // on top covers it.
    if (!hit || !(hit->isDescendantOf(view) || view.isDescendantOf(*hit)))
        return failure("covered: " + view.describe() + "\n  by: " + (hit ? hit->describe() : std::string("nothing")));
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult UiDriver::tap(View& view)
{
    ui::Point point;
    if (auto reachable = touchPoint(view, point); !reachable)
        return reachable;
    auto host = std::static_pointer_cast<ui::Window>(view.window()->shared_from_this());
    host->sendTap(point);
    pump();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult UiDriver::tapText(const std::string& text)
{
    m_environment.pump();
    View* view = findText(text);
    if (!view)
        return failure("no visible view shows \"" + text + "\"");
    return tap(*view);
}

::testing::AssertionResult UiDriver::type(ui::TextField& field, const std::string& text)
{
    if (!field.isFirstResponder()) {
        if (auto tapped = tap(field); !tapped)
            return tapped;
        if (!field.isFirstResponder())
            return failure("does not take focus: " + field.describe());
    }
    for (std::size_t offset = 0; offset < text.size();) {
        const auto character = core::Unicode::decode(text, offset);
        field.insertText(text.substr(offset, character.size));
        offset += character.size;
    }
    pump();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult UiDriver::type(ui::TextView& view, const std::string& text)
{
    if (!view.isFirstResponder()) {
        if (auto tapped = tap(view); !tapped)
            return tapped;
        if (!view.isFirstResponder())
            return failure("does not take focus: " + view.describe());
    }
    for (std::size_t offset = 0; offset < text.size();) {
        const auto character = core::Unicode::decode(text, offset);
        view.insertText(text.substr(offset, character.size));
        offset += character.size;
    }
    pump();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult UiDriver::clear(ui::TextField& field)
{
    if (!field.isFirstResponder()) {
        if (auto tapped = tap(field); !tapped)
            return tapped;
    }
    while (!field.text().empty()) {
        const auto before = field.text();
        field.deleteBackward();
        if (field.text() == before)
            return failure("the field refuses to delete: " + field.describe());
    }
    pump();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult UiDriver::swipe(View& view, ui::SwipeDirection direction)
{
    ui::Point point;
    if (auto reachable = touchPoint(view, point); !reachable)
        return reachable;
    if (!view.window()->sendSwipe(point, direction))
        return failure("nothing takes the swipe on " + view.describe());
    pump();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult UiDriver::drag(View& view, double dx, double dy)
{
    ui::Point point;
    if (auto reachable = touchPoint(view, point); !reachable)
        return reachable;
    if (!view.window()->sendDrag(point, { point.x + dx, point.y + dy }))
        return failure("nothing scrolls that way under " + view.describe());
    pump();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult UiDriver::scrollTo(ui::ScrollView& scrollView, ui::Point offset)
{
    ui::Point point;
    if (auto reachable = touchPoint(scrollView, point); !reachable)
        return reachable;
    const ui::Point from = scrollView.contentOffset();
    const ui::Point translation { from.x - offset.x, from.y - offset.y };
    if ((translation.x != 0 && !scrollView.canScroll(ui::ScrollAxis::horizontal))
        || (translation.y != 0 && !scrollView.canScroll(ui::ScrollAxis::vertical)))
        return failure("cannot scroll that way: " + scrollView.describe());
    if (translation.x != 0 || translation.y != 0)
        scrollView.drag(translation);
    pump();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult UiDriver::swipeBack()
{
    ui::ViewController* top = topScreen();
    ui::NavigationController* navigation = top ? top->navigationController() : nullptr;
    if (!navigation)
        return failure("the top screen is in no navigation stack");
    if (!navigation->performInteractivePop())
        return failure("the edge swipe does not pop " + top->className());
    pump();
    return ::testing::AssertionSuccess();
}

void UiDriver::pump()
{
    m_environment.pump();
}

void UiDriver::advance(double seconds)
{
    m_environment.advance(seconds);
}

ui::ViewController* UiDriver::topScreen() const
{
    auto key = m_window ? m_window : core::Application::current().keyWindow();
    return key ? key->topViewController() : nullptr;
}

std::vector<View*> UiDriver::overlays() const
{
    std::vector<View*> views;
    auto key = m_window ? m_window : core::Application::current().keyWindow();
    if (!key)
        return views;
    const auto& root = key->rootViewController();
    for (const auto& child : key->subviews()) {
        if (!root || !root->isViewLoaded() || child != root->view())
            views.push_back(child.get());
    }
    return views;
}

std::string UiDriver::outline() const
{
    auto key = m_window ? m_window : core::Application::current().keyWindow();
    return key ? key->outline() : std::string("(no window)\n");
}

bool UiDriver::screenshot(const std::filesystem::path& path) const
{
    auto key = m_window ? m_window : core::Application::current().keyWindow();
    if (!key)
        return false;
    key->layoutPass();
    return ui::Renderer::writePng(*key, path);
}

std::optional<std::filesystem::path> UiDriver::screenshotNamed(const std::string& name) const
{
    std::filesystem::path folder = m_environment.folder();
    if (const char* shots = std::getenv("GAMEBOX_TEST_SHOTS"); shots && *shots) {
        folder = shots;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    auto path = folder / (name + ".png");
    if (!screenshot(path))
        return std::nullopt;
    return path;
}

} // namespace platform::testing

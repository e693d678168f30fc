#include "platform/core/Clock.h"
#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"
#include "platform/host/DesktopWindow.h"
#include "platform/host/VirtualDisplay.h"
#include "platform/host/WindowDriver.h"
#include "platform/sdk/SlideCaptchaView.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TouchTracker.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/desktop/ProcessCopy.h"
#include "tests/desktop/XTestInput.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <stdlib.h>

using namespace platform::ui;
using platform::host::DesktopWindow;
using platform::host::VirtualDisplay;

namespace {

// The generous ceiling of every wait on the window: a loaded machine may be slow, a working window
// is never this slow.
constexpr double patience = 30;

// What went wrong, gathered in the copy of this process that holds the window: it says it on standard
// error and ends with its status, without the leak check that the desktop's libraries would fail.
class Findings {
public:
    void check(bool ok, const std::string& what)
    {
        if (!ok)
            m_problems += what + "\n";
    }
    [[noreturn]] void finish(const platform::testing::TestEnvironment& environment) const
    {
        std::fputs(m_problems.c_str(), stderr);
        std::fflush(stderr);
        endProcessCopy(environment, m_problems.empty() ? 0 : 1);
    }

private:
    std::string m_problems;
};

std::string number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// The app's side of a window test: an environment on real time (the window's loop waits on it), a key
// window with a navigation stack whose bar is hidden, and the desktop window showing it.
class WindowUnderTest {
public:
    WindowUnderTest(platform::testing::TestEnvironment& test, const std::string& display, double scale)
        : m_environment(std::make_shared<platform::core::Environment>(test.environment()))
    {
        ::setenv("DISPLAY", display.c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        m_environment->runLoop = std::make_shared<platform::core::RunLoop>(std::make_shared<platform::core::SteadyClock>());
        m_scope = std::make_unique<platform::core::EnvironmentScope>(m_environment);
        m_driver = std::make_unique<platform::host::WindowDriver>(*m_environment->runLoop);
        std::string error;
        desktop = DesktopWindow::open(*m_environment->runLoop, *m_driver, "gamebox-input-test", scale, error);
        root = std::make_shared<ViewController>();
        root->view()->setBackgroundColor(Color::white());
        navigation = std::make_shared<NavigationController>(root);
        navigation->setNavigationBarHidden(true, false);
        window = Window::make();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    bool waitFor(const std::function<bool()>& condition) { return desktop && desktop->runUntil(condition, patience); }
    platform::graphics::Point at(Point point) const { return desktop->desktopPointOf(point); }

    std::unique_ptr<DesktopWindow> desktop;
    std::shared_ptr<ViewController> root;
    std::shared_ptr<NavigationController> navigation;
    std::shared_ptr<Window> window;

private:
    std::shared_ptr<platform::core::Environment> m_environment;
    std::unique_ptr<platform::core::EnvironmentScope> m_scope;
    std::unique_ptr<platform::host::WindowDriver> m_driver;
};

class DesktopInputWindowTest : public platform::testing::EnvironmentTest {
protected:
    static void SetUpTestSuite()
    {
        // Tall enough for the phone's screen at two pixels a point, 1624 high: a window is kept
        // inside its display.
        std::string error;
        display = VirtualDisplay::launch(error, VirtualDisplay::Use::desktop, { 1280, 1700 });
        if (display && !display->finishStart(error))
            display.reset();
    }
    static void TearDownTestSuite() { display.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(display) << "no X server: Xvfb is missing (scripts/install-deps.sh installs it)";
        // The window lives in a copy of this process started afresh (see DesktopWindowTest).
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }

    void scrollingThroughRealPointerEvents();
    void typingThroughRealKeys();

    static inline std::unique_ptr<VirtualDisplay> display;
};

void DesktopInputWindowTest::scrollingThroughRealPointerEvents()
{
    Findings findings;
    WindowUnderTest app(env, display->name(), 1);
    findings.check(app.desktop != nullptr, "no desktop window");
    if (!app.desktop)
        findings.finish(env);
    XTestInput person(display->name());

    // A long list that refreshes and loads more (ending both at once, as the app's lists do), and a
    // pager of three pages below it.
    auto list = View::make<ScrollView>(Rect { 0, 60, 375, 500 });
    list->setContentSize({ 375, 4000 });
    int refreshes = 0;
    int loads = 0;
    std::weak_ptr<RefreshControl> header;
    std::weak_ptr<RefreshControl> footer;
    auto made = RefreshHeader::make([&] {
        ++refreshes;
        header.lock()->endRefreshing();
    });
    made->setAutomaticallyChangesAlpha(true);
    header = made;
    list->setRefreshHeader(made);
    auto more = LoadMoreFooter::make([&] {
        ++loads;
        footer.lock()->endRefreshing();
    });
    footer = more;
    list->setLoadMoreFooter(more);
    app.root->view()->addSubview(list);
    auto pager = View::make<ScrollView>(Rect { 0, 600, 375, 150 });
    pager->setContentSize({ 1125, 150 });
    pager->setPagingEnabled(true);
    pager->setBounces(false);
    app.root->view()->addSubview(pager);
    findings.check(app.waitFor([&] { return app.desktop->isShown(); }), "the window never came on the desktop");

    // A drag: the list follows while the button is still down, and stays where a resting pointer
    // lets it go.
    const double dragged = 200 - TouchTracker::tapSlop;
    person.moveTo(app.at({ 200, 450 }));
    person.press(30);
    for (int step = 1; step <= 10; ++step)
        person.moveTo(app.at({ 200, 450.0 - 20 * step }), 16);
    person.flush();
    findings.check(app.waitFor([&] { return list->contentOffset().y >= dragged - 0.5; }) && list->isDragging() && app.window->isTouching(),
        "the list does not follow the held pointer: offset " + number(list->contentOffset().y));
    person.release(200);
    person.flush();
    app.waitFor([&] { return !app.window->isTouching() && !list->isDecelerating(); });
    findings.check(list->contentOffset().y == dragged, "let go at rest, the list moved on to " + number(list->contentOffset().y));

    // Let go while moving (1250 points a second), it coasts on well past where the pointer left it.
    list->setContentOffset({ 0, 0 });
    person.moveTo(app.at({ 200, 450 }));
    person.press(30);
    for (int step = 1; step <= 10; ++step)
        person.moveTo(app.at({ 200, 450.0 - 20 * step }), 16);
    person.release(0);
    person.flush();
    findings.check(app.waitFor([&] { return list->contentOffset().y > dragged + 300 && !app.window->isTouching() && !list->isDecelerating(); }),
        "the fling carried the list only to " + number(list->contentOffset().y) + " (touching " + number(app.window->isTouching())
            + ", dragging " + number(list->isDragging()) + ", decelerating " + number(list->isDecelerating()) + ", refreshes "
            + number(refreshes) + ", loads " + number(loads) + ")");

    // Flung towards its end from well inside, it coasts past the end and springs back to it.
    const double end = list->maximumContentOffset().y;
    list->setContentOffset({ 0, end - 400 });
    person.moveTo(app.at({ 200, 450 }));
    person.press(30);
    for (int step = 1; step <= 8; ++step)
        person.moveTo(app.at({ 200, 450.0 - 25 * step }), 12);
    person.release(0);
    person.flush();
    double farthest = 0;
    findings.check(app.waitFor([&] {
        farthest = std::max(farthest, list->contentOffset().y);
        return farthest > end && !app.window->isTouching() && !list->isDecelerating();
    }) && list->contentOffset().y == end,
        "flung into its end the list went to " + number(farthest) + " and rests at " + number(list->contentOffset().y) + ", its end "
            + number(end));

    // Pulled down past its top, the header shows while the pointer holds it and refreshes once let go.
    list->setContentOffset({ 0, 0 });
    person.moveTo(app.at({ 200, 150 }));
    person.press(30);
    for (int step = 1; step <= 10; ++step)
        person.moveTo(app.at({ 200, 150.0 + 25 * step }), 20);
    person.flush();
    findings.check(app.waitFor([&] { return made->pullDistance() >= made->frame().height(); }) && made->alpha() > 0.9,
        "pulled 250 points the header is " + number(made->pullDistance()) + " points in sight at alpha " + number(made->alpha()));
    findings.check(refreshes == 0, "refreshed before the pointer let go");
    person.release(200);
    person.flush();
    findings.check(app.waitFor([&] { return refreshes == 1 && !list->isDecelerating(); }) && list->contentOffset().y == 0,
        "let go past the header: " + std::to_string(refreshes) + " refreshes, the list resting at " + number(list->contentOffset().y));

    // A quick flick on the pager lands on the next page.
    person.moveTo(app.at({ 300, 675 }));
    person.press(30);
    for (int step = 1; step <= 5; ++step)
        person.moveTo(app.at({ 300.0 - 16 * step, 675 }), 10);
    person.release(0);
    person.flush();
    findings.check(app.waitFor([&] { return !app.window->isTouching() && !pager->isDecelerating() && pager->contentOffset().x == 375; }),
        "the flicked pager rests at " + number(pager->contentOffset().x));

    // The wheel at the list's end loads more.
    list->setContentOffset(list->maximumContentOffset());
    person.moveTo(app.at({ 200, 300 }));
    person.wheel(2);
    person.flush();
    findings.check(app.waitFor([&] { return loads == 1; }), "two wheel notches past the end loaded " + std::to_string(loads) + " times");

    // The slide captcha's knob follows the pointer along its track; let go at the end, it is solved.
    int slides = 0;
    auto captcha = std::make_shared<platform::sdk::SlideCaptchaView>(app.window->bounds(), platform::sdk::CaptchaBackdrop::light,
        [&] { ++slides; }, [] { });
    app.window->addSubview(captcha);
    findings.check(app.waitFor([&] { return captcha->slider().frameInWindow().width() > 0; }), "the captcha never laid out");
    const Rect track = captcha->slider().frameInWindow();
    person.moveTo(app.at({ track.x() + 20, track.midY() }));
    person.press(30);
    for (int step = 1; step <= 10; ++step)
        person.moveTo(app.at({ track.x() + 20 + (track.width() + 10) * step / 10, track.midY() }), 16);
    person.flush();
    findings.check(app.waitFor([&] { return captcha->slider().subviews().back()->frame().maxX() >= track.width() - 0.5; }),
        "the knob does not follow the pointer to the track's end");
    findings.check(slides == 0, "the captcha was solved before the pointer let go");
    person.release(30);
    person.flush();
    findings.check(app.waitFor([&] { return slides == 1; }), "dragged to the end and let go, the captcha was not solved");
    captcha->removeFromSuperview();

    // A drag from the left edge carries the top screen along and takes it off the stack.
    auto pushed = std::make_shared<ViewController>();
    pushed->view()->setBackgroundColor(Color::fromRGB(0xEEEEEE));
    app.navigation->pushViewController(pushed, true);
    person.moveTo(app.at({ 3, 400 }));
    person.press(30);
    for (int step = 1; step <= 10; ++step)
        person.moveTo(app.at({ 3.0 + 25 * step, 400 }), 16);
    person.flush();
    findings.check(app.waitFor([&] { return pushed->view()->frame().x() > 200; }),
        "the screen does not follow the edge swipe: at " + number(pushed->view()->frame().x()));
    person.release(0);
    person.flush();
    findings.check(app.waitFor([&] { return app.navigation->viewControllers().size() == 1; }), "the edge swipe did not go back");
    findings.finish(env);
}

void DesktopInputWindowTest::typingThroughRealKeys()
{
    Findings findings;
    WindowUnderTest app(env, display->name(), 2);
    findings.check(app.desktop && app.desktop->scale() == 2, "no window at twice the points");
    if (!app.desktop)
        findings.finish(env);
    XTestInput person(display->name());

    // A pushed form of two fields in the middle of the screen, where the window at 2x lies on the display.
    auto form = std::make_shared<ViewController>();
    form->view()->setBackgroundColor(Color::white());
    std::shared_ptr<TextField> fields[2];
    for (int i = 0; i < 2; ++i) {
        fields[i] = View::make<TextField>(Rect { 40, 330.0 + 70 * i, 295, 44 });
        fields[i]->setBackgroundColor(Color::fromRGB(0xF4F4F4));
        form->view()->addSubview(fields[i]);
    }
    app.navigation->pushViewController(form, false);
    findings.check(app.waitFor([&] { return app.desktop->isShown(); }), "the window never came on the desktop");

    // A click gives the field its blinking caret; keys type into it.
    person.moveTo(app.at({ 150, 352 }));
    person.press(30);
    person.release(30);
    person.flush();
    findings.check(app.waitFor([&] { return fields[0]->isFirstResponder() && fields[0]->isCaretShown(); }), "a click shows no caret");
    findings.check(app.waitFor([&] { return !fields[0]->isCaretShown(); }), "the caret does not blink");
    person.type("hello");
    person.flush();
    findings.check(app.waitFor([&] { return fields[0]->text() == "hello"; }), "typed \"hello\", the field has \"" + fields[0]->text() + "\"");

    // A click at the field's start puts the caret there; End and Shift+Home move and select.
    person.moveTo(app.at({ 41, 352 }));
    person.press(30);
    person.release(30);
    person.flush();
    findings.check(app.waitFor([&] { return fields[0]->selectedRange() == platform::graphics::TextRange { 0, 0 }; }),
        "a click at the start leaves the caret at " + std::to_string(fields[0]->selectedRange().location));
    person.key(XK_End);
    person.key(XK_Home, { XK_Shift_L });
    person.flush();
    findings.check(app.waitFor([&] { return fields[0]->selectedRange() == platform::graphics::TextRange { 0, 5 }; }),
        "End and Shift+Home do not select the field's text");

    // Ctrl+C puts it on the desktop's clipboard, where another program reads it.
    person.key(XK_c, { XK_Control_L });
    person.flush();
    std::optional<std::string> copied;
    app.waitFor([&] {
        copied = person.clipboardText([&] { app.desktop->runFor(0.02); }, 2);
        return copied == "hello";
    });
    findings.check(copied == "hello", "the desktop's clipboard holds \"" + copied.value_or("(nothing)") + "\"");

    // Tab goes to the next field; Ctrl+V pastes what another program copied.
    person.key(XK_Tab);
    person.flush();
    findings.check(app.waitFor([&] { return fields[1]->isFirstResponder(); }), "Tab does not move to the next field");
    {
        ClipboardOwner other(display->name(), "粘贴的文字");
        findings.check(other.owns(), "the other program did not get the clipboard");
        person.key(XK_v, { XK_Control_L });
        person.flush();
        findings.check(app.waitFor([&] { return fields[1]->text() == "粘贴的文字"; }), "Ctrl+V pasted \"" + fields[1]->text() + "\"");
    }

    // Escape takes the focus away, then goes back; Alt+Left goes back too.
    person.key(XK_Escape);
    person.flush();
    findings.check(app.waitFor([&] { return !fields[1]->isFirstResponder(); }), "Escape leaves the field focused");
    findings.check(app.navigation->topViewController() == form.get(), "the first Escape already went back");
    person.key(XK_Escape);
    person.flush();
    findings.check(app.waitFor([&] { return app.navigation->topViewController() == app.root.get(); }), "Escape does not go back");
    app.navigation->pushViewController(form, false);
    person.key(XK_Left, { XK_Alt_L });
    person.flush();
    findings.check(app.waitFor([&] { return app.navigation->topViewController() == app.root.get(); }), "Alt+Left does not go back");
    findings.finish(env);
}

} // namespace

TEST_F(DesktopInputWindowTest, ThePointerDragsFlingsPullsPagesAndSwipesBackInARealWindow)
{
    EXPECT_EXIT(scrollingThroughRealPointerEvents(), ::testing::ExitedWithCode(0), "");
}

TEST_F(DesktopInputWindowTest, KeysTypeMoveTheCaretSelectCopyPasteTabAndGoBackInARealWindowAtTwiceThePoints)
{
    EXPECT_EXIT(typingThroughRealKeys(), ::testing::ExitedWithCode(0), "");
}

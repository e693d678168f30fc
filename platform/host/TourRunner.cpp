#include "platform/host/TourRunner.h"

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/SafeJson.h"
#include "platform/host/HostLoop.h"
#include "platform/host/ScreenWords.h"
#include "platform/host/WindowActivity.h"
#include "platform/host/WindowDump.h"
#include "platform/graphics/Image.h"
#include "platform/sdk/VideoPictureView.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

namespace platform::host {

namespace {

// A text as a string of the page's script; a byte that is not UTF-8 is written as U+FFFD.
std::string scriptString(const std::string& text)
{
    return core::SafeJson::write(nlohmann::json(text)).value_or("\"\"");
}

} // namespace

TourRunner::TourRunner(WindowDriver& driver, HostLoop& loop, std::filesystem::path shots, Options options)
    : m_driver(driver)
    , m_loop(loop)
    , m_shots(std::move(shots))
    , m_options(options)
{
}

DriveResult TourRunner::tap(const std::string& text)
{
    // On the loop's own time, so a loop that lets time pass on a test's clock gives up at once.
    const double giveUpAt = m_loop.now() + patienceSeconds;
    for (;;) {
        ui::View* target = nullptr;
        std::optional<ui::Point> link;
        web::WebView* page = nullptr;
        m_loop.runUntil([&] {
            target = m_driver.findTappable(text);
            link = target ? std::nullopt : m_driver.findLinkShowing(text);
            page = target || link ? nullptr : m_driver.findPageShowing(text);
            return target || link || page;
        }, std::max(0.0, giveUpAt - m_loop.now()));
        if (target)
            return m_driver.tap(*target);
        // A link within a label's text, such as an agreement named in a notice.
        if (link)
            return m_driver.tapAt(*link);
        // A web page shows the text: its element showing exactly that is tapped, as a finger would.
        if (page) {
            std::optional<bool> tapped;
            page->tapElementShowingText(text, [&tapped](bool found) { tapped = found; });
            m_loop.runUntil([&] { return tapped.has_value(); }, std::max(0.0, giveUpAt - m_loop.now()));
            if (tapped.value_or(false)) {
                m_driver.pump();
                return DriveResult::success();
            }
            // The text is part of a longer one for now; the page may still change.
            m_loop.runFor(std::min(pageRetrySeconds, std::max(0.0, giveUpAt - m_loop.now())));
        }
        if (m_loop.now() >= giveUpAt || m_loop.hasEnded())
            break;
    }
    // When nothing became reachable, the driver says why the view cannot be tapped.
    return m_driver.tapTextOrName(text);
}

DriveResult TourRunner::untilTaken(const std::function<DriveResult()>& act)
{
    const double giveUpAt = m_loop.now() + patienceSeconds;
    for (;;) {
        auto result = act();
        if (result || m_loop.now() >= giveUpAt || m_loop.hasEnded())
            return result;
        m_loop.runFor(std::min(pageRetrySeconds, giveUpAt - m_loop.now()));
    }
}

DriveResult TourRunner::pick(const std::string& file)
{
    ui::ImagePickerController* picker = nullptr;
    m_loop.runUntil([&] { return (picker = dynamic_cast<ui::ImagePickerController*>(m_driver.topScreen())) != nullptr; }, patienceSeconds);
    if (!picker)
        return m_driver.failure("no photo picker is on screen");
    auto image = graphics::Image::fromFile(file);
    if (!image)
        return { false, "no PNG or JPEG picture at " + file };
    picker->finishPicking(std::move(image));
    m_driver.pump();
    return DriveResult::success();
}

DriveResult TourRunner::expect(const std::string& text, bool shown)
{
    const auto agrees = [&] { return (m_driver.findTextContaining(text) != nullptr) == shown; };
    if (m_loop.runUntil(agrees, patienceSeconds))
        return DriveResult::success();
    return m_driver.failure(shown ? "nothing visible shows \"" + text + "\"" : "still visible: \"" + text + "\"");
}

DriveResult TourRunner::expectVideoFrame()
{
    const auto showsFrame = [&] {
        for (const ui::View* view : m_driver.walk(nullptr, true)) {
            const auto* picture = dynamic_cast<const sdk::VideoPictureView*>(view);
            if (picture && picture->picture())
                return true;
        }
        return false;
    };
    if (m_loop.runUntil(showsFrame, patienceSeconds))
        return DriveResult::success();
    return m_driver.failure("no visible video shows a frame");
}

std::filesystem::path TourRunner::shotPath(const std::string& name, const std::string& extension)
{
    std::error_code error;
    std::filesystem::create_directories(m_shots, error);
    ++m_shotsTaken;
    if (!m_options.numberShots)
        return m_shots / (name + extension);
    char number[16];
    std::snprintf(number, sizeof number, "%03d-", m_shotsTaken);
    return m_shots / (number + name + extension);
}

void TourRunner::settle()
{
    m_busyNote.clear();
    const double startedAt = m_loop.now();
    std::vector<std::string> busy;
    m_loop.runUntil([&] {
        busy = WindowActivity::busy(m_driver);
        // Past settleSeconds only a web page's first picture is worth the wait: without it the shot
        // shows a blank page, however busy the machine.
        return busy.empty() || (m_loop.now() - startedAt >= settleSeconds && !WindowActivity::awaitsPagePicture(m_driver));
    }, patienceSeconds);
    if (!busy.empty()) {
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%.0f", m_loop.now() - startedAt);
        m_busyNote = "still busy after " + std::string(seconds) + " s: " + WindowActivity::describe(busy);
    }
}

DriveResult TourRunner::run(const TourStep& step)
{
    using Kind = TourStep::Kind;
    switch (step.kind) {
    case Kind::wait:
        m_loop.runFor(step.seconds);
        return DriveResult::success();
    case Kind::tap:
        return tap(step.text);
    case Kind::tapAt:
        return untilTaken([&] { return m_driver.tapAt(step.point); });
    case Kind::tapTab:
        return m_driver.tapTab(step.tabIndex);
    case Kind::type:
        return m_driver.typeIntoFirstResponder(step.text);
    case Kind::back:
        return untilTaken([&] { return m_driver.swipeBack(); });
    case Kind::swipe:
        return untilTaken([&] { return m_driver.swipeWindow(step.direction); });
    case Kind::shot: {
        settle();
        const auto path = shotPath(step.text, ".png");
        if (!m_driver.screenshot(path))
            return { false, "cannot draw the window into " + path.string() };
        return DriveResult::success();
    }
    case Kind::draw:
        if (!m_driver.draw())
            return { false, "cannot draw the window" };
        return DriveResult::success();
    case Kind::dump: {
        settle();
        const auto path = shotPath(step.text, ".json");
        if (!WindowDump::write(m_driver, path))
            return { false, "cannot write " + path.string() };
        return DriveResult::success();
    }
    case Kind::expect:
        return expect(step.text, true);
    case Kind::expectNot:
        return expect(step.text, false);
    case Kind::expectVideo:
        return expectVideoFrame();
    case Kind::background:
        core::Application::current().enterBackground();
        m_driver.pump();
        return DriveResult::success();
    case Kind::foreground:
        core::Application::current().enterForeground();
        m_driver.pump();
        return DriveResult::success();
    case Kind::pick:
        return pick(step.text);
    case Kind::openURL:
        core::Application::current().openWithURL(step.text);
        m_driver.pump();
        return DriveResult::success();
    case Kind::openLink:
        if (const auto& delegate = core::Application::current().delegate())
            delegate->continueUserActivity(step.text);
        m_driver.pump();
        return DriveResult::success();
    case Kind::pageMessage:
    case Kind::pageLink:
    case Kind::pagePanel:
        return drivePage(step);
    }
    return DriveResult::success();
}

DriveResult TourRunner::drivePage(const TourStep& step)
{
    using Kind = TourStep::Kind;
    web::WebView* page = nullptr;
    m_loop.runUntil([&] { return (page = m_driver.onScreenPage()) != nullptr; }, patienceSeconds);
    if (!page)
        return m_driver.failure("no web page is on screen");
    if (step.kind == Kind::pageMessage) {
        // A body that is no JSON is the text the page posts.
        nlohmann::json body = step.detail.empty() ? nlohmann::json() : nlohmann::json::parse(step.detail, nullptr, false);
        if (body.is_discarded())
            body = step.detail;
        if (!page->deliverScriptMessage(step.text, body))
            return m_driver.failure("the page has no handler for \"" + step.text + "\"");
    } else if (step.kind == Kind::pageLink) {
        if (!page->simulateLinkNavigation(step.text))
            page->evaluateJavaScript("window.location.href = " + scriptString(step.text) + ";");
    } else if (!page->recordingEngine()) {
        // A real page opens its panel from its own script, and waits in it for the answer.
        const std::string panel = step.text == "alert" || step.text == "confirm" ? step.text : std::string("prompt");
        page->evaluateJavaScript(panel + "(" + scriptString(step.detail) + ")");
    } else if (step.text == "alert") {
        page->runJavaScriptAlert(step.detail);
    } else if (step.text == "confirm") {
        page->runJavaScriptConfirm(step.detail);
    } else {
        page->runJavaScriptPrompt(step.detail);
    }
    m_driver.pump();
    return DriveResult::success();
}

std::string TourRunner::screenOutline() const
{
    const ui::ViewController* top = m_driver.topScreen();
    std::string line = "  on " + (top ? top->className() : std::string("no screen"));
    if (const ui::TabBarController* tabs = m_driver.tabBarController())
        line += ", tab " + std::to_string(tabs->selectedIndex()) + " of " + std::to_string(tabs->viewControllers().size());
    std::string over;
    for (const ui::View* overlay : m_driver.overlays()) {
        if (!overlay->isHidden())
            over += (over.empty() ? "; over it: " : ", ") + overlay->className();
    }
    return line + over;
}

TourResult TourRunner::run(const Tour& tour, std::ostream& log)
{
    using Outcome = TourResult::Outcome;
    const auto where = [](const TourStep& step) { return "line " + std::to_string(step.line) + ": " + step.source; };
    std::string lastScreen;
    for (std::size_t i = 0; i < tour.steps.size(); ++i) {
        const TourStep& step = tour.steps[i];
        if (m_loop.stopSignal())
            return { Outcome::stopped, "before " + where(step) };
        if (m_loop.hasEnded())
            return { Outcome::failed, "the app ended before " + where(step) };
        if (m_options.logSteps)
            log << "step " << step.line << ": " << step.source << std::endl;
        m_driver.pump();
        m_busyNote.clear();
        const auto result = run(step);
        // A step cut short by the stop did not fail: the person ended the tour.
        if (m_loop.stopSignal())
            return { Outcome::stopped, "at " + where(step) };
        if (!result)
            return { Outcome::failed, "line " + std::to_string(step.line) + " failed: " + step.source + "\n" + result.message };
        if (m_options.logSteps) {
            log << screenOutline() << std::endl;
        } else if (auto screen = ScreenWords::of(m_driver); screen && *screen != lastScreen) {
            // One line for each screen that comes, at the step that brought it, in the app's words: a
            // page that names itself once loaded gets its line then.
            log << "line " << step.line << ": " << *screen << std::endl;
            lastScreen = std::move(*screen);
        }
        if (!m_busyNote.empty())
            log << "line " << step.line << ": " << step.source << ", " << m_busyNote << std::endl;
    }
    return {};
}

} // namespace platform::host

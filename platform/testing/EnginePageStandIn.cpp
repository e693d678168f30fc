/*
 * Lets a test act on pages of a live web engine by running the run loop in real time until
 * something observable happens. endLoad waits for a load to finish, while befall draws a failure,
 * sets it off and waits for its effect; both answer a sentence on what happened, or nothing when
 * nothing did. Running the loop can destroy the page, so the waits hold a weak pointer and ask it
 * before they touch the page.
 */
#include "platform/testing/EnginePageStandIn.h"

#include "platform/core/RunLoop.h"
#include "platform/testing/SeededRandom.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>

namespace platform::testing {

EnginePageStandIn::EnginePageStandIn(core::RunLoop& runLoop, std::function<void()> killWebProcess)
    : m_runLoop(runLoop)
    , m_killWebProcess(std::move(killWebProcess))
{
}

// The second argument goes unused, since these loads end in their own time. No answer means that
// the page was not loading, has a recording engine, or was still loading when the patience ran
// out.
std::optional<std::string> EnginePageStandIn::endLoad(web::WebView& page, double)
{
    if (!page.isLoading() || page.recordingEngine())
        return std::nullopt;
    const std::weak_ptr<const ui::View> alive = page.shared_from_this();
    if (!m_runLoop.runUntil([&] { return alive.expired() || !page.isLoading(); }, loadPatienceSeconds))
        return std::nullopt;
    // This check has to come before hasEndedPage, which would otherwise be called on a page that
    // is gone.
    if (alive.expired())
        return "the page went while it loaded";
    return page.hasEndedPage() ? "the page's process ended while it loaded" : "the page's load ended";
}

// The flag is shared with the callback because the wait can end first, by the time limit or a
// covering panel, and a late answer must still have somewhere to write.
void EnginePageStandIn::waitForAnswer(web::WebView& page)
{
    // The answer comes once the page's process runs again, or as a failure once it has ended.
    auto answered = std::make_shared<bool>(false);
    page.evaluateJavaScript("0", [answered](const nlohmann::json&, const auto&) { *answered = true; });
    const std::weak_ptr<const ui::View> alive = page.shared_from_this();
    m_runLoop.runUntil([&] { return *answered || alive.expired() || page.hasEndedPage() || isCovered(page); }, loadPatienceSeconds);
}

// Tests one point, the middle of the page's visible part: a hit on the page or on a view inside it
// means uncovered. A page without a window counts as covered, which ends the wait for it.
bool EnginePageStandIn::isCovered(const web::WebView& page)
{
    ui::Window* window = page.window();
    if (!window)
        return true;
    const ui::Rect shown = page.frameInWindow().intersection(window->bounds());
    const ui::View* hit = window->hitTest({ shown.midX(), shown.midY() });
    return !hit || (hit != &page && !hit->isDescendantOf(page));
}

void EnginePageStandIn::waitASecond(const std::function<bool()>& settled)
{
    m_runLoop.runUntil(settled, 1);
}

bool EnginePageStandIn::showsPage(const web::WebView& page) const
{
    return !page.recordingEngine() && !page.hasEndedPage() && (!page.title().empty() || !page.pageText().empty());
}

std::optional<std::string> EnginePageStandIn::befall(web::WebView& page, SeededRandom& random)
{
    // The chance is drawn last, so a page that nothing can befall takes no number from the random
    // sequence.
    if (page.recordingEngine() || page.hasEndedPage() || !random.chance(befallShare))
        return std::nullopt;
    // Draws 0 and 1 are the endless script and the dead process; the three others all show a
    // panel, whose type is a further draw.
    switch (random.below(5)) {
    case 0:
        page.evaluateJavaScript("for (;;) { }");
        waitForAnswer(page);
        return "the page's script runs forever";
    case 1:
        m_killWebProcess();
        waitForAnswer(page);
        return "the page's web process dies";
    default: {
        struct Panel {
            const char* function;
            const char* name;
        };
        static const std::array<Panel, 3> panels { { { "alert", "an alert" }, { "confirm", "a confirm" }, { "prompt", "a prompt" } } };
        const Panel& panel = random.pick(panels);
        // Quoted as JSON, which is a script's string literal too.
        const std::string message = nlohmann::json(std::string(longPanelLength, 'x')).dump();
        // The page waits for the panel's answer: it answers nothing else until then.
        page.evaluateJavaScript(std::string(panel.function) + "(" + message + ")");
        // No answer is expected while the panel is up, so this wait normally ends through
        // isCovered.
        waitForAnswer(page);
        return std::string("the page shows ") + panel.name + " of " + std::to_string(longPanelLength) + " characters";
    }
    }
}

} // namespace platform::testing

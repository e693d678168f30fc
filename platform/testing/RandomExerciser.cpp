/*
 * Drives an app by random acts, all drawn from one seeded generator, so the order and number of
 * draws are part of what a seed means. step() looks at the current screen, performs one act and
 * returns a description of it; an act that finds nothing to work on falls back to another, as
 * typing does to tapping. Page loads end through the PageStandIn, and video events are delivered
 * to the recording players. stranded() and strandedAfterWaiting() judge whether a person could
 * still do anything, with the same touch tests that the acts use.
 */
#include "platform/testing/RandomExerciser.h"

#include "platform/core/Application.h"
#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/net/Url.h"
#include "platform/sdk/VideoPictureView.h"
#include "platform/testing/RecordingVideoPlayerFactory.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <algorithm>
#include <cstdio>

namespace platform::testing {

namespace {

// How long a person waits for a screen that offers nothing yet: past the time-outs of two requests
// in a row (a screen that waits for one answer before it asks for the next).
constexpr int patienceSeconds = 150;

// Patterns must take doubles only. A pattern with one placeholder ignores `b`, and text beyond 95
// characters is cut off.
std::string format(const char* pattern, double a, double b = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The pointers keep nothing alive, so they are for use before the app has a chance to change its
// views.
template<typename T>
std::vector<T*> visibleOfType(const host::WindowDriver& driver)
{
    std::vector<T*> found;
    for (ui::View* view : driver.walk(nullptr, true)) {
        if (auto* typed = dynamic_cast<T*>(view))
            found.push_back(typed);
    }
    return found;
}

// Whether a finger on the middle of the view's visible part lands on it (or on something inside it).
bool canTouch(ui::View& view)
{
    ui::Window* host = view.window();
    if (!host || !view.isEffectivelyVisible())
        return false;
    // A disabled control counts as out of reach even when nothing covers it.
    if (const auto* control = dynamic_cast<const ui::Control*>(&view); control && !control->isEnabled())
        return false;
    // Clipped to the window before the middle is taken: a row from y 700 to 900 in a window 800
    // high is tested at 750, the middle of its visible part, and not at 800, the window's edge.
    const ui::Rect shown = view.frameInWindow().intersection(host->bounds());
    if (shown.isEmpty())
        return false;
    // Something laid over that one point makes the view untouchable here, even if its edges are
    // free.
    ui::View* hit = host->hitTest({ shown.midX(), shown.midY() });
    return hit && (hit == &view || hit->isDescendantOf(view));
}

// Whether a finger can move the list's content, or pull it to load it again. A web page is no such
// list: its page is what counts.
bool canMove(const ui::ScrollView& list)
{
    if (dynamic_cast<const web::WebView*>(&list) || !list.isScrollEnabled())
        return false;
    const ui::Point low = list.minimumContentOffset();
    const ui::Point high = list.maximumContentOffset();
    // Room on either axis is enough. A list too short to scroll still counts when it has a refresh
    // header, since pulling it can bring new content.
    return high.x > low.x || high.y > low.y || list.refreshHeader();
}

} // namespace

// `pages` must not be null: the acts on a page and the stranded checks call it without testing.
RandomExerciser::RandomExerciser(core::RunLoop& runLoop, std::uint64_t seed, Vocabulary vocabulary,
    std::unique_ptr<PageStandIn> pages)
    : m_runLoop(runLoop)
    , m_driver(runLoop)
    , m_random(seed)
    , m_vocabulary(std::move(vocabulary))
    , m_pages(std::move(pages))
{
}

std::string RandomExerciser::step()
{
    m_driver.pump();
    // A person who has spent a while on one screen tends to leave it.
    const ui::ViewController* screen = m_driver.topScreen();
    // 0 on the step that first meets a screen, so the count passes 12 on the fourteenth step
    // there. From then on each step has a 30% chance of trying to leave, and goes on having it if
    // the attempt does not change the screen.
    m_actsOnLastScreen = screen == m_lastScreen ? m_actsOnLastScreen + 1 : 0;
    m_lastScreen = screen;
    if (m_actsOnLastScreen > 12 && m_random.chance(0.3)) {
        std::string done = leaveScreen();
        m_driver.pump();
        return done;
    }
    // A video on screen goes on whatever the person does: now and then its stream has news. (Drawn
    // only while one shows, so that the acts of a seed that meets none stay as they were.)
    if (const auto video = videoOnScreen(); video && m_random.chance(0.3)) {
        // `video` shares ownership of the player for the whole act, so the reference stays valid
        // even if the app lets its player go in answer to an event.
        std::string done = actOnVideo(*video);
        m_driver.pump();
        return done;
    }
    struct Act {
        int weight;
        std::string (RandomExerciser::*perform)();
    };
    // Relative weights, which happen to add up to 100 and so read as percentages. The total is
    // summed below, so a row can change without adjusting the others, but any change alters what
    // existing seeds do.
    static const Act acts[] = {
        { 34, &RandomExerciser::tapSomething },
        { 4, &RandomExerciser::tapAnywhere },
        { 7, &RandomExerciser::swipe },
        { 12, &RandomExerciser::dragAList },
        { 8, &RandomExerciser::typeSomething },
        { 7, &RandomExerciser::goBack },
        { 7, &RandomExerciser::changeTab },
        { 10, &RandomExerciser::letTimePass },
        { 8, &RandomExerciser::actOnPage },
        { 2, &RandomExerciser::visitAnotherApp },
        { 1, &RandomExerciser::beOpenedByAnotherApp },
    };
    int total = 0;
    for (const auto& act : acts)
        total += act.weight;
    // The draw walks down the table, losing each weight it passes. A draw of 40 loses 34 and then
    // 4, leaving 2, which is less than the 7 of the swipe, so the swipe is performed.
    int draw = static_cast<int>(m_random.below(static_cast<std::size_t>(total)));
    for (const auto& act : acts) {
        if (draw < act.weight) {
            std::string done = (this->*act.perform)();
            m_driver.pump();
            return done;
        }
        draw -= act.weight;
    }
    // Not reached while the draw is below the total, since the weights use it up first.
    return "nothing";
}

// ---- Acts ----

std::string RandomExerciser::tapSomething()
{
    auto candidates = actionableViews();
    // A few tries: the one drawn may be covered.
    for (int attempt = 0; attempt < 8 && !candidates.empty(); ++attempt) {
        // Drawn without putting back: a view that cannot be touched is erased, so the tries go to
        // different entries. When they run out, the tap goes to a random point.
        const std::size_t index = m_random.below(candidates.size());
        ui::View* view = candidates[index];
        if (canTouch(*view)) {
            // Described before the tap, which may take the view off the screen or destroy it.
            const std::string what = describe(*view);
            m_driver.tap(*view);
            return "tap " + what;
        }
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return tapAnywhere();
}

std::string RandomExerciser::tapAnywhere()
{
    const auto window = m_driver.window();
    if (!window)
        return "tap: no window";
    const ui::Point point { m_random.between(0, window->bounds().width()), m_random.between(0, window->bounds().height()) };
    m_driver.tapAt(point);
    return format("tap at %.0f,%.0f", point.x, point.y);
}

std::string RandomExerciser::swipe()
{
    static const ui::SwipeDirection directions[] = { ui::SwipeDirection::left, ui::SwipeDirection::right,
        ui::SwipeDirection::up, ui::SwipeDirection::down };
    static const char* const names[] = { "left", "right", "up", "down" };
    // The bound and both arrays must keep the same length and order, since one index serves the
    // direction and its name.
    const std::size_t index = m_random.below(4);
    m_driver.swipeWindow(directions[index]);
    return std::string("swipe ") + names[index];
}

std::string RandomExerciser::dragAList()
{
    std::vector<ui::ScrollView*> lists;
    for (auto* list : visibleOfType<ui::ScrollView>(m_driver)) {
        // Web views are scroll views too, but they are left to actOnPage.
        if (list->isScrollEnabled() && !dynamic_cast<web::WebView*>(list) && canTouch(*list))
            lists.push_back(list);
    }
    if (lists.empty())
        return swipe();
    ui::ScrollView& list = *m_random.pick(lists);
    const ui::Point low = list.minimumContentOffset();
    const ui::Point high = list.maximumContentOffset();
    // Two header heights past the end, to go well beyond where a refresh header of the default
    // height sits. With a height of 50 and offsets from 0 to 300, the targets are -100 and 400.
    const double pull = 2 * ui::RefreshControl::defaultHeight;
    // Starts from the present offset because each case changes one axis and leaves the other where
    // it is.
    ui::Point target = list.contentOffset();
    std::string how;
    switch (m_random.below(4)) {
    case 0:
        target.y = low.y - pull;
        how = "pulled down";
        break;
    case 1:
        target.y = high.y + pull;
        how = "pulled up";
        break;
    case 2:
        // Content smaller than its list can have a maximum below its minimum. The std::max then
        // shrinks the range to the single point `low.y` rather than handing over a reversed one.
        target.y = m_random.between(low.y, std::max(low.y, high.y));
        how = "scrolled";
        break;
    default:
        target.x = m_random.between(low.x, std::max(low.x, high.x));
        how = "scrolled sideways";
        break;
    }
    const std::string what = describe(list);
    m_driver.scrollTo(list, target);
    return how + " " + what;
}

std::string RandomExerciser::typeSomething()
{
    std::vector<ui::View*> inputs;
    for (ui::View* view : m_driver.walk(nullptr, true)) {
        if ((dynamic_cast<ui::TextField*>(view) || dynamic_cast<ui::TextView*>(view)) && canTouch(*view))
            inputs.push_back(view);
    }
    if (inputs.empty() || m_vocabulary.texts.empty())
        return tapSomething();
    ui::View& input = *m_random.pick(inputs);
    const std::string text = m_random.pick(m_vocabulary.texts);
    // Taken before typing, because the description includes the visible text, which typing may
    // change.
    const std::string what = describe(input);
    if (auto* field = dynamic_cast<ui::TextField*>(&input)) {
        // A field is emptied first in three cases of ten; a text view never is.
        if (m_random.chance(0.3))
            m_driver.clear(*field);
        m_driver.type(*field, text);
    } else {
        m_driver.type(dynamic_cast<ui::TextView&>(input), text);
    }
    return "type \"" + text + "\" into " + what;
}

std::string RandomExerciser::goBack()
{
    // When the button is chosen but none is found, control falls through to the swipe, so this act
    // always tries one of the two.
    if (m_random.chance(0.5)) {
        if (ui::View* back = m_driver.findTappable("back")) {
            m_driver.tap(*back);
            return "tap back";
        }
    }
    m_driver.swipeBack();
    return "swipe back";
}

std::string RandomExerciser::changeTab()
{
    ui::TabBarController* tabs = m_driver.tabBarController();
    if (!tabs || tabs->viewControllers().empty())
        return tapSomething();
    // The tab drawn may be the one already selected, so tapping the current tab is exercised as
    // well.
    const std::size_t index = m_random.below(tabs->viewControllers().size());
    m_driver.tapTab(index);
    return "tab " + std::to_string(index);
}

std::string RandomExerciser::letTimePass()
{
    // Mostly short pauses, with about one in seven long enough for slower timers and time-outs to
    // run out.
    const double seconds = m_random.chance(0.15) ? m_random.between(5, 40) : m_random.between(0.1, 3);
    m_runLoop.advance(seconds);
    return format("wait %.1f s", seconds);
}

std::string RandomExerciser::actOnPage()
{
    web::WebView* page = m_driver.onScreenPage();
    if (!page)
        return letTimePass();
    // In the other three cases of ten the page may be acted on while it loads, provided an earlier
    // page is still in sight.
    if (page->isLoading() && m_random.chance(0.7))
        return endLoad(*page);
    // A web view that has shown no page yet has nothing to post, show or follow.
    if (!m_pages->showsPage(*page))
        return page->isLoading() ? endLoad(*page) : letTimePass();
    // Holds the web view for the rest of the act: a message, panel or link runs the app's code,
    // which may drop its own reference while a method of the page is still running.
    auto keep = std::static_pointer_cast<web::WebView>(page->shared_from_this());
    // Asked before the draw below, so an event of the engine's own takes the place of the usual
    // act.
    if (auto befallen = m_pages->befall(*page, m_random))
        return *befallen;
    // Two of the five outcomes post a script message; a panel, a link and the passing of time have
    // one each.
    switch (m_random.below(5)) {
    case 0:
    case 1: {
        const auto names = page->configuration().userContentController()->scriptMessageHandlerNames();
        if (names.empty())
            return "the page posts nothing: it has no names";
        const std::string name = m_random.pick(names);
        const nlohmann::json body = m_vocabulary.bodies.empty() ? nlohmann::json("") : m_random.pick(m_vocabulary.bodies);
        // Drawn after the name and the body. Without a frame the message comes from the page
        // itself.
        if (const auto frame = someFrameOrigin()) {
            page->deliverScriptMessageFromFrame(*frame, name, body);
            return "a frame of " + *frame + " posts " + name + " " + body.dump();
        }
        page->deliverScriptMessage(name, body);
        return "the page posts " + name + " " + body.dump();
    }
    case 2: {
        const std::size_t kind = m_random.below(3);
        const std::string text = m_vocabulary.texts.empty() ? std::string("?") : m_random.pick(m_vocabulary.texts);
        if (kind == 0)
            page->runJavaScriptAlert(text);
        else if (kind == 1)
            page->runJavaScriptConfirm(text);
        else
            page->runJavaScriptPrompt(text, text);
        return std::string("the page shows ") + (kind == 0 ? "an alert" : kind == 1 ? "a confirm" : "a prompt");
    }
    case 3: {
        if (m_vocabulary.urls.empty())
            return "the page follows no link";
        const std::string url = m_random.pick(m_vocabulary.urls);
        const bool newWindow = m_random.chance(0.3);
        const auto frame = someFrameOrigin();
        // `frame` is empty when the page itself follows the link, and the returned text makes the
        // same distinction.
        page->simulateLinkNavigation(url, newWindow ? web::LinkTarget::newWindow : web::LinkTarget::thisFrame, frame);
        return (frame ? "a frame of " + *frame : std::string("the page")) + " follows " + url + (newWindow ? " in a new window" : "");
    }
    default:
        if (page->isLoading())
            return endLoad(*page);
        return letTimePass();
    }
}

std::string RandomExerciser::actOnVideo(RecordingVideoPlayer& player)
{
    // Cases 0 to 3 deliver a single piece of news. The remaining two of six run the longer
    // sequence of a loop, a swipe and a failure.
    switch (m_random.below(6)) {
    case 0:
        return showFirstFrame(player) ? "the video shows its first frame" : "the video has shown its first frame";
    case 1:
        player.deliverEvent(sdk::VideoPlayEvent::loading);
        return "the video waits for data";
    case 2:
        // Only a playing video can reach its end, so a paused one gets no event, which would be a
        // state the app never meets.
        if (!player.isPlaying())
            return "the video, paused, does not end";
        player.deliverEvent(sdk::VideoPlayEvent::playEnd);
        return "the video ends";
    case 3:
        player.deliverEvent(sdk::VideoPlayEvent::connectionFailed);
        return "the video's stream fails";
    default:
        return loopAndSwipeToAFailingVideo(player);
    }
}

std::string RandomExerciser::loopAndSwipeToAFailingVideo(RecordingVideoPlayer& player)
{
    // A second pass of the video that plays: it ends, and the app plays it again from its start.
    showFirstFrame(player);
    // Restarting is the app's own doing. It gets 0.1 to 0.5 s after the end to do so, and
    // playBegin is delivered only if the player is then found playing.
    bool looped = false;
    if (player.isPlaying()) {
        player.deliverEvent(sdk::VideoPlayEvent::playEnd);
        m_runLoop.advance(m_random.between(0.1, 0.5));
        m_driver.pump();
        looped = player.isPlaying();
        if (looped)
            player.deliverEvent(sdk::VideoPlayEvent::playBegin);
    }
    const std::string first = looped ? "the video loops, and a swipe " : "the video, not playing, is left by a swipe ";
    // On to the next video, which the app starts once it comes to rest, and whose stream fails.
    const auto direction = m_random.chance(0.7) ? ui::SwipeDirection::up : ui::SwipeDirection::down;
    m_driver.swipeWindow(direction);
    m_runLoop.advance(m_random.between(0.1, 0.6));
    m_driver.pump();
    // Looked up afresh, since after the swipe `player` may no longer be the one on screen. The
    // shared pointer keeps the one found alive through both events.
    const auto next = videoOnScreen();
    const std::string swiped = first + (direction == ui::SwipeDirection::up ? "up" : "down");
    if (!next)
        return swiped + " leaves it for no video";
    next->deliverEvent(sdk::VideoPlayEvent::loading);
    // The loading event runs the app's listener, which may have stopped the player; a stopped
    // stream has no failure to report.
    if (next->isStarted())
        next->deliverEvent(sdk::VideoPlayEvent::connectionFailed);
    return swiped + " moves on to one whose stream fails";
}

bool RandomExerciser::showFirstFrame(RecordingVideoPlayer& player)
{
    // A picture already in the view means that the first frame has come. The result is also false
    // when the app stops the player partway through the sequence below.
    if (player.pictureView()->picture())
        return false;
    player.deliverEvent(sdk::VideoPlayEvent::loading);
    // Asked again after each delivery, because the app's listener may stop the player in answer to
    // it.
    if (!player.isStarted())
        return false;
    // Landscape, 64 by 36, in three cases of ten, otherwise upright, 36 by 64. The size and the
    // frame that follows must agree, so both are built from this one choice.
    const bool lying = m_random.chance(0.3);
    player.deliverSize(lying ? 64 : 36, lying ? 36 : 64);
    if (!player.isStarted())
        return false;
    player.deliverFrame(graphics::Image::filled(lying ? 64 : 36, lying ? 36 : 64, graphics::Color::fromRGB(0x1E3A8A)));
    // A video paused before its first frame shows the picture without announcing that playback
    // began.
    if (player.isPlaying())
        player.deliverEvent(sdk::VideoPlayEvent::playBegin);
    return true;
}

std::shared_ptr<RecordingVideoPlayer> RandomExerciser::videoOnScreen() const
{
    // The cast gives null when the environment's players are not recording ones. No video is then
    // ever found, and step() makes no draws for video.
    const auto* players = dynamic_cast<const RecordingVideoPlayerFactory*>(core::Environment::current().videoPlayers.get());
    const auto window = m_driver.window();
    if (!players || !window)
        return nullptr;
    for (auto& player : players->players()) {
        const auto& picture = player->pictureView();
        // A started player is not enough: its picture must be visible in this very window. The
        // first match in the factory's order is taken.
        if (player->isStarted() && picture->window() == window.get() && picture->isEffectivelyVisible())
            return player;
    }
    return nullptr;
}

std::optional<std::string> RandomExerciser::someFrameOrigin()
{
    // Mostly the page itself; now and then a frame inside it of another site, or of none.
    if (m_vocabulary.urls.empty() || !m_random.chance(0.3))
        return std::nullopt;
    // Frames take their origins from the same URLs that links and openings use, reduced to the
    // origin alone.
    return net::Url::origin(m_random.pick(m_vocabulary.urls));
}

std::string RandomExerciser::endLoad(web::WebView& page)
{
    // One draw is spent even when the load does not end, so the generator moves on equally for
    // every answer.
    return m_pages->endLoad(page, m_random.unit()).value_or("the page goes on loading");
}

std::string RandomExerciser::visitAnotherApp()
{
    auto& application = core::Application::current();
    // The order is that of a real visit: the app is told it leaves, the driver is pumped so that
    // it can react, time passes, and only then does it come back.
    application.enterBackground();
    m_driver.pump();
    const double seconds = m_random.between(0.5, 20);
    m_runLoop.advance(seconds);
    application.enterForeground();
    return format("away in another app for %.1f s", seconds);
}

std::string RandomExerciser::leaveScreen()
{
    // A tab bar in reach, or the way back; a screen that offers neither (a login laid over the tabs,
    // a panel) is left by its own close control or answer.
    if (ui::TabBarController* tabs = m_driver.tabBarController(); tabs && !tabs->viewControllers().empty() && m_random.chance(0.5)) {
        const std::size_t index = m_random.below(tabs->viewControllers().size());
        // A tap on the tab that does not succeed falls through to the way back.
        if (m_driver.tapTab(index))
            return "leave by tab " + std::to_string(index);
    }
    // The driver's goBack tells whether it worked. If it did not, the act of the same name taps
    // whatever is called "back" or swipes from the edge.
    if (m_driver.goBack())
        return "leave by the way back";
    return goBack();
}

std::string RandomExerciser::beOpenedByAnotherApp()
{
    // With no URL to be opened by, the app is merely left and returned to.
    if (m_vocabulary.urls.empty())
        return visitAnotherApp();
    const std::string url = m_random.pick(m_vocabulary.urls);
    core::Application::current().openWithURL(url);
    return "opened by another app with " + url;
}

// ---- Looking ----

bool RandomExerciser::isActionable(const ui::View& view) const
{
    // Web views are judged by whether they show a page, in actOnPage and stranded(), and not by
    // their gestures.
    if (dynamic_cast<const web::WebView*>(&view))
        return false;
    // Settled here for every control: a disabled one is not actionable even if it carries a
    // gesture. Labels are likewise settled by their interaction flag alone.
    if (const auto* control = dynamic_cast<const ui::Control*>(&view))
        return control->isEnabled();
    // Views that take taps of their own, besides controls: rows, tab items, page dots, banners, text
    // views, labels with links, and anything with a gesture.
    if (const auto* label = dynamic_cast<const ui::Label*>(&view))
        return label->isUserInteractionEnabled();
    return dynamic_cast<const ui::TableViewCell*>(&view) || dynamic_cast<const ui::CollectionViewCell*>(&view)
        || dynamic_cast<const ui::TabBarButton*>(&view) || dynamic_cast<const ui::PageControl*>(&view)
        || dynamic_cast<const ui::BannerCarousel*>(&view) || dynamic_cast<const ui::TextView*>(&view)
        || !view.gestureRecognizers().empty();
}

std::vector<ui::View*> RandomExerciser::actionableViews() const
{
    // Fields are typed into by their own act.
    std::vector<ui::View*> found;
    for (ui::View* view : m_driver.walk(nullptr, true)) {
        // Text inputs are dropped here and not in isActionable, because stranded() must still
        // accept a screen whose only use is typing.
        if (isActionable(*view) && !dynamic_cast<ui::TextField*>(view) && !dynamic_cast<ui::TextView*>(view))
            found.push_back(view);
    }
    return found;
}

std::string RandomExerciser::describe(const ui::View& view)
{
    std::string what = view.className();
    // The first of text, identifier and image name that is not empty is used. Text of more than 40
    // bytes is cut and marked with dots.
    if (const auto text = view.visibleText(); !text.empty())
        what += " \"" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "\"";
    else if (!view.accessibilityIdentifier().empty())
        what += " #" + view.accessibilityIdentifier();
    else if (const auto image = host::WindowDriver::imageNameOf(view); !image.empty())
        what += " [" + image + "]";
    // The position tells apart views that share a class and a text, such as equal buttons in
    // several rows.
    const ui::Rect frame = view.frameInWindow();
    return what + format(" at %.0f,%.0f", frame.midX(), frame.midY());
}

bool RandomExerciser::isAttached(const ui::ViewController& controller) const
{
    const auto window = m_driver.window();
    const ui::ViewController* root = window ? window->rootViewController().get() : nullptr;
    for (const ui::ViewController* each = &controller; each;) {
        if (each == root)
            return true;
        // Climbs by the parent where there is one, otherwise by the presenter. A panel shown from
        // a screen inside a tab leads to that screen, then to its containers and at last to the
        // root; a chain that ends elsewhere is detached.
        each = each->parentViewController() ? each->parentViewController() : each->presentingViewController();
    }
    return false;
}

// Returns the reason when the person is stuck and nothing when a way on exists. A detached screen
// is reported even if other views can still be touched.
std::optional<std::string> RandomExerciser::stranded() const
{
    const auto window = m_driver.window();
    if (!window || !window->rootViewController())
        return "no window with a screen";
    // A screen on the window whose presenter has gone: nothing will ever take it away.
    for (const auto& view : window->subviews()) {
        const ui::ViewController* controller = view->viewController();
        // Plain subviews have no controller and are passed over, as are hidden ones, which block
        // nobody.
        if (controller && !view->isHidden() && !isAttached(*controller))
            return controller->className() + " stays on the window after the screen that showed it has gone";
    }
    // The touch tests below depend on frames, so pending layout is done first.
    window->layoutPass();
    for (ui::View* view : m_driver.walk(nullptr, true)) {
        // One reachable view is enough, so the walk stops at the first.
        if (isActionable(*view) && canTouch(*view))
            return std::nullopt;
        // Pages to swipe to, or a list to pull down and ask again.
        if (auto* list = dynamic_cast<ui::ScrollView*>(view); list && canMove(*list) && canTouch(*list))
            return std::nullopt;
        // A page that shows counts as a way on by itself, since what it offers inside cannot be
        // seen from the view tree.
        if (auto* page = dynamic_cast<web::WebView*>(view); page && m_pages->showsPage(*page) && canTouch(*page))
            return std::nullopt;
    }
    const ui::ViewController* top = m_driver.topScreen();
    // Swiping back counts only if the top screen presents nothing, the gesture is enabled and the
    // stack holds a screen beneath. A stack of one has nothing to return to.
    if (top && !top->presentedViewController()) {
        if (const auto* stack = top->navigationController(); stack && stack->isInteractivePopEnabled() && stack->viewControllers().size() > 1)
            return std::nullopt;
    }
    return "nothing a finger can reach, no back and no tab bar on " + (top ? top->className() : std::string("no screen"));
}

std::optional<std::string> RandomExerciser::strandedAfterWaiting()
{
    // A screen that is usable at once returns here without waiting or drawing, which leaves the
    // seed's later acts unchanged.
    auto reason = stranded();
    for (int second = 0; reason && second < patienceSeconds; ++second) {
        for (auto* page : visibleOfType<web::WebView>(m_driver)) {
            // Loads are ended here because no act runs during the wait to do it. Each loading page
            // costs one draw per turn and may need several turns.
            if (page->isLoading())
                endLoad(*page);
        }
        // A page yet to start its load (the game player asks for its page's code first) may need
        // real time as well as the clock's.
        m_pages->waitASecond([this] { return !stranded(); });
        // One second of the run loop's time per turn, so the limit of 150 turns is the patience in
        // seconds. The screen is judged again after each, and the wait ends as soon as something
        // is in reach.
        m_runLoop.advance(1);
        m_driver.pump();
        reason = stranded();
    }
    // Holds the latest reason, not the first, since the screen may have changed during the wait.
    return reason;
}

} // namespace platform::testing

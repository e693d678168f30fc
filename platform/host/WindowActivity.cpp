/*
 * Reports what may still change the window's picture. busy() asks the shared transport and image
 * loader for their counts, then walks the visible views once for animations, moving scroll views
 * and unfinished web pages, and describe() joins the result into one line. awaitsPagePicture()
 * looks at the pages alone, by the same test of a page being on its way.
 */
#include "platform/host/WindowActivity.h"

#include "platform/core/Environment.h"
#include "platform/graphics/WebImageLoader.h"
#include "platform/host/WindowDriver.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

namespace platform::host {

namespace {

// The callers leave out zero counts, so the choice is between "1 picture loading" and "2 pictures
// loading".
std::string counted(std::size_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A page loads, or has loaded and is not drawn yet: the engine draws it later than it loads, and its
// picture may come later still than the engine said it would (one that runs in another process tells
// of the picture after the load).
bool isOnItsWay(const web::WebView& page)
{
    return page.isLoading() || page.isPicturePending() || page.isAwaitingPicture();
}

} // namespace

std::vector<std::string> WindowActivity::busy(const WindowDriver& driver)
{
    std::vector<std::string> items;
    auto& environment = core::Environment::current();
    if (environment.transport) {
        if (const auto requests = environment.transport->requestsInFlight())
            items.push_back(counted(requests, "request in flight", "requests in flight"));
    }
    if (const auto pictures = graphics::WebImageLoader::shared().loadsInFlight())
        items.push_back(counted(pictures, "picture loading", "pictures loading"));
    // Requests and pictures belong to the whole app, so they are reported even when there is no
    // window to walk.
    const auto window = driver.window();
    if (!window)
        return items;
    std::size_t moving = 0;
    std::size_t scrolling = 0;
    std::vector<std::string> pages;
    // Hidden views are left out, as they do not change the picture. One view can count twice: a
    // list that is animated and also decelerating raises both counts.
    for (ui::View* view : driver.walk(window.get(), true)) {
        if (view->hasAnimations())
            ++moving;
        if (const auto* scroll = dynamic_cast<const ui::ScrollView*>(view); scroll && (scroll->isDecelerating() || scroll->isScrollingAnimated()))
            ++scrolling;
        if (const auto* page = dynamic_cast<const web::WebView*>(view); page && isOnItsWay(*page))
            pages.push_back(page->url());
    }
    if (moving)
        items.push_back(counted(moving, "view animating", "views animating"));
    if (scrolling)
        items.push_back(counted(scrolling, "list scrolling", "lists scrolling"));
    for (const auto& url : pages)
        items.push_back("a web page loading (" + url + ")");
    return items;
}

bool WindowActivity::awaitsPagePicture(const WindowDriver& driver)
{
    const auto window = driver.window();
    if (!window)
        return false;
    for (ui::View* view : driver.walk(window.get(), true)) {
        // Unlike busy(), this passes over pages of the recording engine, and the first page that
        // still waits settles the answer.
        if (const auto* page = dynamic_cast<const web::WebView*>(view); page && !page->recordingEngine() && isOnItsWay(*page))
            return true;
    }
    return false;
}

std::string WindowActivity::describe(const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

} // namespace platform::host

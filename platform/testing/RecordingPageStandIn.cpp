/*
 * Ends a load of the recording engine in one of several ways, chosen by the address, by whether
 * its server is reached and by a single draw, and reports the end through the page's own finish
 * and fail calls. Two lists carry state from one load to the next: the pages with something in
 * sight, which showsPage reads, and the loads left hanging, which isEndless looks up before the
 * draw counts. Both hold weak references, so neither keeps a page alive.
 */
#include "platform/testing/RecordingPageStandIn.h"

#include "platform/web/WebError.h"
#include "platform/web/WebView.h"

#include <algorithm>

namespace platform::testing {

RecordingPageStandIn::RecordingPageStandIn(std::function<bool(const std::string& url)> reachable)
    : m_reachable(std::move(reachable))
{
}

std::optional<std::string> RecordingPageStandIn::endLoad(web::WebView& page, double draw)
{
    if (!page.isLoading() || !page.recordingEngine())
        return std::nullopt;
    // Holds the page until the method returns, whatever the calls below set off.
    auto keep = page.shared_from_this();
    const std::string url = page.url();
    const bool blankPage = web::URLRequest { url, {} }.scheme() == "about";
    // Nothing of the new page comes before these fail: the page shows what it showed before.
    const web::WebError cannotConnect { -1004, "Could not connect to the server." };
    if (!blankPage && !m_reachable(url)) {
        page.failProvisionalLoad(cannotConnect);
        return "the page's server is out of reach";
    }
    // Asked only after the server's reach, so a hanging load still fails once its server is out of
    // reach.
    if (isEndless(page))
        return "the page still trickles in";
    if (blankPage || draw < 0.7) {
        markShown(page, true);
        page.finishLoad("页面");
        return "the page loads";
    }
    if (draw < 0.75) {
        markShown(page, false);
        page.finishLoad("页面", web::PageContent::nothing);
        return "the page's connection ends early without an error: it loads, and shows nothing";
    }
    // The list of shown pages stays untouched here, so a page in sight before remains so.
    if (draw < 0.88) {
        page.failProvisionalLoad(cannotConnect);
        return "the page cannot connect";
    }
    if (draw < 0.95) {
        // The new page had begun to show: as much of it as came stays in sight.
        markShown(page, true);
        page.failLoad(web::WebError { -1005, "The network connection was lost." });
        return "the page fails half way";
    }
    std::erase_if(m_endlessLoads, [](const auto& endless) { return endless.first.expired(); });
    // The count ties the entry to this one load: stored with 3 requests, it stops matching once
    // another load makes them 4.
    m_endlessLoads.emplace_back(std::static_pointer_cast<const web::WebView>(page.shared_from_this()), page.loadedRequests().size());
    return "the page trickles in and never ends";
}

bool RecordingPageStandIn::isEndless(const web::WebView& page) const
{
    return std::any_of(m_endlessLoads.begin(), m_endlessLoads.end(), [&](const auto& endless) {
        // An expired entry locks to null and so matches no page, even a new one at the same
        // address.
        return endless.first.lock().get() == &page && endless.second == page.loadedRequests().size();
    });
}

bool RecordingPageStandIn::showsPage(const web::WebView& page) const
{
    return std::any_of(m_pagesShown.begin(), m_pagesShown.end(), [&](const auto& shown) { return shown.lock().get() == &page; });
}

void RecordingPageStandIn::markShown(const web::WebView& page, bool shown)
{
    // When showing, an existing entry is kept, and the check below prevents a second one.
    std::erase_if(m_pagesShown, [&](const auto& each) { return each.expired() || (!shown && each.lock().get() == &page); });
    if (shown && !showsPage(page))
        m_pagesShown.push_back(std::static_pointer_cast<const web::WebView>(page.shared_from_this()));
}

} // namespace platform::testing

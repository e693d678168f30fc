#pragma once

#include "platform/testing/PageStandIn.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

// Pages of the recording engine, ended as a real engine's loads end over the exerciser's network:
// a server out of reach never answers (the load fails before the page changes), an "about:" page
// always loads, any other load mostly finishes (a draw below 0.7), now and then with nothing painted
// (below 0.75: a connection that ended early without an error, where the page's content was to
// begin), and otherwise fails, before the page changed (below 0.88) or half way (below 0.95), or
// never ends (a page that trickles in for good). Addresses that are no web page never start to load:
// the engine itself refuses them.
//
// As in a real engine, a page once shown stays in sight: a load that fails before it changed the page
// leaves the page there, one that fails half way shows as much of the new page as came; a page that
// came blank shows nothing to act on.
class RecordingPageStandIn final : public PageStandIn {
public:
    // `reachable` tells the addresses whose server the network reaches.
    explicit RecordingPageStandIn(std::function<bool(const std::string& url)> reachable);

    std::optional<std::string> endLoad(web::WebView& page, double draw) override;
    bool showsPage(const web::WebView& page) const override;

private:
    void markShown(const web::WebView& page, bool shown);
    // Whether the page's load now is one that never ends.
    bool isEndless(const web::WebView& page) const;

    std::function<bool(const std::string&)> m_reachable;
    // Pages that show what a load brought them.
    std::vector<std::weak_ptr<const web::WebView>> m_pagesShown;
    // Pages whose load never ends, each with the number of its loads when it began.
    std::vector<std::pair<std::weak_ptr<const web::WebView>, std::size_t>> m_endlessLoads;
};

} // namespace platform::testing

#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform::web {
class WebView;
}

namespace platform::testing {

class SeededRandom;

// The web pages a random exerciser meets, as the network and the engine make them: how a page's load
// ends, and whether the page shows something a person can act on. The exerciser asks this alone about
// pages' loading, so that the pages of one engine can take the place of another's. Main thread only.
class PageStandIn {
public:
    virtual ~PageStandIn() = default;

    // Ends the page's load as the network would, by the exerciser's `draw` (from 0 up to 1: the lower,
    // the likelier it loads), and says how; nothing when the page was not loading or its loads end by
    // themselves.
    virtual std::optional<std::string> endLoad(web::WebView& page, double draw) = 0;
    // Whether the web view shows a page that loaded, whole or in part: a later load keeps it in sight
    // until it replaces it, and one that fails before it showed anything leaves it there.
    virtual bool showsPage(const web::WebView& page) const = 0;
    // Now and then something of the engine's own befalls a page that shows, drawn from the
    // exerciser's `random`: says what, or nothing when nothing did. Engines whose pages meet nothing
    // of the kind draw nothing, so that a seed's acts stay as they were.
    virtual std::optional<std::string> befall(web::WebView&, SeededRandom&) { return std::nullopt; }
    // Lets the pages' own time pass for up to a second while the exerciser waits on a screen, or until
    // `settled` holds: an engine's pages start, load and answer in real time, so its second is a real
    // one; pages that load only when told to need none.
    virtual void waitASecond(const std::function<bool()>& /*settled*/) { }
};

} // namespace platform::testing

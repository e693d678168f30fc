#pragma once

#include "platform/web/WebEngine.h"

#include <memory>
#include <string>

namespace platform::web {

class WebViewConfiguration;

// Makes the engine of each new web view. The environment holds the one in use; without one, web
// views get the recording engine, whose pages tests play through hooks. Main thread only.
class WebEngineFactory {
public:
    // How long a process that runs pages may leave a question unanswered before it is taken for
    // stopped and ended. Far longer than a live page keeps its process busy, also on a loaded
    // machine; short enough that a person looking at a page that hangs soon gets a way on.
    static constexpr double unresponsiveSeconds = 10;

    virtual ~WebEngineFactory() = default;

    // The engine of a web view made with `configuration`, drawn at `scale` pixels a point; null when
    // this factory cannot make one, and the web view records instead.
    virtual std::unique_ptr<WebEngine> makeEngine(WebEngineClient& client, const WebViewConfiguration& configuration,
        double scale) = 0;

    // The agent that the engines' pages send unless a web view names another; "" when only an
    // engine can tell.
    virtual std::string platformUserAgent() { return {}; }

    // Starts the engine ahead of its first web view, so that the first page does not wait for it;
    // the work is spread over later turns of the main loop where it can be. Nothing once it runs.
    virtual void prepare() { }
    // Forgets what pages left behind (caches, cookies, storage), in memory and on disk, as a log-out
    // must.
    virtual void removeAllWebsiteData() { }
};

} // namespace platform::web

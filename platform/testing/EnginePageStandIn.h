#pragma once

#include "platform/testing/PageStandIn.h"

#include <functional>

namespace platform::core {
class RunLoop;
}

namespace platform::testing {

// Pages of a real engine in its own process: their loads end by themselves, in real time, and a
// person waits for them as long as a load of a few seconds takes. Beside the network's doing, the
// engine's own failures befall its pages: a script that runs forever, a web process that dies, and
// panels too long for any screen.
class EnginePageStandIn final : public PageStandIn {
public:
    // How long, in real time, a person waits for a load to end, or a page to answer, before doing
    // something else.
    static constexpr double loadPatienceSeconds = 20;
    // The share of a page's acts that are the engine's own doing.
    static constexpr double befallShare = 0.5;
    // The length of a long panel's message.
    static constexpr std::size_t longPanelLength = 3000;

    // `killWebProcess` ends the engine's web processes as a crash ends them.
    EnginePageStandIn(core::RunLoop& runLoop, std::function<void()> killWebProcess);

    std::optional<std::string> endLoad(web::WebView& page, double draw) override;
    // A page shows something once it has a title or text of its own, until its process ends.
    bool showsPage(const web::WebView& page) const override;
    std::optional<std::string> befall(web::WebView& page, SeededRandom& random) override;
    void waitASecond(const std::function<bool()>& settled) override;

private:
    // Waits, in real time, until the page answers a script, its process has ended, or something (its
    // panel) covers it: a hang is met once the engine has found it, a panel once it shows.
    void waitForAnswer(web::WebView& page);
    static bool isCovered(const web::WebView& page);

    core::RunLoop& m_runLoop;
    std::function<void()> m_killWebProcess;
};

} // namespace platform::testing

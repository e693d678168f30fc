#pragma once

#include "platform/host/Tour.h"
#include "platform/host/WindowDriver.h"

#include <filesystem>
#include <functional>
#include <iosfwd>

namespace platform::host {

class HostLoop;

// Carries out tour steps on the app's window, letting the app run between them. Steps that look
// for something on screen wait for it up to a minute, so a tour need not know how long a reply takes
// and passes on a busy machine too (a sanitized app among other builds runs many times slower). A
// tap whose text only a web page shows taps the page's element showing it; expectations read the
// pages' visible text too.
class TourRunner {
public:
    static constexpr double patienceSeconds = 60;
    // How long a tap waits before it looks again at a page that shows its text only within a longer one.
    static constexpr double pageRetrySeconds = 0.2;

    TourRunner(WindowDriver& driver, HostLoop& loop, std::filesystem::path shots);

    DriveResult run(const TourStep& step);
    // Runs every step in order, writing each to `log` with where it left the app; stops at the first
    // that fails or when the app ends. Answers the failure, with the step and the window's outline.
    DriveResult run(const Tour& tour, std::ostream& log);

private:
    DriveResult tap(const std::string& text);
    // Tries a step that acts on what is on screen (a swipe, a tap at a point, going back) again until
    // something takes it: what it acts on may still be on its way.
    DriveResult untilTaken(const std::function<DriveResult()>& act);
    DriveResult expect(const std::string& text, bool shown);
    // Hands the picture file to the photo picker on screen, as a person choosing it would.
    DriveResult pick(const std::string& file);
    // The page-message, page-link and page-panel steps, on the web view on screen.
    DriveResult drivePage(const TourStep& step);
    // Where a "shot" or "dump" step writes `fileName`, its folder made when missing.
    std::filesystem::path shotPath(const std::string& fileName) const;
    // One line on what is on screen: the top screen, the tab shown, the views laid over it.
    std::string screenOutline() const;

    WindowDriver& m_driver;
    HostLoop& m_loop;
    std::filesystem::path m_shots;
};

} // namespace platform::host

#pragma once

#include "platform/host/Tour.h"
#include "platform/host/WindowDriver.h"

#include <filesystem>
#include <functional>
#include <iosfwd>

namespace platform::host {

class HostLoop;

// How a tour runner writes what it does.
struct TourRunnerOptions {
    // "shot" and "dump" files begin with their number in the tour's order: "007-NAME.png".
    bool numberShots { false };
    // The log names every step and where it left the app, in the code's names; otherwise only each
    // screen that came, in the app's words (see ScreenWords).
    bool logSteps { true };
};

// How a tour ended: every step passed, one failed, or the process was asked to stop on the way.
struct TourResult {
    enum class Outcome { passed, failed, stopped };
    Outcome outcome { Outcome::passed };
    // The failing step and why, with the window's outline; for a stop, the step it came in.
    std::string message;

    explicit operator bool() const { return outcome == Outcome::passed; }
};

// Carries out tour steps on the app's window, letting the app run between them. Steps that look
// for something on screen wait for it up to a minute, so a tour need not know how long a reply takes
// and passes on a busy machine too (a sanitized app among other builds runs many times slower). A
// tap whose text only a web page shows taps the page's element showing it; expectations read the
// pages' visible text too. A screenshot or dump waits until the window has settled (see
// WindowActivity), at most settleSeconds, or as long as patienceSeconds for a web page's first
// picture, and says what was still busy when it could not wait longer.
class TourRunner {
public:
    static constexpr double patienceSeconds = 60;
    // How long a tap waits before it looks again at a page that shows its text only within a longer one.
    static constexpr double pageRetrySeconds = 0.2;
    static constexpr double settleSeconds = 3;

    using Options = TourRunnerOptions;

    TourRunner(WindowDriver& driver, HostLoop& loop, std::filesystem::path shots, Options options = {});

    DriveResult run(const TourStep& step);
    // Runs every step in order, writing each to `log` with where it left the app; stops at the first
    // that fails, when the app ends or when the host loop is stopped. Answers how it ended: a failure
    // with the step and the window's outline, a stop with the step it came in.
    TourResult run(const Tour& tour, std::ostream& log);

private:
    DriveResult tap(const std::string& text);
    // Tries a step that acts on what is on screen (a swipe, a tap at a point, going back) again until
    // something takes it: what it acts on may still be on its way.
    DriveResult untilTaken(const std::function<DriveResult()>& act);
    DriveResult expect(const std::string& text, bool shown);
    DriveResult expectVideoFrame();
    // Hands the picture file to the photo picker on screen, as a person choosing it would.
    DriveResult pick(const std::string& file);
    // The page-message, page-link and page-panel steps, on the web view on screen.
    DriveResult drivePage(const TourStep& step);
    // Where a "shot" or "dump" step writes `name` with `extension`, its folder made when missing.
    std::filesystem::path shotPath(const std::string& name, const std::string& extension);
    // Lets the app run until the window has settled, or only until a web page on screen has shown its
    // first picture once settleSeconds have passed; a note on what was still busy when it had not.
    void settle();
    // One line on what is on screen in the code's names, for the log of every step: the top screen's
    // class, the tab shown, the views laid over it.
    std::string screenOutline() const;

    WindowDriver& m_driver;
    HostLoop& m_loop;
    std::filesystem::path m_shots;
    Options m_options;
    int m_shotsTaken { 0 };
    // What the last settle left busy, for the log.
    std::string m_busyNote;
};

} // namespace platform::host

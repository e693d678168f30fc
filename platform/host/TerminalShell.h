#pragma once

#include "platform/host/TourRunner.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace platform::host {

class HostLoop;

// A person at a terminal drives the headless app: each line is a tour step, carried out at once,
// plus "list" (what a tap can reach), "outline", "help" and "quit". The app keeps running while the
// shell waits for a line.
class TerminalShell {
public:
    TerminalShell(WindowDriver& driver, HostLoop& loop, std::filesystem::path shots);

    // Reads commands from `input` (a file descriptor) until "quit", its end, or the app ends.
    void run(int input, std::ostream& output);
    // Carries out one line; answers false when it asks to quit.
    bool perform(const std::string& line, std::ostream& output);

private:
    WindowDriver& m_driver;
    HostLoop& m_loop;
    TourRunner m_runner;
};

} // namespace platform::host

#pragma once

#include <string>
#include <vector>

// One run of the app's own program, as a person starts it: headless along a tour, from a fresh data
// folder (a first launch), against the given server. Answers when each step ended, counted from the
// moment the program was started, and the most memory the process held.
struct AppRun {
    std::vector<double> secondsToStepEnd;
    long peakResidentKilobytes { 0 };
    bool passed { false };

    static AppRun alongTour(const std::string& tour, const std::string& serverAddress);
    // Seconds from starting the program with `arguments` to its first line of output.
    static double secondsToFirstLine(const std::vector<std::string>& arguments);
};

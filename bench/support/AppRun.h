#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// One run of the app's own program, as a person starts it: headless along a tour, from a fresh data
// folder (a first launch), against the given server. Answers when each step ended, counted from the
// moment the program was started, and the most memory the app's own process held until the last step
// ended (the processes it started, such as the web engine's, are not counted).
struct AppRun {
    std::vector<double> secondsToStepEnd;
    long peakResidentKilobytes { 0 };
    bool passed { false };

    static AppRun alongTour(const std::string& tour, const std::string& serverAddress);
    // The same, calling `atStepEnd` with the step's index and the app's process id as each step ends,
    // while the app goes on with the next (a "wait" step holds it where it is).
    static AppRun alongTour(const std::string& tour, const std::string& serverAddress,
        const std::function<void(std::size_t step, pid_t app)>& atStepEnd);
    // Seconds from starting the program with `arguments` to its first line of output.
    static double secondsToFirstLine(const std::vector<std::string>& arguments);
};

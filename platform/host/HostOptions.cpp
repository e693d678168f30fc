#include "platform/host/HostOptions.h"

#include <functional>
#include <map>

namespace platform::host {

HostOptions::Parsed HostOptions::parse(const std::vector<std::string>& arguments)
{
    HostOptions options;
    using Setter = std::function<bool(const std::string&)>;
    const std::map<std::string, Setter> valued {
        { "--bundle", [&](const std::string& value) { options.bundle = value; return true; } },
        { "--data", [&](const std::string& value) { options.data = value; return true; } },
        { "--base-url", [&](const std::string& value) { options.baseURL = value; return true; } },
        { "--tour", [&](const std::string& value) { options.tour = value; return true; } },
        { "--shots", [&](const std::string& value) { options.shots = value; return true; } },
        { "--dump", [&](const std::string& value) { options.dump = value; return true; } },
        { "--device", [&](const std::string& value) {
             if (value == "x")
                 options.device = DeviceKind::homeIndicator;
             else if (value == "classic")
                 options.device = DeviceKind::classic;
             else
                 return false;
             return true;
         } },
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (argument == "--headless") {
            options.headless = true;
            continue;
        }
        const auto setter = valued.find(argument);
        if (setter == valued.end())
            return { std::nullopt, "unknown option " + argument };
        if (i + 1 >= arguments.size() || arguments[i + 1].empty())
            return { std::nullopt, argument + " needs a value" };
        const std::string& value = arguments[++i];
        if (!setter->second(value))
            return { std::nullopt, "bad value for " + argument + ": " + value };
    }
    return { options, {} };
}

std::string HostOptions::usage(const std::string& program)
{
    return "usage: " + program + R"( [options]

Runs the app: in a desktop window when a display is present, else headless.

  --bundle DIR      the app bundle (settings and images)
  --data DIR        the app's data folder: settings, keychain, caches
  --base-url URL    the server address, instead of the bundle's setting
  --device x|classic
                    x: 375 x 812 points with a home indicator (default);
                    classic: 375 x 667 points
  --headless        no window, even when a display is present
  --tour FILE       run the steps of FILE, then end: 0 when every step
                    passed, 1 with the failing step and the window's outline
  --shots DIR       where "shot" and "dump" steps write (default: .)
  --dump FILE       at the end, write what is on screen as JSON to FILE
                    (Ctrl-C or SIGTERM end the app in order, so it is written
                    then too)
  --help            this text

A tour has one step a line ("#" starts a comment):
  wait SECONDS      let the app run for that long
  tap TEXT          tap the first visible, reachable view showing exactly TEXT,
                    or named TEXT (an image-only button: "back" on a page)
  tap-tab N         tap tab N of the tab bar (the first is 0)
  type TEXT         type into the focused field
  back              the edge swipe back on the top screen's stack
  swipe left|right|up|down
                    swipe across the middle of the window
  shot NAME         write the window as NAME.png
  dump NAME         write what is on screen as NAME.json
  draw              draw the window once and keep nothing (a frame, to time)
  expect TEXT       a visible view's text contains TEXT
  expect-not TEXT   no visible view's text contains TEXT
tap, expect and expect-not wait up to 10 seconds for the window to agree.
Without a tour, a headless app on a terminal reads these steps as commands
("help" lists them, "quit" ends).
)";
}

} // namespace platform::host

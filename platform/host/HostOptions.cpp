#include "platform/host/HostOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace platform::host {

namespace {

using Setter = std::function<bool(const std::string&)>;

// Sets `field` to the value that the option's text names; other texts are refused.
template<typename Value>
Setter oneOf(Value& field, std::map<std::string, Value> values)
{
    return [&field, values = std::move(values)](const std::string& text) {
        const auto found = values.find(text);
        if (found == values.end())
            return false;
        field = found->second;
        return true;
    };
}

} // namespace

HostOptions::Parsed HostOptions::parse(const std::vector<std::string>& arguments)
{
    HostOptions options;
    const std::map<std::string, Setter> valued {
        { "--bundle", [&](const std::string& value) { options.bundle = value; return true; } },
        { "--data", [&](const std::string& value) { options.data = value; return true; } },
        { "--base-url", [&](const std::string& value) { options.baseURL = value; return true; } },
        { "--tour", [&](const std::string& value) { options.tour = value; return true; } },
        { "--shots", [&](const std::string& value) { options.shots = value; return true; } },
        { "--dump", [&](const std::string& value) { options.dump = value; return true; } },
        { "--can-open", [&](const std::string& value) {
             if (value.find_first_of(":/ ") != std::string::npos)
                 return false;
             options.openableSchemes.push_back(value);
             return true;
         } },
        { "--connect-to", [&](const std::string& value) {
             // Four parts, the two ports being numbers: "pictures.example:80:127.0.0.1:8650".
             std::vector<std::string> parts { {} };
             for (const char character : value) {
                 if (character == ':')
                     parts.emplace_back();
                 else
                     parts.back() += character;
             }
             const auto isPort = [](const std::string& part) {
                 return !part.empty() && part.size() <= 5 && part.find_first_not_of("0123456789") == std::string::npos;
             };
             if (parts.size() != 4 || parts[0].empty() || parts[2].empty() || !isPort(parts[1]) || !isPort(parts[3])
                 || value.find(' ') != std::string::npos)
                 return false;
             options.connectTo.push_back(value);
             return true;
         } },
        { "--web-engine", oneOf(options.webEngine, { { "webkit", WebEngineKind::webkit }, { "recording", WebEngineKind::recording } }) },
        { "--device", oneOf(options.device, { { "x", DeviceKind::homeIndicator }, { "classic", DeviceKind::classic } }) },
        { "--scale", [&](const std::string& value) {
             // A plain decimal number ("1.5"), read the same in every locale.
             double scale = 0;
             const char* const end = value.data() + value.size();
             const auto [stop, error] = std::from_chars(value.data(), end, scale, std::chars_format::fixed);
             if (error != std::errc() || stop != end || !(scale > 0 && scale <= maximumScale))
                 return false;
             options.scale = scale;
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
        if (argument == "--no-apps") {
            options.outsideApps = false;
            continue;
        }
        if (argument == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (argument == "--number-shots") {
            options.numberShots = true;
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

Runs the app: in a desktop window when a display is present, else headless. A
display that is named (DISPLAY, WAYLAND_DISPLAY) but cannot be opened ends it at
once with status 2 and the display's name.

  --bundle DIR      the app bundle (settings and images)
  --data DIR        the app's data folder: settings, keychain, caches
  --base-url URL    the server address, instead of the bundle's setting
  --device x|classic
                    x: 375 x 812 points with a home indicator (default);
                    classic: 375 x 667 points
  --headless        no window, even when a display is present
  --scale N         pixels of the window per point of the phone's screen, above
                    0 and at most 4, fractions too (1.5); a window that would
                    not fit the display is said and fitted (default: the
                    largest twentieth that fits, up to the phone's 3)
  --web-engine webkit|recording
                    webkit: web pages are shown and run (default; without a
                    display a private Xvfb serves it); recording: pages only
                    show their address. WebKitGTK starts in the background once
                    the app asks for it (or with the first page), all pages in
                    one web process; when it cannot, pages are recorded, with
                    a line saying so
  --tour FILE       run the steps of FILE, then end: 0 when every step
                    passed, 1 with the failing step and the window's outline,
                    "tour stopped" with 130 on Ctrl-C (143 on SIGTERM);
                    prints a line for each screen that comes, in the app's
                    words: its tab and title, and what lies over it (with
                    --verbose, every step and the class of the screen it
                    left the app on)
  --shots DIR       where "shot" and "dump" steps write (default: .)
  --number-shots    "shot" and "dump" files begin with their number in the
                    tour's order (007-NAME.png)
  --dump FILE       at the end, write what is on screen as JSON to FILE
                    (Ctrl-C or SIGTERM end the app in order, so it is written
                    then too)
  --can-open SCHEME an installed app takes SCHEME links ("abc" for abc://);
                    may be given more than once
  --no-apps         QQ, WeChat and Alipay are not installed (by default the
                    system takes their links: mqq, mqqapi, weixin, alipay,
                    alipays)
  --verbose         diagnostics too, such as the frames a window drew and
                    every step of a tour
  --connect-to HOST:PORT:ADDRESS:PORT
                    HTTP requests for HOST:PORT go to ADDRESS:PORT instead,
                    their addresses unchanged (a local server standing in
                    for a host without a port); may be given more than once
  --help            this text

A tour has one step a line ("#" starts a comment):
  wait SECONDS      let the app run for that long
  tap TEXT          tap the visible, reachable view showing exactly TEXT,
                    named TEXT (an image-only button: "back" on a page) or
                    showing the bundle image TEXT and no text, the one a
                    finger meets first: on top where two overlap, else the
                    higher on screen; a transparent button over it takes the
                    tap, as it would a finger's; or else a link within a
                    label's text showing exactly TEXT; or else a web page's
                    element showing exactly TEXT
  tap-at X Y        tap the window at X points across and Y points down
  tap-tab N         tap tab N of the tab bar (the first is 0)
  type TEXT         type into the focused field
  back              the edge swipe back on the top screen's stack
  swipe left|right|up|down
                    swipe across the middle of the window
  shot NAME         write the window as NAME.png, once it has settled: no
                    request in flight, no picture loading, nothing moving,
                    no web page loading (at most 3 seconds, up to a minute
                    for a web page's first picture; then it says what was
                    still busy)
  dump NAME         write what is on screen as NAME.json, settled as for shot
  draw              draw the window once and keep nothing (a frame, to time)
  expect TEXT       a visible view's text contains TEXT (a web page's own text
                    included)
  expect-not TEXT   no visible view's text contains TEXT
  expect-video      a visible video shows a frame
  background        the app goes to the background (as a minimised window)
  foreground        the app comes back to the foreground
  open-url URL      another app opens this one with URL (an SDK stand-in that
                    waits for its return hears it first)
  open-link URL     the system hands the app the universal link URL
  page-message NAME [JSON]
                    the on-screen web page posts NAME with the body JSON (a
                    text that is no JSON is posted as text); fails when no
                    handler took it
  page-link URL     the on-screen web page follows a link to URL
  page-panel alert|confirm|prompt TEXT
                    the on-screen web page opens that panel with TEXT
  pick FILE         choose the PNG or JPEG picture FILE in the photo picker on
                    screen (a tour's FILE lies beside the tour, a shell's in
                    the current folder)
tap, expect, expect-not and expect-video wait up to 10 seconds for the window to
agree.
tap also finds a picture by the web address it loads, whole or its path
("tap /images/feed/banner-spring.png"), loaded or not.
Without a tour, a headless app on a terminal reads these steps as commands
("help" lists them, "quit" ends).
)";
}

} // namespace platform::host

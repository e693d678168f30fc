#pragma once

#include "platform/host/WindowDriver.h"
#include "platform/testing/PageStandIn.h"
#include "platform/testing/SeededRandom.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::core {
class RunLoop;
}

namespace platform::ui {
class View;
class ViewController;
} // namespace platform::ui

namespace platform::web {
class WebView;
}

namespace platform::testing {

class RecordingVideoPlayer;

// Plays a person who does anything at all to the key window, at random from a seed: taps on whatever
// a finger reaches (and on random points), swipes, drags and pulls of lists, typing into fields, the
// back swipe, tab changes, time passing, the app sent to the background and back, other apps opening
// it, and, on a web page, loads that finish or fail, script messages and links (from the page, or
// from a frame of another site inside it; links in the page or to a new window) and the page's
// panels; and, on a video on screen whose player records (a test's), what its stream does: a first
// frame, a wait for data, the end, a failure, and a video that ends, plays again and is left by a
// swipe for one whose stream fails. The same seed on the same app gives the same acts. How pages
// load, what they show meanwhile, and what else befalls them (a real engine's hangs and crashes), is
// the page stand-in's to say.
//
// After each act it can say whether the person is stuck: no tab bar, no back, nothing a finger can
// reach, or a screen left on the window by one that has gone. It gives the app time first (answers
// on their way, pages loading), as a person would wait. A person who stays on one screen for long
// leaves it, by the way back a person takes (a panel's answer, the swipe, the screen's own close
// control) or by another tab.
//
// Main thread only.
class RandomExerciser {
public:
    // What a person may type, and what other apps and pages may hand the app.
    struct Vocabulary {
        std::vector<std::string> texts;
        // Addresses other apps open the app with, and that pages navigate to.
        std::vector<std::string> urls;
        // Bodies of script messages.
        std::vector<nlohmann::json> bodies;
    };

    RandomExerciser(core::RunLoop& runLoop, std::uint64_t seed, Vocabulary vocabulary, std::unique_ptr<PageStandIn> pages);

    // Does one random act and answers what it was, in words.
    std::string step();
    // Why a person could go nowhere from what the window shows, after a wait of a few minutes for
    // the app; nothing when they can go on.
    std::optional<std::string> strandedAfterWaiting();
    // The same, as the window is now.
    std::optional<std::string> stranded() const;

    host::WindowDriver& driver() { return m_driver; }

private:
    std::string tapSomething();
    std::string tapAnywhere();
    std::string swipe();
    std::string dragAList();
    std::string typeSomething();
    std::string goBack();
    std::string changeTab();
    std::string letTimePass();
    std::string actOnPage();
    // What the stream of the video on screen does next.
    std::string actOnVideo(RecordingVideoPlayer& player);
    // The video playing ends, plays again from its start, and a swipe moves on to the next, whose
    // stream fails.
    std::string loopAndSwipeToAFailingVideo(RecordingVideoPlayer& player);
    // The stream's first news and frame, unless its picture shows one already; whether it did.
    bool showFirstFrame(RecordingVideoPlayer& player);
    std::string visitAnotherApp();
    std::string beOpenedByAnotherApp();
    // Leaves the screen on top: by its way back or another tab.
    std::string leaveScreen();
    // Ends a page's load as the network would: mostly loaded, sometimes failed.
    std::string endLoad(web::WebView& page);
    // Who inside the page acts: nothing for the page itself, else the origin of one of its frames.
    std::optional<std::string> someFrameOrigin();

    // The started recording player whose picture shows on the window, if any.
    std::shared_ptr<RecordingVideoPlayer> videoOnScreen() const;
    // Views a finger may act on: controls, rows and views with gestures, visible now.
    std::vector<ui::View*> actionableViews() const;
    bool isActionable(const ui::View& view) const;
    static std::string describe(const ui::View& view);
    // Whether the controller belongs to what the window shows: its parents lead to the window's
    // root, or to a controller that presents from there.
    bool isAttached(const ui::ViewController& controller) const;

    core::RunLoop& m_runLoop;
    host::WindowDriver m_driver;
    SeededRandom m_random;
    Vocabulary m_vocabulary;
    std::unique_ptr<PageStandIn> m_pages;
    // The screen the last acts left the app on, and for how many acts in a row.
    const ui::ViewController* m_lastScreen { nullptr };
    int m_actsOnLastScreen { 0 };
};

} // namespace platform::testing

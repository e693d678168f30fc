#pragma once

#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"
#include "platform/testing/FakeServer.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/RecordingVideoPlayerFactory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>

namespace platform::testing {

// A fresh environment for one test: a manual clock, a fake server, recording video players, settings,
// keychain and files in a new temporary folder, and a bundle (an empty one, or a copy of a given folder so a test may edit
// its settings). Installed for the object's lifetime; the previous environment comes back after. A
// warning or critical that a library logs through GLib meanwhile (a GStreamer assertion that failed
// on one of its threads, say) fails the test when the environment goes.
class TestEnvironment {
public:
    explicit TestEnvironment(const std::filesystem::path& bundleSource = {});
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    core::Environment& environment() { return *m_environment; }
    core::RunLoop& runLoop() { return *m_environment->runLoop; }
    FakeServer& server() { return *m_server; }
    RecordingVideoPlayerFactory& videoPlayers() { return *m_videoPlayers; }
    const std::filesystem::path& folder() const { return m_folder->path(); }
    std::filesystem::path bundleFolder() const { return folder() / "bundle"; }

    // Runs what is ready now; advances the manual clock.
    int pump() { return runLoop().pump(); }
    void advance(double seconds) { runLoop().advance(seconds); }
    // Waits (in real time, at most `limitSeconds`) for work from other threads until `condition` holds.
    // Past the limit the test fails here, so a wait that never ends cannot hang it.
    bool runUntil(const std::function<bool()>& condition, double limitSeconds = 10);

    // Merges `settings` into the bundle's Info.json.
    void setBundleSettings(const nlohmann::ordered_json& settings);
    // Rebuilds the user defaults from disk, as a relaunch after the app ended in order would.
    void relaunchDefaults();

private:
    // Goes last, after everything that may still write into it.
    std::unique_ptr<TemporaryFolder> m_folder;
    std::shared_ptr<core::Environment> m_environment;
    std::shared_ptr<FakeServer> m_server;
    std::shared_ptr<RecordingVideoPlayerFactory> m_videoPlayers;
    std::unique_ptr<core::EnvironmentScope> m_scope;
    std::size_t m_libraryWarningsMark;
};

// A GoogleTest fixture that owns a TestEnvironment.
class EnvironmentTest : public ::testing::Test {
protected:
    TestEnvironment env;
};

} // namespace platform::testing

#pragma once

#include "platform/sdk/VideoPlayer.h"

#include <memory>

namespace platform::sdk {

// How much the video platform writes to its log.
enum class VideoLogLevel {
    all = 0,
    debug = 1,
    info = 2,
    warning = 3,
    error = 4,
    fatal = 5,
    none = 6,
};

// The video platform: it makes players and holds its logging settings, which hold for every player.
// The environment has the one in use (the host a real one, tests a recording one). Main thread only.
class VideoPlayerFactory {
public:
    // The environment's; that none is installed is a programming error.
    static VideoPlayerFactory& current();

    virtual ~VideoPlayerFactory() = default;

    virtual std::shared_ptr<VideoPlayer> makePlayer() = 0;
    // Gets ready, in the background, to make players and play their first videos, so that the first
    // start does not wait for the platform to start. Nothing when there is nothing to get ready.
    virtual void prepare() { }
    // Loads ahead what the first stream would load as it starts. Once, on any thread, also while
    // players are made and play on the main thread: it reads none of the factory's settings. Nothing
    // by default.
    virtual void warmUp() { }

    VideoLogLevel logLevel() const { return m_logLevel; }
    void setLogLevel(VideoLogLevel level);
    // Whether the log also goes to the console.
    bool isConsoleEnabled() const { return m_consoleEnabled; }
    void setConsoleEnabled(bool enabled);

protected:
    // The logging settings changed.
    virtual void applyLogSettings() { }

private:
    VideoLogLevel m_logLevel { VideoLogLevel::warning };
    bool m_consoleEnabled { true };
};

} // namespace platform::sdk

#pragma once

#include "platform/sdk/VideoPlayer.h"

#include <memory>
#include <string>

namespace platform::sdk {
class VideoPlayerFactory;
}

namespace platform::testing {

class TestEnvironment;

// A player of its own that plays a clip over and over, so that a test waits on what a real pipeline
// does rather than on a sleep: once the witness has shown so many new frames, a stream like it that
// played meanwhile would have moved on as far, however busy the machine. Main thread only.
class PlaybackWitness {
public:
    // Starts `url` on a new player of `players`.
    PlaybackWitness(sdk::VideoPlayerFactory& players, const std::string& url);
    ~PlaybackWitness();
    PlaybackWitness(const PlaybackWitness&) = delete;
    PlaybackWitness& operator=(const PlaybackWitness&) = delete;

    // Runs the loop until the witness has shown `frames` frames it had not shown when called. False,
    // and a test failure, when its clip fails or the frames do not come within `limitSeconds`.
    bool runUntilPlayed(TestEnvironment& env, int frames, double limitSeconds = 15);

private:
    class Looper;

    std::shared_ptr<Looper> m_looper;
    std::shared_ptr<sdk::VideoPlayer> m_player;
};

} // namespace platform::testing

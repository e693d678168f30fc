#pragma once

#include "platform/sdk/VideoPlayerFactory.h"
#include "platform/testing/RecordingVideoPlayer.h"

#include <memory>
#include <vector>

namespace platform::testing {

// Makes recording players and keeps track of them, so that a test can reach the player a screen
// made. Main thread only.
class RecordingVideoPlayerFactory final : public sdk::VideoPlayerFactory {
public:
    std::shared_ptr<sdk::VideoPlayer> makePlayer() override;

    // The players made so far that are still alive, in the order made.
    std::vector<std::shared_ptr<RecordingVideoPlayer>> players() const;
    // The one made last while it lives, else null.
    std::shared_ptr<RecordingVideoPlayer> lastPlayer() const;
    int madeCount() const { return static_cast<int>(m_made.size()); }

private:
    std::vector<std::weak_ptr<RecordingVideoPlayer>> m_made;
};

} // namespace platform::testing

/*
 * Hands out recording players and remembers them weakly, so the list never prolongs a player's
 * life.
 */
#include "platform/testing/RecordingVideoPlayerFactory.h"

namespace platform::testing {

std::shared_ptr<sdk::VideoPlayer> RecordingVideoPlayerFactory::makePlayer()
{
    auto player = std::make_shared<RecordingVideoPlayer>();
    m_made.push_back(player);
    return player;
}

std::vector<std::shared_ptr<RecordingVideoPlayer>> RecordingVideoPlayerFactory::players() const
{
    std::vector<std::shared_ptr<RecordingVideoPlayer>> alive;
    for (const auto& made : m_made) {
        // Locking yields an owning pointer, so a player found alive stays so while the caller
        // holds the result.
        if (auto player = made.lock())
            alive.push_back(std::move(player));
    }
    return alive;
}

std::shared_ptr<RecordingVideoPlayer> RecordingVideoPlayerFactory::lastPlayer() const
{
    return m_made.empty() ? nullptr : m_made.back().lock();
}

} // namespace platform::testing

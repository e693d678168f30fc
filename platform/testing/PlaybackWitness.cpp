/*
 * Measures playback by watching the player's picture change while the run loop turns. The looper
 * hears the player's events: it resumes the clip at its end and raises a failure flag, which also
 * ends a wait early.
 */
#include "platform/testing/PlaybackWitness.h"

#include "platform/sdk/VideoPlayerFactory.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace platform::testing {

// Plays the clip again from its start at its end, and notes a failure.
class PlaybackWitness::Looper final : public sdk::VideoPlayerListener {
public:
    // Never lowered again: after one failure each later runUntilPlayed reports a failure too.
    bool failed { false };

    void onPlayEvent(sdk::VideoPlayer& player, int event, const nlohmann::json&) override
    {
        if (event == sdk::VideoPlayEvent::playEnd)
            player.resume();
        else if (event == sdk::VideoPlayEvent::connectionFailed)
            failed = true;
    }
};

PlaybackWitness::PlaybackWitness(sdk::VideoPlayerFactory& players, const std::string& url)
    : m_looper(std::make_shared<Looper>())
    , m_player(players.makePlayer())
{
    // Set before startPlay, so that no event of the start is missed.
    m_player->setListener(m_looper);
    if (m_player->startPlay(url) != 0)
        m_looper->failed = true;
}

PlaybackWitness::~PlaybackWitness()
{
    m_player->stopPlay();
}

bool PlaybackWitness::runUntilPlayed(TestEnvironment& env, int frames, double limitSeconds)
{
    // Held, so that a new frame never takes the address of one let go.
    std::shared_ptr<graphics::Image> seen = m_player->pictureView()->picture();
    int shown = 0;
    const bool played = env.runLoop().runUntil([&] {
        const auto& now = m_player->pictureView()->picture();
        // Pictures replaced between two checks count as one, so the count may fall short of the
        // frames played but never exceeds them.
        if (now && now != seen) {
            seen = now;
            ++shown;
        }
        return shown >= frames || m_looper->failed;
    }, limitSeconds);
    // Looked at first, because a failure also satisfies the loop's condition and would leave
    // `played` true.
    if (m_looper->failed) {
        ADD_FAILURE() << "the witness's clip does not play";
        return false;
    }
    if (!played)
        ADD_FAILURE() << "the witness showed " << shown << " of " << frames << " frames within " << limitSeconds << " s";
    return played;
}

} // namespace platform::testing

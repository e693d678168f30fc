#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/core/Timer.h"
#include "platform/sdk/VideoPlayer.h"
#include "video/GKDYVideoPlayerDelegate.h"
#include "video/VideoPlayerStatus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class View;
}

// The one video player of a pager, moved from page to page: it turns the player's events into a small
// status for its delegate, and pauses a playing video while the app is in the background, resuming it
// half a second after the app comes back (one still starting is paused there too, and not resumed). Main thread only; the player's events arrive there.
class JOVVideoPlayerTools : public platform::sdk::VideoPlayerListener, public std::enable_shared_from_this<JOVVideoPlayerTools> {
public:
    // How long after the return to the foreground a paused video plays again.
    static constexpr double resumeDelay = 0.5;

    // A wrapper listening for the app's moves between background and foreground.
    static std::shared_ptr<JOVVideoPlayerTools> init();
    JOVVideoPlayerTools();

    void setDelegate(std::weak_ptr<GKDYVideoPlayerDelegate> delegate) { m_delegate = std::move(delegate); }
    VideoPlayerStatus status() const { return m_status; }
    bool isNeedResume() const { return m_isNeedResume; }
    // The app came back and the paused video plays again shortly.
    bool isResumeDue() const { return m_resumeTimer && m_resumeTimer->isValid(); }
    // The player's own answer, now.
    bool isPlaying();
    // Made on first use, with the video platform's logging silenced; kept for the wrapper's life.
    platform::sdk::VideoPlayer& player();

    // Has the player fetch and decode `url` ahead of its start, showing nothing; removeVideo() lets it go.
    void prepareVideo(const std::string& url);
    // Shows the player's picture under everything in `view` and plays `url`: index 0 holds the video
    // paused once loaded, any other plays it.
    void playVideoWithView(platform::ui::View& view, const std::string& url, std::int64_t index);
    void removeVideo();
    // Also drops a resume due after the app's return: a pause asked for since wins.
    void pausePlay();
    // Only while paused.
    void resumePlay();
    // Whatever the status: an ended video plays from its start.
    void resetPlay();
    void playerStatusChanged(VideoPlayerStatus status);

    void onPlayEvent(platform::sdk::VideoPlayer& player, int event, const nlohmann::json& parameters) override;
    void appDidEnterBackground();
    void appWillEnterForeground();

private:
    std::weak_ptr<GKDYVideoPlayerDelegate> m_delegate;
    VideoPlayerStatus m_status { VideoPlayerStatus::none };
    bool m_isNeedResume { false };
    std::shared_ptr<platform::sdk::VideoPlayer> m_player;
    std::unique_ptr<platform::core::Timer> m_resumeTimer;
    std::vector<platform::core::NotificationCenter::Observation> m_observations;
};

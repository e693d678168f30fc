#pragma once

#include "platform/sdk/VideoPictureView.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace platform::ui {
class View;
}

namespace platform::sdk {

class VideoPlayer;

// The play events a video player reports, by code, with their parameters.
struct VideoPlayEvent {
    // Frames play, as they were meant to (after a start, a resume or a wait for data).
    static constexpr int playBegin = 2004;
    // The stream reached its end.
    static constexpr int playEnd = 2006;
    // The player waits for data.
    static constexpr int loading = 2007;
    // The picture's size became known or changed: parameter 1 is the width, parameter 2 the height,
    // in pixels.
    static constexpr int sizeChanged = 2009;
    // The stream cannot be played: it could not be fetched or decoded. Nothing more comes of it.
    static constexpr int connectionFailed = -2301;

    static constexpr const char* parameter1 = "param1";
    static constexpr const char* parameter2 = "param2";
};

// Hears a player's events, on the main thread. A listener may stop, restart or drop the player from
// inside the call.
class VideoPlayerListener {
public:
    virtual ~VideoPlayerListener() = default;
    virtual void onPlayEvent(VideoPlayer& player, int event, const nlohmann::json& parameters) = 0;
};

// One on-demand video player: it plays one URL at a time into its picture, which it shows in
// whatever view it is attached to, and reports what happens through its listener (held weakly).
//
// A start answers at once whether it was taken (0) or refused (anything else: no URL, one the player
// cannot read); everything after comes as events on the main thread. A start paused before the main
// loop turns again is held on its first frame: none of its frames plays until a resume. Stopping, or
// starting another URL, drops what the old stream still had on its way: no late frame or event of it
// arrives. Main thread only.
class VideoPlayer {
public:
    VideoPlayer();
    virtual ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    void setListener(std::weak_ptr<VideoPlayerListener> listener) { m_listener = std::move(listener); }

    VideoRenderMode renderMode() const { return m_picture->renderMode(); }
    void setRenderMode(VideoRenderMode mode) { m_picture->setRenderMode(mode); }

    // Shows the picture in `view`, as its subview at `position` (0: below the others), moving it from
    // wherever it was; detaching takes it out of its view.
    void attachPicture(ui::View& view, std::size_t position);
    void detachPicture();
    // The view the picture is drawn in; its superview is the view it is attached to.
    const std::shared_ptr<VideoPictureView>& pictureView() const { return m_picture; }

    // Fetches and decodes `url` ahead of its start, showing and reporting nothing, so that a start of
    // the same URL shows its first frame at once. What is prepared goes with a stop, a start of
    // another URL or another preparation. A player that cannot prepare simply starts later.
    virtual void prepare(const std::string& /*url*/) { }
    virtual int startPlay(const std::string& url) = 0;
    virtual void pause() = 0;
    // After the end, plays the stream again from its start.
    virtual void resume() = 0;
    // Ends the stream and clears the picture.
    virtual void stopPlay() = 0;
    // Whether the player plays now: started, neither paused nor ended nor failed.
    virtual bool isPlaying() const = 0;

protected:
    // Tells the listener. The listener may drop the player: a caller that goes on afterwards checks
    // aliveToken() first.
    void report(int event, const nlohmann::json& parameters = nlohmann::json::object());
    void showFrame(std::shared_ptr<graphics::Image> frame) { m_picture->setPicture(std::move(frame)); }
    void clearPicture() { m_picture->setPicture(nullptr); }

    // Lets go when the player does: work that comes back later checks it first.
    std::weak_ptr<void> aliveToken() const { return m_alive; }

private:
    std::weak_ptr<VideoPlayerListener> m_listener;
    std::shared_ptr<VideoPictureView> m_picture;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace platform::sdk

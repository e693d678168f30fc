#pragma once

#include "platform/sdk/VideoPlayer.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

// A video player without video: it keeps the state a real one has (started, playing, paused, ended),
// records every call in order, and leaves the stream's side to the test, which delivers events and
// frames when it likes (on the manual clock, between steps). Main thread only.
class RecordingVideoPlayer final : public sdk::VideoPlayer {
public:
    void prepare(const std::string& url) override { m_prepared = url; }
    int startPlay(const std::string& url) override;
    void pause() override;
    void resume() override;
    void stopPlay() override;
    bool isPlaying() const override { return m_started && m_playing && !m_ended; }

    // What the next starts answer; by default 0 for a URL and -1 for none.
    void setStartAnswer(int answer) { m_startAnswer = answer; }

    // Every call in order: "start <url>", "pause", "resume", "stop".
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // The URL of the stream started last, "" when none plays.
    const std::string& url() const { return m_url; }
    // The URL prepared and not yet started or let go, "" when none.
    const std::string& prepared() const { return m_prepared; }
    bool isStarted() const { return m_started; }

    // ---- The stream's side, played by tests ----

    // The listener hears the event now; an end (2006) also ends the stream, as a real one's does.
    void deliverEvent(int event, const nlohmann::json& parameters = nlohmann::json::object());
    // The size event (2009).
    void deliverSize(int width, int height);
    void deliverFrame(std::shared_ptr<graphics::Image> frame) { showFrame(std::move(frame)); }

private:
    std::vector<std::string> m_calls;
    std::optional<int> m_startAnswer;
    std::string m_url;
    std::string m_prepared;
    bool m_started { false };
    bool m_playing { false };
    bool m_ended { false };
};

} // namespace platform::testing

/*
 * Keeps a player's state without any video: the calls write to the log and move the started,
 * playing and ended flags, from which isPlaying is worked out, while delivered events go on to the
 * listener.
 */
#include "platform/testing/RecordingVideoPlayer.h"

namespace platform::testing {

int RecordingVideoPlayer::startPlay(const std::string& url)
{
    m_calls.push_back("start " + url);
    m_prepared.clear();
    // A set answer outranks the URL: with 0 set, even an empty URL starts.
    const int answer = m_startAnswer.value_or(url.empty() ? -1 : 0);
    // A refused start leaves the earlier stream's URL and flags as they were.
    if (answer != 0)
        return answer;
    m_url = url;
    m_started = true;
    m_playing = true;
    m_ended = false;
    return 0;
}

void RecordingVideoPlayer::pause()
{
    m_calls.push_back("pause");
    m_playing = false;
}

void RecordingVideoPlayer::resume()
{
    m_calls.push_back("resume");
    if (!m_started)
        return;
    m_playing = true;
    // A real player plays an ended stream again from its start.
    m_ended = false;
}

void RecordingVideoPlayer::stopPlay()
{
    m_calls.push_back("stop");
    m_url.clear();
    m_prepared.clear();
    m_started = false;
    m_playing = false;
    m_ended = false;
    clearPicture();
}

void RecordingVideoPlayer::deliverEvent(int event, const nlohmann::json& parameters)
{
    // Set before the report, so a listener that resumes in answer to the end is not overruled
    // afterwards.
    if (event == sdk::VideoPlayEvent::playEnd)
        m_ended = true;
    report(event, parameters);
}

void RecordingVideoPlayer::deliverSize(int width, int height)
{
    deliverEvent(sdk::VideoPlayEvent::sizeChanged,
        { { sdk::VideoPlayEvent::parameter1, width }, { sdk::VideoPlayEvent::parameter2, height } });
}

} // namespace platform::testing

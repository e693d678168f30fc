#include "video/JOVVideoPlayerTools.h"

#include "foundation/store/JsonRecord.h"
#include "platform/core/Application.h"
#include "platform/core/AudioSession.h"
#include "platform/core/LeadingNumber.h"
#include "platform/sdk/VideoPlayerFactory.h"

using platform::core::NotificationCenter;
using platform::sdk::VideoPlayEvent;

namespace {

// An event's parameter as a number, whether the player sent it as one or as text.
double eventParameter(const nlohmann::json& parameters, const char* key)
{
    if (!parameters.is_object())
        return 0;
    const auto found = parameters.find(key);
    if (found == parameters.end())
        return 0;
    if (found->is_number())
        return found->get<double>();
    return platform::core::LeadingNumber::doubleValue(JsonRecord::textOf(*found).str());
}

} // namespace

std::shared_ptr<JOVVideoPlayerTools> JOVVideoPlayerTools::init()
{
    return std::make_shared<JOVVideoPlayerTools>();
}

JOVVideoPlayerTools::JOVVideoPlayerTools()
{
    auto& center = NotificationCenter::current();
    m_observations.push_back(center.addObserver(platform::core::Application::didEnterBackgroundNotification,
        [this](const platform::core::Notification&) { appDidEnterBackground(); }));
    m_observations.push_back(center.addObserver(platform::core::Application::willEnterForegroundNotification,
        [this](const platform::core::Notification&) { appWillEnterForeground(); }));
}

platform::sdk::VideoPlayer& JOVVideoPlayerTools::player()
{
    if (!m_player) {
        auto& videoPlatform = platform::sdk::VideoPlayerFactory::current();
        videoPlatform.setLogLevel(platform::sdk::VideoLogLevel::none);
        videoPlatform.setConsoleEnabled(false);
        m_player = videoPlatform.makePlayer();
        m_player->setListener(weak_from_this());
        m_player->setRenderMode(platform::sdk::VideoRenderMode::fit);
    }
    return *m_player;
}

bool JOVVideoPlayerTools::isPlaying()
{
    return player().isPlaying();
}

void JOVVideoPlayerTools::prepareVideo(const std::string& url)
{
    player().prepare(url);
}

void JOVVideoPlayerTools::playVideoWithView(platform::ui::View& view, const std::string& url, std::int64_t index)
{
    player().attachPicture(view, 0);
    playerStatusChanged(VideoPlayerStatus::preparing);
    if (player().startPlay(url) != 0) {
        playerStatusChanged(VideoPlayerStatus::error);
        return;
    }
    // The first video of a feed is loaded and held until the user asks for it.
    if (index == 0)
        pausePlay();
}

void JOVVideoPlayerTools::removeVideo()
{
    player().stopPlay();
    player().detachPicture();
    playerStatusChanged(VideoPlayerStatus::none);
}

void JOVVideoPlayerTools::pausePlay()
{
    m_resumeTimer.reset();
    playerStatusChanged(VideoPlayerStatus::paused);
    player().pause();
}

void JOVVideoPlayerTools::resumePlay()
{
    if (m_status != VideoPlayerStatus::paused)
        return;
    player().resume();
    playerStatusChanged(VideoPlayerStatus::playing);
}

void JOVVideoPlayerTools::resetPlay()
{
    player().resume();
    playerStatusChanged(VideoPlayerStatus::playing);
}

void JOVVideoPlayerTools::playerStatusChanged(VideoPlayerStatus status)
{
    m_status = status;
    if (auto delegate = m_delegate.lock())
        delegate->player(*this, status);
}

void JOVVideoPlayerTools::onPlayEvent(platform::sdk::VideoPlayer& sender, int event, const nlohmann::json& parameters)
{
    switch (event) {
    case VideoPlayEvent::playBegin:
        playerStatusChanged(VideoPlayerStatus::playing);
        break;
    case VideoPlayEvent::playEnd:
        playerStatusChanged(VideoPlayerStatus::ended);
        break;
    case VideoPlayEvent::loading:
        // A paused page stays paused while its video loads.
        playerStatusChanged(m_status == VideoPlayerStatus::paused ? VideoPlayerStatus::paused : VideoPlayerStatus::loading);
        break;
    case VideoPlayEvent::sizeChanged: {
        // A lying picture is shown whole; an upright or square one fills the page.
        const double width = eventParameter(parameters, VideoPlayEvent::parameter1);
        const double height = eventParameter(parameters, VideoPlayEvent::parameter2);
        sender.setRenderMode(width > height ? platform::sdk::VideoRenderMode::fit : platform::sdk::VideoRenderMode::fill);
        break;
    }
    case VideoPlayEvent::connectionFailed:
        playerStatusChanged(VideoPlayerStatus::error);
        break;
    default:
        break;
    }
}

void JOVVideoPlayerTools::appDidEnterBackground()
{
    // Back out before the resume ran: it waits for the next return.
    if (isResumeDue()) {
        m_resumeTimer.reset();
        m_isNeedResume = true;
        return;
    }
    // A video just asked to play would begin in the background once loaded: it is held paused, and
    // waits for a tap after the return.
    if (m_status == VideoPlayerStatus::preparing) {
        pausePlay();
        return;
    }
    if (m_status != VideoPlayerStatus::loading && m_status != VideoPlayerStatus::playing)
        return;
    pausePlay();
    m_isNeedResume = true;
}

void JOVVideoPlayerTools::appWillEnterForeground()
{
    if (!m_isNeedResume || m_status != VideoPlayerStatus::paused)
        return;
    m_isNeedResume = false;
    platform::core::AudioSession::shared().setActive(true);
    // Owned by the wrapper: a resume due after the wrapper is gone never runs.
    m_resumeTimer = platform::core::Timer::scheduled(resumeDelay, platform::core::Timer::Repeats::no, [this] { resumePlay(); });
}

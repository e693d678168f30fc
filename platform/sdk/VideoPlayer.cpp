#include "platform/sdk/VideoPlayer.h"

namespace platform::sdk {

VideoPlayer::VideoPlayer()
    : m_picture(std::make_shared<VideoPictureView>())
{
}

VideoPlayer::~VideoPlayer()
{
    m_picture->removeFromSuperview();
}

void VideoPlayer::attachPicture(ui::View& view, std::size_t position)
{
    view.insertSubview(m_picture, position);
}

void VideoPlayer::detachPicture()
{
    m_picture->removeFromSuperview();
}

void VideoPlayer::report(int event, const nlohmann::json& parameters)
{
    if (auto listener = m_listener.lock())
        listener->onPlayEvent(*this, event, parameters);
}

} // namespace platform::sdk

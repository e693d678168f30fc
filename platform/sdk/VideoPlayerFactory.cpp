#include "platform/sdk/VideoPlayerFactory.h"

#include "platform/core/Environment.h"

#include <stdexcept>

namespace platform::sdk {

VideoPlayerFactory& VideoPlayerFactory::current()
{
    auto& factory = core::Environment::current().videoPlayers;
    if (!factory)
        throw std::logic_error("the environment has no video players");
    return *factory;
}

void VideoPlayerFactory::setLogLevel(VideoLogLevel level)
{
    m_logLevel = level;
    applyLogSettings();
}

void VideoPlayerFactory::setConsoleEnabled(bool enabled)
{
    m_consoleEnabled = enabled;
    applyLogSettings();
}

} // namespace platform::sdk

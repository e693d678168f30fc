#include "platform/sdk/ModuleVideoPlayerFactory.h"

#include "platform/core/Log.h"
#include "platform/core/SharedModule.h"

namespace platform::sdk {

namespace {

// What plays when the video platform is missing: every start is refused, as a player that cannot
// read its URL refuses it.
class PlayerWithoutPlatform final : public VideoPlayer {
public:
    static constexpr int refusedNoPlayer = -3;

    int startPlay(const std::string&) override { return refusedNoPlayer; }
    void pause() override { }
    void resume() override { }
    void stopPlay() override { }
    bool isPlaying() const override { return false; }
};

} // namespace

ModuleVideoPlayerFactory::ModuleVideoPlayerFactory(std::filesystem::path modulePath)
    : m_modulePath(std::move(modulePath))
{
}

void ModuleVideoPlayerFactory::load()
{
    if (m_factory || m_loadFailed)
        return;
    std::string error;
    m_factory = core::SharedModule::make<VideoPlayerFactory>(m_modulePath, entryPoint, error);
    if (!m_factory) {
        m_loadFailed = true;
        core::Log::warning("videos do not play, the video platform cannot be loaded: " + error);
        return;
    }
    applyLogSettings();
}

std::shared_ptr<VideoPlayer> ModuleVideoPlayerFactory::makePlayer()
{
    load();
    if (!m_factory)
        return std::make_shared<PlayerWithoutPlatform>();
    return m_factory->makePlayer();
}

void ModuleVideoPlayerFactory::applyLogSettings()
{
    if (!m_factory)
        return;
    m_factory->setLogLevel(logLevel());
    m_factory->setConsoleEnabled(isConsoleEnabled());
}

} // namespace platform::sdk

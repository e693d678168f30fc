#include "platform/sdk/ModuleVideoPlayerFactory.h"

#include "platform/core/Log.h"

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
    : m_module(std::move(modulePath), entryPoint)
{
}

void ModuleVideoPlayerFactory::prepare()
{
    if (m_factory || m_loadFailed)
        return;
    // The factory is handed over as soon as it is made; its warming up goes on beside the first
    // players and touches none of its state.
    m_module.openAhead([](VideoPlayerFactory* made) {
        if (made)
            made->warmUp();
    });
}

void ModuleVideoPlayerFactory::load()
{
    if (m_factory || m_loadFailed)
        return;
    std::string error;
    m_factory = m_module.take(error);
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

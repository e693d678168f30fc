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

ModuleVideoPlayerFactory::~ModuleVideoPlayerFactory()
{
    if (m_preparing.joinable())
        m_preparing.join();
}

void ModuleVideoPlayerFactory::prepare()
{
    if (m_factory || m_loadFailed || m_preparing.joinable())
        return;
    m_preparing = std::thread([this] {
        std::string error;
        auto factory = core::SharedModule::make<VideoPlayerFactory>(m_modulePath, entryPoint, error);
        VideoPlayerFactory* made = factory.get();
        {
            const std::lock_guard hold(m_preparedLock);
            m_prepared = std::move(factory);
            m_preparedError = std::move(error);
            m_preparedDone = true;
        }
        m_preparedReady.notify_all();
        // The factory is the main thread's from here on; its warming up touches none of its state.
        if (made)
            made->warmUp();
    });
}

void ModuleVideoPlayerFactory::load()
{
    if (m_factory || m_loadFailed)
        return;
    std::string error;
    if (m_preparing.joinable()) {
        std::unique_lock hold(m_preparedLock);
        m_preparedReady.wait(hold, [this] { return m_preparedDone; });
        m_factory = std::move(m_prepared);
        error = std::move(m_preparedError);
    } else {
        m_factory = core::SharedModule::make<VideoPlayerFactory>(m_modulePath, entryPoint, error);
    }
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

#pragma once

#include "platform/core/PreparedModule.h"
#include "platform/sdk/VideoPlayerFactory.h"

#include <filesystem>
#include <memory>

namespace platform::sdk {

// Gives the app the players of a video platform that a shared module makes, opening the module when
// the first player is made, or on a thread of its own once asked to prepare: a run that plays no
// video never maps the media libraries, and one about to play does not wait for them. The logging
// settings are handed to the module's factory as it comes and whenever they change. When the module
// cannot be opened, one line says why and every player refuses its starts. Main thread only.
class ModuleVideoPlayerFactory final : public VideoPlayerFactory {
public:
    // The function a video module exports with C linkage: a new factory, which the caller owns.
    static constexpr char entryPoint[] = "platform_make_video_player_factory";

    explicit ModuleVideoPlayerFactory(std::filesystem::path modulePath);

    std::shared_ptr<VideoPlayer> makePlayer() override;
    // Opens the module and warms its platform up on a thread of its own; the first player waits for it.
    void prepare() override;

    // Whether the module has been opened and gave a factory.
    bool isLoaded() const { return m_factory != nullptr; }

protected:
    void applyLogSettings() override;

private:
    void load();

    std::unique_ptr<VideoPlayerFactory> m_factory;
    bool m_loadFailed { false };
    // Declared after the factory, so that an opening ahead still warming it up ends before it goes.
    core::PreparedModule<VideoPlayerFactory> m_module;
};

} // namespace platform::sdk

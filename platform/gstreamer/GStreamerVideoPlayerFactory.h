#pragma once

#include "platform/sdk/VideoPlayerFactory.h"

namespace platform::gstreamer {

// Gives the app GStreamer's players. GStreamer starts with the factory; when it cannot, one line
// says why and every start is refused. The logging settings become GStreamer's own debug threshold
// and console output. Main thread only.
class GStreamerVideoPlayerFactory final : public sdk::VideoPlayerFactory {
public:
    GStreamerVideoPlayerFactory();
    // Waits a while for the pipelines still stopping on their threads (those of players that went),
    // so that a process that ends does not take GStreamer's libraries down under them.
    ~GStreamerVideoPlayerFactory() override;

    std::shared_ptr<sdk::VideoPlayer> makePlayer() override;
    // Loads the elements every stream uses and has a first picture converted, so that the converter's
    // code is compiled before a stream needs it.
    void warmUp() override;
    bool isAvailable() const { return m_available; }

protected:
    void applyLogSettings() override;

private:
    // Seconds the factory waits for the last pipelines as it goes.
    static constexpr double endingPatience = 10;

    bool m_available { false };
    bool m_consoleLogInstalled { true };
};

} // namespace platform::gstreamer

#pragma once

#include "platform/sdk/VideoPlayerFactory.h"

namespace platform::gstreamer {

// Gives the app GStreamer's players. GStreamer starts with the factory; when it cannot, one line
// says why and every start is refused. The logging settings become GStreamer's own debug threshold
// and console output. Main thread only.
class GStreamerVideoPlayerFactory final : public sdk::VideoPlayerFactory {
public:
    GStreamerVideoPlayerFactory();

    std::shared_ptr<sdk::VideoPlayer> makePlayer() override;
    // Loads the elements every stream uses and has a first picture converted, so that the converter's
    // code is compiled before a stream needs it.
    void warmUp() override;
    bool isAvailable() const { return m_available; }

protected:
    void applyLogSettings() override;

private:
    bool m_available { false };
    bool m_consoleLogInstalled { true };
};

} // namespace platform::gstreamer

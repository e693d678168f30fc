#pragma once

#include "platform/core/MessageChannel.h"
#include "platform/web/WebEngineFactory.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform::web {

// Runs the engines of `factory` for another process, which asks through `channel` (the other end is
// a WebEngineHostConnection): it makes and ends engines, passes on loads, scripts and input, and
// tells back every question and event of a page, the page's state after each change and its picture,
// drawn into shared memory, whenever it changes while the page is on screen. The first message says
// the engines' own user agent; each ping is answered at once, so that the other side can tell a
// process that stopped. `onClose` hears when the other side has gone. Main thread only.
class WebEngineServer {
public:
    WebEngineServer(std::shared_ptr<core::MessageChannel> channel, std::shared_ptr<WebEngineFactory> factory,
        std::function<void()> onClose = {});
    ~WebEngineServer();
    WebEngineServer(const WebEngineServer&) = delete;
    WebEngineServer& operator=(const WebEngineServer&) = delete;

private:
    class ServedView;

    void receive(const nlohmann::json& message);

    std::shared_ptr<core::MessageChannel> m_channel;
    std::shared_ptr<WebEngineFactory> m_factory;
    // The memory of a picture that the other side let go of, for the next picture of any page.
    core::UniqueDescriptor m_spareBuffer;
    std::map<std::uint64_t, std::unique_ptr<ServedView>> m_views;
};

} // namespace platform::web

#pragma once

#include "platform/core/RunLoop.h"

#include <glib.h>

#include <vector>

namespace platform::webkit {

// GLib's default main context as an event source of the main run loop: GTK and the web engine
// dispatch their events there, on the main thread, and the loop sleeps in GLib's own poll when it
// has nothing to do, together with the loop's own descriptors. The context is acquired by the main
// thread for the object's lifetime.
class GLibEventSource final : public core::RunLoop::EventSource {
public:
    GLibEventSource();
    ~GLibEventSource() override;

    void dispatch(double seconds, std::span<pollfd> descriptors) override;
    void wakeUp() override;

private:
    // One turn, waiting at most `milliseconds`; whether anything of GLib's was dispatched.
    bool iterate(int milliseconds, std::span<pollfd> descriptors);

    std::vector<GPollFD> m_glibDescriptors = std::vector<GPollFD>(16);
    std::vector<pollfd> m_polled;
};

} // namespace platform::webkit

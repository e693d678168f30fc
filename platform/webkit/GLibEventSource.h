#pragma once

#include "platform/core/RunLoop.h"

namespace platform::webkit {

// GLib's default main context as an event source of the main run loop: GTK and the web engine
// dispatch their events there, on the main thread, and the loop sleeps in GLib's own poll when it
// has nothing to do. The context is acquired by the main thread for the object's lifetime.
class GLibEventSource final : public core::RunLoop::EventSource {
public:
    GLibEventSource();
    ~GLibEventSource() override;

    void dispatch(double seconds) override;
    void wakeUp() override;
};

} // namespace platform::webkit

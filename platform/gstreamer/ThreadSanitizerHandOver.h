#pragma once

#if defined(__SANITIZE_THREAD__)
#define PLATFORM_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PLATFORM_THREAD_SANITIZER 1
#endif
#endif
#ifdef PLATFORM_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace platform::gstreamer {

// GStreamer and GLib hand what is ours from thread to thread under locks of their own (in libraries
// built without ThreadSanitizer, which sees nothing of them): references on a stream's channel go to
// the streaming threads and come back when the pipeline stops, and the memory of an element that
// went is given to the next one made, on whichever thread. These tell ThreadSanitizer of each
// hand-over, so that it checks our accesses in the order GStreamer guarantees rather than report that
// order as races. Nothing in other builds.
inline void handOver([[maybe_unused]] void* what)
{
#ifdef PLATFORM_THREAD_SANITIZER
    __tsan_release(what);
#endif
}

inline void takeOver([[maybe_unused]] void* what)
{
#ifdef PLATFORM_THREAD_SANITIZER
    __tsan_acquire(what);
#endif
}

} // namespace platform::gstreamer

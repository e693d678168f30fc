#pragma once

namespace platform::gstreamer {

// The source of http and https addresses for every GStreamer pipeline of the process: an element on
// libcurl, registered above the one that comes with GStreamer, so that `playbin` takes it for a web
// address. GStreamer's own hands each transfer to libsoup on a thread of its own, where a request
// cancelled as its answer comes in (a stream left or sought while it opens) ends with libsoup closing
// the answer's body after it has let go of the transfer under it, and the process crashes. This one
// does its work on the streaming thread that asks for data, and a stop or a seek only wakes it.
//
// It reads in bytes, and seeks by asking again from an offset ("Range"), once the answer told the
// size; a server that sends no length, or refuses ranges ("Accept-Ranges: none"), cannot seek. A
// server that answers a ranged request with the whole file fails the stream with "Server does not
// support seeking.", an answer of 400 or more with its status, a server that cannot be reached or a
// transfer cut short with a network error.
class GStreamerHttpSource {
public:
    static constexpr const char* elementName = "platformhttpsrc";

    // Once for the process, after GStreamer has started.
    static void registerElement();
};

} // namespace platform::gstreamer

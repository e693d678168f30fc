#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace platform::host {

// An X server in memory (Xvfb) on the first free display number, for as long as the object lives:
// what draws on a display runs here without one. The server ends with its owner, and with the
// process should that end first. Main thread only.
class VirtualDisplay {
public:
    // Starts the server and waits until it takes clients; null, with the reason in `error`, when it
    // cannot start.
    static std::unique_ptr<VirtualDisplay> start(std::string& error);
    // Starts the server without waiting for it: it takes clients once readyDescriptor() can be read
    // and finishStart() has read its name. Null, with the reason in `error`, when it cannot start.
    // A display for clients that draw offscreen on the CPU offers neither GL nor shared-memory images:
    // the server spares its software GL renderer (some 30 MB) and both sides the shared images (some
    // 15 MB), where a client's pictures go over the socket instead.
    // The screen is `width` by `height` pixels: what clients see as the screen's size.
    enum class Use { desktop, offscreen };
    struct Screen {
        int width { 1280 };
        int height { 1024 };
    };
    static std::unique_ptr<VirtualDisplay> launch(std::string& error, Use use, Screen screen);
    static std::unique_ptr<VirtualDisplay> launch(std::string& error, Use use = Use::desktop) { return launch(error, use, Screen {}); }
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Readable once the server takes clients (or has failed); -1 once it has been read.
    int readyDescriptor() const { return m_ready; }
    // Waits until the server takes clients and reads its name; false, with the reason in `error`,
    // when it failed or did not come up in time.
    bool finishStart(std::string& error);

    // The display's name for clients (":99"); "" until started.
    const std::string& name() const { return m_name; }

private:
    VirtualDisplay(pid_t server, int ready);

    pid_t m_server;
    int m_ready;
    std::string m_name;
};

} // namespace platform::host

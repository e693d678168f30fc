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
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The display's name for clients (":99").
    const std::string& name() const { return m_name; }

private:
    VirtualDisplay(pid_t server, std::string name);

    pid_t m_server;
    std::string m_name;
};

} // namespace platform::host

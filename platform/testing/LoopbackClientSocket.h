#pragma once

#include <string>

namespace platform::testing {

// A client's TCP connection to a server on 127.0.0.1, made from a loopback address of the caller's
// choice (all of 127.0.0.0/8 reaches this machine), as a client on a host of its own would make it:
// for servers that treat their clients' addresses apart. Blocking, with Nagle's algorithm off.
class LoopbackClientSocket {
public:
    LoopbackClientSocket() = delete;

    // The connected socket, or -1 when it could not be made; the caller closes it.
    static int connectFrom(const std::string& sourceAddress, int port);
};

} // namespace platform::testing

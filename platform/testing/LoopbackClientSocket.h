#pragma once

#include <string>

namespace platform::testing {

// A client's TCP connection to a server on 127.0.0.1, made from a loopback address of the caller's
// choice (all of 127.0.0.0/8 reaches this machine), as a client on a host of its own would make it:
// for servers that treat their clients' addresses apart. Blocking, with Nagle's algorithm off.
class LoopbackClientSocket {
public:
    LoopbackClientSocket() = delete;

    // The connected socket, or -1 when it could not be made; the caller closes it. A receiving buffer
    // of `receiveBufferBytes` (0: the system's) keeps what the server may send ahead of the client's
    // reading that small, as a client that reads slowly or not at all.
    static int connectFrom(const std::string& sourceAddress, int port, int receiveBufferBytes = 0);
};

} // namespace platform::testing

/*
 * Makes an IPv4 TCP socket, binds it to the given source address before connecting, and closes it
 * if a later step fails.
 */
#include "platform/testing/LoopbackClientSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace platform::testing {

int LoopbackClientSocket::connectFrom(const std::string& sourceAddress, int port, int receiveBufferBytes)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    // The port stays 0, so the system picks a free one and many clients can share an address.
    sockaddr_in local {};
    local.sin_family = AF_INET;
    sockaddr_in server {};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Before the connection: the window it offers is set as it opens.
    if (receiveBufferBytes > 0)
        ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
    // inet_pton returns 0, not -1, for text that is no address, hence the comparison with 1.
    if (inet_pton(AF_INET, sourceAddress.c_str(), &local.sin_addr) != 1 || inet_pton(AF_INET, "127.0.0.1", &server.sin_addr) != 1
        || ::bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0
        || ::connect(socket, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

} // namespace platform::testing

#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace demo {

// What the demo server's listener allows its clients, so that idle or slow ones starve no one.
struct ConnectionLimits {
    // Workers that answer requests, each one whole request at a time.
    std::size_t workers { 64 };
    // Connections held at once. When a new one needs room, a waiting one makes it: one that never
    // sent a request, then one whose request is arriving slowly, then one kept between requests,
    // oldest first in each; only when every one is being answered is the new one refused (503).
    std::size_t connections { 2048 };
    // How long a connection may wait for its next request, the first one included.
    std::chrono::milliseconds idleTime { std::chrono::seconds(5) };
    // How long a request, head and body, may take to arrive once it has begun, and its reply to go out.
    std::chrono::milliseconds requestTime { std::chrono::seconds(5) };
    std::chrono::milliseconds replyTime { std::chrono::seconds(10) };
    std::size_t requestsPerConnection { 100 };
    // The largest head, and the largest body a request to a path (without its query) may carry.
    std::size_t largestHead { 16 * 1024 };
    std::function<std::size_t(const std::string& path)> largestBodyFor { [](const std::string&) { return std::size_t { 1024 * 1024 }; } };
    // What all connections together may hold of requests still arriving.
    std::size_t largestBuffered { 256 * 1024 * 1024 };
    // Connections the system holds for the server before it accepts them, for bursts of clients.
    int listenQueue { 1024 };
};

// The demo server's HTTP listener: the library's request handling on a connection model of its own.
// Connections wait for their requests in one thread that watches them all (epoll), and a request goes
// to a worker only once its head and body have arrived whole; so an idle connection, or one that
// sends its request a byte at a time, holds no worker. A request must arrive within its time and a
// kept connection waits for the next one only so long and serves only so many. The server holds only
// so many connections, and makes room for a new one by closing a waiting one, so that no client, and
// no address that many clients share, can take them all: a client that keeps opening connections
// loses its own oldest idle ones first. A body larger than its path allows is refused with 413 before
// it is read, one without a stated length with 411, and the connection closes.
class DemoHttpServer : public httplib::Server {
public:
    explicit DemoHttpServer(ConnectionLimits limits = {});
    ~DemoHttpServer() override;
    DemoHttpServer(const DemoHttpServer&) = delete;
    DemoHttpServer& operator=(const DemoHttpServer&) = delete;

    // Binds 127.0.0.1 at `port` (0 picks a free one) with a long listen queue: the port, or -1.
    int bindLoopback(int port);
    // Connections open now, waiting or being answered.
    std::size_t openConnections() const;

private:
    class Workers;
    class ConnectionStream;
    struct Connection;

    bool process_and_close_socket(socket_t sock) override;

    // The connections' watcher.
    void watch();
    // Reads what a ready connection sent; hands a whole request to a worker.
    void receive(const std::shared_ptr<Connection>& connection);
    // What the connection's buffer holds: nothing whole yet, a whole request, or one to refuse.
    enum class Arrival { partial, whole, refused };
    Arrival arrivalOf(Connection& connection);
    // Answers the connection's whole requests on a worker, then gives it back to the watcher.
    void serve(const std::shared_ptr<Connection>& connection);
    // Watches the connection again, for its next request or the rest of one.
    void watchAgain(const std::shared_ptr<Connection>& connection);
    // Watches it; under m_mutex. Whether it could be.
    bool startWatching(const std::shared_ptr<Connection>& connection);
    // Stops watching the connection; under m_mutex.
    void unwatch(const std::shared_ptr<Connection>& connection);
    void close(const std::shared_ptr<Connection>& connection);
    // The waiting connection that makes room for a new one, or none; under m_mutex.
    std::shared_ptr<Connection> roomMaker() const;
    // Ends every connection and the watcher, so that a stop waits for no client.
    void stopConnections();
    bool isServing() const { return svr_sock_ != INVALID_SOCKET; }

    ConnectionLimits m_limits;
    int m_epoll { -1 };
    int m_wake { -1 };
    std::thread m_watcher;
    Workers* m_workers { nullptr }; // the library owns it while it listens
    mutable std::mutex m_mutex;
    std::map<socket_t, std::shared_ptr<Connection>> m_connections;
    // Those of them shut down to make room, which the watcher is about to close.
    std::size_t m_leaving { 0 };
    std::size_t m_buffered { 0 };
    bool m_stopping { false };
};

} // namespace demo

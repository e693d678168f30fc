#pragma once

#include "server/WaitingConnections.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace demo {

// What the demo server's listener allows its clients, so that idle, slow or greedy ones starve no one.
struct ConnectionLimits {
    // Workers that answer requests, each one whole request at a time.
    std::size_t workers { 64 };
    // Connections held at once. When a new one needs room, a waiting one makes it: one that sent
    // nothing for longer than `firstBytesTime`, then one whose request is arriving, then one whose
    // reply is not being read, then one kept between requests, the oldest first in each. One that
    // has just been opened and one being answered are never closed for room: a new connection waits
    // up to `roomWait` for room and is then refused (503).
    std::size_t connections { 2048 };
    // How long a connection may wait for its next request, the first one included.
    std::chrono::milliseconds idleTime { std::chrono::seconds(5) };
    // How long a request, head and body, may take to arrive once it has begun, whatever it sends.
    std::chrono::milliseconds requestTime { std::chrono::seconds(5) };
    // How long a reply may take to go out whole once it is made: a client that does not read it
    // in that time is closed.
    std::chrono::milliseconds replyTime { std::chrono::seconds(10) };
    // How long a new connection is given to send its first bytes before it is among those that
    // make room first.
    std::chrono::milliseconds firstBytesTime { std::chrono::seconds(1) };
    // How long, and how many, new connections may wait for room.
    std::chrono::milliseconds roomWait { std::chrono::seconds(2) };
    std::size_t waitingForRoom { 256 };
    std::size_t requestsPerConnection { 100 };
    // How long a worker that has answered a kept connection, while no other connection waits for a
    // worker, waits for the connection's next request itself: a client that asks again at once (as
    // the app does, a screen's requests one after another) is answered without its connection going
    // to the watcher and back to a worker, two wake-ups of sleeping threads that cost more than the
    // request's own work.
    std::chrono::microseconds nextRequestGrace { 2000 };
    // The largest head, and the largest body a request to a path (without its query) may carry.
    std::size_t largestHead { 16 * 1024 };
    std::function<std::size_t(const std::string& path)> largestBodyFor { [](const std::string&) { return std::size_t { 1024 * 1024 }; } };
    // What all connections together may hold of requests still arriving and replies still going out.
    std::size_t largestBuffered { 256 * 1024 * 1024 };
    // Connections the system holds for the server before it accepts them, for bursts of clients.
    int listenQueue { 1024 };
};

// The demo server's HTTP listener: the library's request parsing and routing on a connection model
// of its own. The library answers each connection on a thread of its pool with blocking reads and
// writes, so that an idle, dripping or non-reading client holds a thread, and it has no cap that
// closes the oldest waiting connection for a new one; the servers that do have these (event loops
// with per-connection deadlines) would replace its routing, which every area of the server uses.
//
// One thread, the watcher, holds every connection that waits: for its first request, for the rest of
// one, for its client to read a reply, or between requests. A request goes to a worker only once its
// head and body have arrived whole; the worker answers it from memory and writes without waiting,
// and what the client does not take at once goes back to the watcher, so no client holds a worker.
// A request must arrive whole within its time, a reply must be read within its time, a kept
// connection waits for the next request only so long and serves only so many. The watcher keeps the
// waiting connections in orders by what they wait for, oldest first, so that making room for a new
// one takes one look and closes it at once; no client, and no address that many clients share, can
// take every connection, and a client that keeps opening connections loses its own oldest first.
// A body larger than its path allows is refused with 413 before it is read, one without a stated
// length with 411, and the connection closes.
//
// The listener frames every request once (RequestHead: its head, which must read alike to the
// library, and its length) and the library reads only within that frame: what it leaves unread of a
// request (the body of a path it did not find, of a GET, of a form it refused) goes with its answer,
// never read as the next request. Byte ranges that would make a reply larger than its file are
// narrowed first (ByteRanges). A client that closes its side after a whole request gets its answer,
// and then the connection closes.
class DemoHttpServer : public httplib::Server {
public:
    explicit DemoHttpServer(ConnectionLimits limits = {});
    ~DemoHttpServer() override;
    DemoHttpServer(const DemoHttpServer&) = delete;
    DemoHttpServer& operator=(const DemoHttpServer&) = delete;

    // Binds 127.0.0.1 at `port` (0 picks a free one) with a long listen queue: the port, or -1.
    int bindLoopback(int port);
    // Connections open now, waiting or being answered; not those still waiting for room.
    std::size_t openConnections() const { return m_open; }

private:
    class Workers;
    class ConnectionStream;
    struct Connection;
    using Clock = std::chrono::steady_clock;
    using Wait = WaitingConnections::Wait;

    // A connection accepted and not yet held: it waits for room.
    struct Newcomer {
        socket_t sock;
        Clock::time_point arrived;
    };

    // Runs on the library's accepting thread: hands the new connection to the watcher.
    bool process_and_close_socket(socket_t sock) override;
    // Starts the watcher as the library begins to listen; ends it and every connection it holds.
    void startWatching();
    void stopWatching();

    // The watcher's own work, on its thread.
    void watch();
    // Takes the connections that workers answered and those accepted since it last looked.
    void takeHandedOver(Clock::time_point now);
    // Gives new connections room, closing waiting ones for them where the server is full.
    void admitNewcomers(Clock::time_point now);
    void admit(socket_t sock, Clock::time_point now);
    // Reads what a ready connection sent; hands a whole request to a worker.
    void receive(Connection& connection, Clock::time_point now);
    // Sends what the client did not take of its reply when it can take more.
    void sendRest(Connection& connection, Clock::time_point now);
    // Decides what a held connection waits for next, or hands it to a worker or closes it.
    void settle(Connection& connection, Clock::time_point now);
    // Hands a whole request that arrived to a worker, has a refused one read away, and a partial one
    // wait for the rest.
    void goOnWithReceived(Connection& connection, Clock::time_point now);
    void waitFor(Connection& connection, Wait wait, Clock::time_point now);
    void toWorker(Connection& connection);
    void closeWatched(int sock);
    // Keeps a refused connection, its answer sent, open a moment for its request to arrive and be
    // read away; closes those whose moment is over, and the oldest beyond a few hundred.
    void linger(socket_t sock, Clock::time_point now);
    void closeLingering(Clock::time_point now);
    void wake();

    // The workers' own work.
    // Answers the connection's whole requests, then gives it back to the watcher.
    void serve(std::unique_ptr<Connection> connection);
    // Waits a moment for the next request of the kept connection just answered, while no other
    // connection waits for a worker: true when some of it arrived.
    bool awaitNextRequest(Connection& connection);
    // Sends what it can of the reply without waiting: false when the connection broke.
    static bool sendWithoutWaiting(Connection& connection);
    void giveBack(std::unique_ptr<Connection> connection);

    // What the connection's buffer holds: nothing whole yet, a whole request, or one refused.
    enum class Arrival { partial, whole, refused };
    Arrival arrivalOf(Connection& connection);
    // Counts what the connection holds now in what all of them hold.
    void account(Connection& connection);
    void closeNow(Connection& connection);
    bool isServing() const { return svr_sock_ != INVALID_SOCKET; }

    ConnectionLimits m_limits;
    Workers* m_workers { nullptr }; // the library owns it while it listens
    std::atomic<std::size_t> m_open { 0 };
    std::atomic<std::size_t> m_buffered { 0 };
    // Accepted, and neither held nor refused yet.
    std::atomic<std::size_t> m_arriving { 0 };

    // What passes to the watcher from the other threads.
    std::mutex m_handOverMutex;
    std::vector<Newcomer> m_accepted;
    std::vector<std::unique_ptr<Connection>> m_answered;
    std::vector<socket_t> m_refusedAtTheDoor;
    bool m_watching { false };

    // The watcher's own.
    std::thread m_watcher;
    std::atomic<bool> m_stopping { false };
    int m_epoll { -1 };
    int m_wake { -1 };
    std::unordered_map<int, std::unique_ptr<Connection>> m_held;
    WaitingConnections m_waiting;
    std::deque<Newcomer> m_waitingForRoom;
    struct Lingering {
        socket_t sock;
        Clock::time_point closeAt;
    };
    std::deque<Lingering> m_lingering;
};

} // namespace demo

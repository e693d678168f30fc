#include "server/DemoHttpServer.h"

#include "server/ByteRanges.h"
#include "server/RequestHead.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>

namespace demo {

namespace {

// How long the watcher sleeps at most, and at most while new connections wait for room (one that has
// just been opened may make room once it has had its time).
constexpr std::chrono::milliseconds kLongestSleep { 500 };
constexpr std::chrono::milliseconds kSleepWhileWaitingForRoom { 20 };
// How long a refused request's body may go on arriving, and how much of it is read, before the
// connection closes: reading it lets the client see the answer rather than a reset.
constexpr std::chrono::seconds kDrainTime { 2 };
constexpr std::size_t kMostDrained = 8 * 1024 * 1024;
// How long a connection refused for want of room stays open after its answer, and how many may: its
// client has usually not sent its request yet when it is refused at the door, and a connection
// closed before the request arrives is reset under the client's write, the answer lost with it.
constexpr std::chrono::milliseconds kRefusalLinger { 250 };
constexpr std::size_t kMostLingering = 512;
// What the system holds of a connection's replies before its client takes them (it doubles it): the
// system would otherwise grow it to megabytes for each client that does not read, out of memory that
// all connections share. The rest of a reply waits with the watcher, counted and closed in time.
constexpr int kSystemSendBuffer = 64 * 1024;

std::string addressText(const sockaddr_storage& address, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    return text;
}

std::string peerAddress(socket_t sock, int& port)
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    return getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0 ? addressText(address, port) : std::string();
}

std::string localAddress(socket_t sock, int& port)
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    return getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0 ? addressText(address, port) : std::string();
}

// A short answer written at once, never waiting on the client.
void answerAndHangUp(socket_t sock, std::string_view status)
{
    const std::string reply = "HTTP/1.1 " + std::string(status) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(sock, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(sock, SHUT_WR);
}

// Reads away what a client sent and closes its connection: closed with unread bytes, the connection
// would be reset, and the client could lose the answer it was given.
void drainAndClose(socket_t sock)
{
    std::array<char, 16384> unread {};
    for (int chunk = 0; chunk < 4 && ::recv(sock, unread.data(), unread.size(), MSG_DONTWAIT) > 0; ++chunk) {
    }
    ::close(sock);
}

} // namespace

// A connection of a client: what it sent that is not answered yet, and what of its replies has not
// gone out. The watcher holds it while it waits, a worker while it is answered; never both.
struct DemoHttpServer::Connection {
    socket_t sock { INVALID_SOCKET };
    std::string received;
    std::string reply;
    std::size_t replySent { 0 };
    std::size_t served { 0 };
    bool closeAfterReply { false };
    // A refused request's body is read away until the connection closes.
    bool draining { false };
    // The client has sent all it will (it closed its side): what arrived whole is answered, then the
    // connection closes.
    bool peerDone { false };
    std::size_t drained { 0 };
    // Once the head has arrived: where it ends and how many bytes the whole request takes, which is
    // all the library may read of it and all that goes with its answer.
    std::optional<std::size_t> headEnd;
    std::size_t whole { 0 };
    // What it counts in what all connections hold.
    std::size_t accounted { 0 };
    // What the watcher asks the system to tell of it; 0 while it is not watched.
    std::uint32_t events { 0 };

    bool hasReplyToSend() const { return replySent < reply.size(); }
};

// The workers that answer whole requests, a fixed number of them. To the library they are its task
// queue, which it gives each accepted connection; handing one to the watcher takes no time, so that
// runs on the accepting thread at once.
class DemoHttpServer::Workers : public httplib::TaskQueue {
public:
    Workers(DemoHttpServer& server, std::size_t count)
        : m_server(server)
    {
        for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i)
            m_threads.emplace_back([this] { work(); });
    }

    void enqueue(std::function<void()> acceptedConnection) override { acceptedConnection(); }

    void serve(std::unique_ptr<Connection> connection)
    {
        {
            std::lock_guard lock(m_mutex);
            m_connections.push_back(std::move(connection));
        }
        m_ready.notify_one();
    }

    // Whether connections wait for a worker.
    bool haveQueued()
    {
        std::lock_guard lock(m_mutex);
        return !m_connections.empty();
    }

    // The accept loop has ended: the watcher and every connection it holds end, and the workers
    // once they have answered what they were given.
    void shutdown() override
    {
        m_server.stopWatching();
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_ready.notify_all();
        for (auto& thread : m_threads)
            thread.join();
        m_server.m_workers = nullptr;
    }

private:
    void work()
    {
        while (true) {
            std::unique_ptr<Connection> connection;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return m_stopping || !m_connections.empty(); });
                // Connections left at a stop are still answered, each with its last reply.
                if (m_connections.empty())
                    return;
                connection = std::move(m_connections.front());
                m_connections.pop_front();
            }
            m_server.serve(std::move(connection));
        }
    }

    DemoHttpServer& m_server;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::unique_ptr<Connection>> m_connections;
    std::vector<std::thread> m_threads;
    bool m_stopping { false };
};

// A connection as the library reads and writes it while a worker answers it: it reads the request
// that arrived whole, and what it writes is kept as the reply, which goes out once it is made.
class DemoHttpServer::ConnectionStream : public httplib::Stream {
public:
    explicit ConnectionStream(Connection& connection)
        : m_connection(connection)
    {
    }

    // Forgets the request that was answered, whatever of it the library read: a body it had no use
    // for (a path it did not find, a GET's, one whose form it refused) goes with its request and is
    // never read as the next one.
    void dropAnswered()
    {
        m_connection.received.erase(0, std::min(m_connection.whole, m_connection.received.size()));
        m_offset = 0;
    }

    bool is_readable() const override { return m_offset < m_connection.whole; }
    bool is_writable() const override { return true; }

    // The request is whole: wanting more than it holds is its end, whatever came behind it.
    ssize_t read(char* ptr, size_t size) override
    {
        const auto taken = std::min(size, m_connection.whole - m_offset);
        std::copy_n(m_connection.received.data() + m_offset, taken, ptr);
        m_offset += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        m_connection.reply.append(ptr, size);
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = peerAddress(m_connection.sock, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { ip = localAddress(m_connection.sock, port); }
    socket_t socket() const override { return m_connection.sock; }

private:
    Connection& m_connection;
    std::size_t m_offset { 0 };
};

DemoHttpServer::DemoHttpServer(ConnectionLimits limits)
    : m_limits(std::move(limits))
    , m_waiting({ kDrainTime, m_limits.idleTime, m_limits.requestTime, m_limits.replyTime, m_limits.idleTime, m_limits.firstBytesTime })
{
    new_task_queue = [this] {
        m_workers = new Workers(*this, m_limits.workers);
        startWatching();
        return m_workers;
    };
    set_keep_alive_max_count(m_limits.requestsPerConnection);
    // Headers and body go out in one write; the rest of a reply that does not fit at once follows
    // without delay when the client can take it.
    set_tcp_nodelay(true);
}

DemoHttpServer::~DemoHttpServer() = default;

int DemoHttpServer::bindLoopback(int port)
{
    const int bound = port == 0 ? bind_to_any_port("127.0.0.1") : (bind_to_port("127.0.0.1", port) ? port : -1);
    // The library listens with a queue of five; a burst of clients would wait out the system's
    // retries of the connections it drops.
    if (bound > 0)
        ::listen(svr_sock_, m_limits.listenQueue);
    return bound;
}

bool DemoHttpServer::process_and_close_socket(socket_t sock)
{
    // Beyond the connections held and those that may wait for room, a new one is refused at once,
    // so that the server's files never run out.
    const bool full = m_open + m_arriving >= m_limits.connections + m_limits.waitingForRoom;
    if (full)
        answerAndHangUp(sock, "503 Service Unavailable");
    {
        std::lock_guard lock(m_handOverMutex);
        if (m_watching && full) {
            m_refusedAtTheDoor.push_back(sock);
            wake();
            return false;
        }
        if (m_watching) {
            ++m_arriving;
            m_accepted.push_back({ sock, Clock::now() });
            wake();
            return true;
        }
    }
    ::close(sock);
    return false;
}

void DemoHttpServer::startWatching()
{
    m_stopping = false;
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event wakeEvent { EPOLLIN, {} };
    wakeEvent.data.fd = m_wake;
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &wakeEvent);
    {
        std::lock_guard lock(m_handOverMutex);
        m_watching = true;
    }
    m_watcher = std::thread([this] { watch(); });
}

void DemoHttpServer::stopWatching()
{
    m_stopping = true;
    wake();
    if (m_watcher.joinable())
        m_watcher.join();
    std::vector<Newcomer> accepted;
    std::vector<std::unique_ptr<Connection>> answered;
    std::vector<socket_t> refused;
    {
        std::lock_guard lock(m_handOverMutex);
        m_watching = false;
        accepted.swap(m_accepted);
        answered.swap(m_answered);
        refused.swap(m_refusedAtTheDoor);
    }
    for (const socket_t sock : refused)
        ::close(sock);
    for (const auto& lingering : m_lingering)
        ::close(lingering.sock);
    m_lingering.clear();
    for (const auto& newcomer : accepted) {
        ::close(newcomer.sock);
        --m_arriving;
    }
    for (const auto& newcomer : m_waitingForRoom) {
        ::close(newcomer.sock);
        --m_arriving;
    }
    m_waitingForRoom.clear();
    for (auto& connection : answered)
        closeNow(*connection);
    while (!m_held.empty())
        closeWatched(m_held.begin()->first);
    ::close(m_wake);
    ::close(m_epoll);
    m_wake = m_epoll = -1;
}

// The wake-up is open while the watcher runs: the other threads call this under m_handOverMutex
// while it watches, or stop it.
void DemoHttpServer::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
}

void DemoHttpServer::watch()
{
    std::array<epoll_event, 256> events {};
    while (!m_stopping) {
        auto sleep = m_waitingForRoom.empty() ? kLongestSleep : kSleepWhileWaitingForRoom;
        auto next = m_waiting.nextDeadline();
        if (!m_lingering.empty())
            next = std::min(next.value_or(Clock::time_point::max()), m_lingering.front().closeAt);
        if (next)
            sleep = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()), std::chrono::milliseconds(0), sleep);
        const int ready = ::epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()), static_cast<int>(sleep.count()));
        auto now = Clock::now();
        // What connections sent comes first: a request that has arrived is not lost to room-making.
        for (int i = 0; i < ready; ++i) {
            const auto& event = events[static_cast<std::size_t>(i)];
            if (event.data.fd == m_wake) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto read = ::read(m_wake, &count, sizeof count);
                continue;
            }
            const auto found = m_held.find(event.data.fd);
            if (found == m_held.end())
                continue;
            if (found->second->hasReplyToSend())
                sendRest(*found->second, now);
            else
                receive(*found->second, now);
        }
        now = Clock::now();
        takeHandedOver(now);
        admitNewcomers(now);
        while (const auto lapsed = m_waiting.lapsed(now))
            closeWatched(*lapsed);
        closeLingering(now);
    }
}

void DemoHttpServer::linger(socket_t sock, Clock::time_point now)
{
    m_lingering.push_back({ sock, now + kRefusalLinger });
}

void DemoHttpServer::closeLingering(Clock::time_point now)
{
    while (!m_lingering.empty() && (m_lingering.size() > kMostLingering || m_lingering.front().closeAt <= now)) {
        drainAndClose(m_lingering.front().sock);
        m_lingering.pop_front();
    }
}

void DemoHttpServer::takeHandedOver(Clock::time_point now)
{
    std::vector<Newcomer> accepted;
    std::vector<std::unique_ptr<Connection>> answered;
    std::vector<socket_t> refused;
    {
        std::lock_guard lock(m_handOverMutex);
        accepted.swap(m_accepted);
        answered.swap(m_answered);
        refused.swap(m_refusedAtTheDoor);
    }
    for (const socket_t sock : refused)
        linger(sock, now);
    for (auto& connection : answered) {
        const int sock = connection->sock;
        auto& held = *(m_held[sock] = std::move(connection));
        // Replies that cannot go out may hold only so much: the oldest of them make room, and
        // when none is older the new one does not go out.
        while (held.hasReplyToSend() && m_buffered > m_limits.largestBuffered) {
            const auto oldest = m_waiting.oldest(Wait::reader);
            if (!oldest) {
                held.reply.clear();
                held.replySent = 0;
                held.closeAfterReply = true;
                account(held);
                break;
            }
            closeWatched(*oldest);
        }
        settle(held, now);
    }
    m_waitingForRoom.insert(m_waitingForRoom.end(), accepted.begin(), accepted.end());
}

void DemoHttpServer::admitNewcomers(Clock::time_point now)
{
    while (!m_waitingForRoom.empty()) {
        if (m_open >= m_limits.connections) {
            const auto roomMaker = m_waiting.roomMaker(now);
            if (!roomMaker)
                break;
            closeWatched(*roomMaker);
        }
        const auto newcomer = m_waitingForRoom.front();
        m_waitingForRoom.pop_front();
        admit(newcomer.sock, now);
    }
    while (!m_waitingForRoom.empty() && now - m_waitingForRoom.front().arrived >= m_limits.roomWait) {
        answerAndHangUp(m_waitingForRoom.front().sock, "503 Service Unavailable");
        linger(m_waitingForRoom.front().sock, now);
        m_waitingForRoom.pop_front();
        --m_arriving;
    }
}

void DemoHttpServer::admit(socket_t sock, Clock::time_point now)
{
    int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &kSystemSendBuffer, sizeof kSystemSendBuffer);
    auto connection = std::make_unique<Connection>();
    connection->sock = sock;
    auto& held = *(m_held[sock] = std::move(connection));
    ++m_open;
    --m_arriving;
    waitFor(held, Wait::firstBytes, now);
    // Its client has most likely sent its request already.
    receive(held, now);
}

void DemoHttpServer::waitFor(Connection& connection, Wait wait, Clock::time_point now)
{
    // A client that has closed its side is readable for ever; it is watched only for its reply.
    const std::uint32_t events = wait == Wait::reader ? EPOLLOUT : (connection.peerDone ? 0 : EPOLLIN | EPOLLRDHUP);
    if (connection.events != events) {
        epoll_event event { events, {} };
        event.data.fd = connection.sock;
        ::epoll_ctl(m_epoll, connection.events == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, connection.sock, &event);
        connection.events = events;
    }
    m_waiting.remove(connection.sock);
    m_waiting.add(connection.sock, wait, now);
}

void DemoHttpServer::toWorker(Connection& connection)
{
    const int sock = connection.sock;
    m_waiting.remove(sock);
    if (connection.events != 0)
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, sock, nullptr);
    connection.events = 0;
    const auto found = m_held.find(sock);
    auto taken = std::move(found->second);
    m_held.erase(found);
    m_workers->serve(std::move(taken));
}

void DemoHttpServer::closeWatched(int sock)
{
    m_waiting.remove(sock);
    const auto found = m_held.find(sock);
    if (found == m_held.end())
        return;
    auto connection = std::move(found->second);
    m_held.erase(found);
    // Closing the socket ends its watch.
    closeNow(*connection);
}

void DemoHttpServer::closeNow(Connection& connection)
{
    m_buffered -= connection.accounted;
    connection.accounted = 0;
    ::close(connection.sock);
    --m_open;
}

void DemoHttpServer::account(Connection& connection)
{
    const std::size_t holds = connection.received.size() + connection.reply.size() - connection.replySent;
    if (holds >= connection.accounted)
        m_buffered += holds - connection.accounted;
    else
        m_buffered -= connection.accounted - holds;
    connection.accounted = holds;
}

void DemoHttpServer::receive(Connection& connection, Clock::time_point now)
{
    const int sock = connection.sock;
    std::array<char, 16384> chunk {};
    while (true) {
        const auto received = ::recv(sock, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (received < 0) {
            closeWatched(sock);
            return;
        }
        // The client closed its side: what it sent whole before is still answered.
        if (received == 0) {
            connection.peerDone = true;
            break;
        }
        const auto size = static_cast<std::size_t>(received);
        if (connection.draining) {
            connection.drained += size;
            if (connection.drained > kMostDrained) {
                closeWatched(sock);
                return;
            }
            continue;
        }
        if (m_buffered + size > m_limits.largestBuffered) {
            answerAndHangUp(sock, "503 Service Unavailable");
            closeWatched(sock);
            return;
        }
        // A request begins: it has its time to arrive whole, whatever it sends meanwhile.
        if (connection.received.empty())
            waitFor(connection, Wait::request, now);
        connection.received.append(chunk.data(), size);
        account(connection);
        // Enough to judge: a head that is too long, or a whole request.
        if ((!connection.headEnd && connection.received.size() > m_limits.largestHead)
            || (connection.headEnd && connection.received.size() >= connection.whole))
            break;
    }
    if (connection.draining || connection.received.empty()) {
        if (connection.peerDone)
            closeWatched(sock);
        return;
    }
    goOnWithReceived(connection, now);
}

void DemoHttpServer::sendRest(Connection& connection, Clock::time_point now)
{
    if (!sendWithoutWaiting(connection)) {
        closeWatched(connection.sock);
        return;
    }
    account(connection);
    if (!connection.hasReplyToSend())
        settle(connection, now);
}

void DemoHttpServer::settle(Connection& connection, Clock::time_point now)
{
    if (connection.hasReplyToSend()) {
        waitFor(connection, Wait::reader, now);
        return;
    }
    connection.reply.clear();
    connection.replySent = 0;
    if (connection.closeAfterReply) {
        closeWatched(connection.sock);
        return;
    }
    if (connection.peerDone && (connection.draining || connection.received.empty())) {
        closeWatched(connection.sock);
        return;
    }
    if (connection.draining) {
        waitFor(connection, Wait::drain, now);
        return;
    }
    if (connection.received.empty()) {
        waitFor(connection, Wait::nextRequest, now);
        return;
    }
    // The client sent its next request behind the last one.
    goOnWithReceived(connection, now);
}

void DemoHttpServer::goOnWithReceived(Connection& connection, Clock::time_point now)
{
    switch (arrivalOf(connection)) {
    case Arrival::whole:
        toWorker(connection);
        break;
    case Arrival::refused:
        if (connection.peerDone)
            closeWatched(connection.sock);
        else
            waitFor(connection, Wait::drain, now);
        break;
    case Arrival::partial:
        // The rest will never come.
        if (connection.peerDone) {
            closeWatched(connection.sock);
            break;
        }
        // Its time runs from its first bytes, whatever comes after them.
        if (m_waiting.waitOf(connection.sock) != Wait::request)
            waitFor(connection, Wait::request, now);
        break;
    }
}

DemoHttpServer::Arrival DemoHttpServer::arrivalOf(Connection& connection)
{
    const auto refuse = [&](std::string_view status) {
        answerAndHangUp(connection.sock, status);
        connection.draining = true;
        connection.received.clear();
        connection.headEnd.reset();
        account(connection);
        return Arrival::refused;
    };
    if (!connection.headEnd) {
        const auto end = connection.received.find("\r\n\r\n");
        if (end == std::string::npos || end + 4 > m_limits.largestHead)
            return connection.received.size() > m_limits.largestHead ? refuse("431 Request Header Fields Too Large") : Arrival::partial;
        auto head = RequestHead::parse(std::string_view(connection.received.data(), end + 4));
        if (!head.refusal.empty())
            return refuse(head.refusal);
        if (head.contentLength.value_or(0) > m_limits.largestBodyFor(head.path))
            return refuse("413 Payload Too Large");
        std::size_t headSize = end + 4;
        // What the library is to read differently is changed in the head, the later line first so that
        // the earlier one's place holds.
        std::optional<std::string> narrowedRange = head.range ? ByteRanges::narrowed(head.rangeValue) : std::nullopt;
        const auto rewrite = [&](const RequestHead::Line& line, const std::string& replacement) {
            connection.received.replace(line.at, line.length, replacement);
            headSize = headSize - line.length + replacement.size();
        };
        const auto rangeLine = [&] { return narrowedRange->empty() ? std::string() : "Range: " + *narrowedRange + "\r\n"; };
        const bool rangeIsLater = head.range && (!head.expectation || head.range->at > head.expectation->at);
        if (narrowedRange && rangeIsLater)
            rewrite(*head.range, rangeLine());
        // The body is read here, not by the library: the client is told to go on now, and the library
        // sees no question that it would answer again.
        if (head.expectation)
            rewrite(*head.expectation, {});
        if (narrowedRange && !rangeIsLater)
            rewrite(*head.range, rangeLine());
        account(connection);
        const std::size_t length = head.contentLength.value_or(0);
        if (head.expectation && length > 0 && connection.received.size() < headSize + length) {
            static constexpr char goOn[] = "HTTP/1.1 100 Continue\r\n\r\n";
            ::send(connection.sock, goOn, sizeof goOn - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        connection.headEnd = headSize;
        connection.whole = headSize + length;
    }
    return connection.received.size() >= connection.whole ? Arrival::whole : Arrival::partial;
}

bool DemoHttpServer::sendWithoutWaiting(Connection& connection)
{
    while (connection.hasReplyToSend()) {
        const auto sent = ::send(connection.sock, connection.reply.data() + connection.replySent, connection.reply.size() - connection.replySent,
            MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (sent <= 0)
            return false;
        connection.replySent += static_cast<std::size_t>(sent);
    }
    connection.reply.clear();
    connection.replySent = 0;
    return true;
}

void DemoHttpServer::serve(std::unique_ptr<Connection> connection)
{
    ConnectionStream stream(*connection);
    while (true) {
        connection->headEnd.reset();
        // A client that has closed its side gets its last answer with the connection's end.
        const bool nothingBehind = connection->received.size() <= connection->whole;
        const bool last = connection->served + 1 >= m_limits.requestsPerConnection || !isServing() || (connection->peerDone && nothingBehind);
        bool closed = false;
        const bool answered = process_request(stream, last, closed, nullptr);
        ++connection->served;
        stream.dropAnswered();
        if (!sendWithoutWaiting(*connection)) {
            connection->reply.clear();
            connection->replySent = 0;
            connection->closeAfterReply = true;
            break;
        }
        if (!answered || closed || last) {
            connection->closeAfterReply = true;
            break;
        }
        // The rest of the reply goes out from the watcher, which then turns to what came behind it.
        if (connection->hasReplyToSend())
            break;
        if (connection->received.empty() && !awaitNextRequest(*connection))
            break;
        if (arrivalOf(*connection) != Arrival::whole)
            break;
    }
    account(*connection);
    giveBack(std::move(connection));
}

bool DemoHttpServer::awaitNextRequest(Connection& connection)
{
    if (connection.peerDone || !isServing() || m_workers->haveQueued())
        return false;
    pollfd watched { connection.sock, POLLIN, 0 };
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_limits.nextRequestGrace);
    const timespec grace { seconds.count(), std::chrono::duration_cast<std::chrono::nanoseconds>(m_limits.nextRequestGrace - seconds).count() };
    if (::ppoll(&watched, 1, &grace, nullptr) <= 0)
        return false;
    // One chunk: the rest of a larger request, and what would go past the room of all connections,
    // the watcher takes on as it does for every request.
    std::array<char, 16384> chunk {};
    if (m_buffered + chunk.size() > m_limits.largestBuffered)
        return false;
    const auto received = ::recv(connection.sock, chunk.data(), chunk.size(), MSG_DONTWAIT);
    if (received == 0)
        connection.peerDone = true;
    if (received <= 0)
        return false;
    connection.received.append(chunk.data(), static_cast<std::size_t>(received));
    account(connection);
    return true;
}

void DemoHttpServer::giveBack(std::unique_ptr<Connection> connection)
{
    {
        std::lock_guard lock(m_handOverMutex);
        if (m_watching) {
            m_answered.push_back(std::move(connection));
            wake();
            return;
        }
    }
    closeNow(*connection);
}

} // namespace demo

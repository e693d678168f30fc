#include "server/DemoHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

namespace demo {

namespace {

using Clock = std::chrono::steady_clock;

// How often the watcher looks for connections whose time is up.
constexpr int kWatchTickMilliseconds = 100;
// How long a refused request's body may go on arriving, and how much of it is read, before the
// connection closes: reading it lets the client see the answer rather than a reset.
constexpr std::chrono::seconds kDrainTime { 2 };
constexpr std::size_t kMostDrained = 8 * 1024 * 1024;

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

// Waits until the socket has `events`, up to `deadline`: whether it has.
bool waitFor(socket_t sock, short events, Clock::time_point deadline)
{
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd watched { sock, events, 0 };
        const int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(left, 60 * 1000)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// A short answer written at once, never waiting on the client.
void answerAndHangUp(socket_t sock, std::string_view status)
{
    const std::string reply = "HTTP/1.1 " + std::string(status) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(sock, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(sock, SHUT_WR);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
    });
}

std::string_view trimmedField(std::string_view value)
{
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
        value.remove_suffix(1);
    return value;
}

} // namespace

// A connection of a client: what it sent that is not answered yet, and when its time is up.
struct DemoHttpServer::Connection {
    socket_t sock { INVALID_SOCKET };
    std::string buffer;
    std::size_t served { 0 };
    // While it waits for a request: by when the request must begin; while one arrives: by when it
    // must be whole; while a refused one drains: by when it closes.
    Clock::time_point deadline;
    // What the room-making reads of a watched connection, written under the lock or while it is not
    // watched: when its present wait began (it was accepted, a request began to arrive, or its last
    // answer went out) and whether a request is arriving.
    Clock::time_point since;
    bool arriving { false };
    // Chosen to make room: shut down, for the watcher to close.
    bool leaving { false };
    bool watched { false };
    bool draining { false };
    std::size_t drained { 0 };
    // Once the head has arrived: where it ends and how many bytes the whole request takes.
    std::optional<std::size_t> headEnd;
    std::size_t whole { 0 };
};

// The workers that answer whole requests, a fixed number of them; it starts and stops the watcher
// with the library's listening.
class DemoHttpServer::Workers : public httplib::TaskQueue {
public:
    Workers(DemoHttpServer& server, std::size_t count)
        : m_server(server)
    {
        for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i)
            m_threads.emplace_back([this] { work(); });
    }

    void enqueue(std::function<void()> job) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_ready.notify_one();
    }

    // The accept loop has ended: every connection is cut short and every worker waited for.
    void shutdown() override
    {
        m_server.stopConnections();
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
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                // Jobs left at a stop still run: each closes its connection.
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    DemoHttpServer& m_server;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_stopping { false };
};

// A connection as the library reads and writes it while a worker answers it: first the bytes that
// arrived before (a whole request, perhaps the start of the next), then the socket itself, every
// read and write bounded in time.
class DemoHttpServer::ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(socket_t sock, std::string arrived)
        : m_sock(sock)
        , m_buffer(std::move(arrived))
    {
    }

    void beginRequest(std::chrono::milliseconds requestTime, std::chrono::milliseconds replyTime)
    {
        m_readDeadline = Clock::now() + requestTime;
        m_replyTime = replyTime;
        m_writeDeadline.reset();
    }

    // What arrived and was not read.
    std::string takeUnread()
    {
        std::string rest = m_buffer.substr(m_offset);
        m_buffer.clear();
        m_offset = 0;
        return rest;
    }

    bool is_readable() const override { return m_offset < m_buffer.size() || waitFor(m_sock, POLLIN, m_readDeadline); }
    bool is_writable() const override { return waitFor(m_sock, POLLOUT, writeDeadline()); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (m_offset == m_buffer.size()) {
            m_buffer.clear();
            m_offset = 0;
            if (!waitFor(m_sock, POLLIN, m_readDeadline))
                return -1;
            std::array<char, 4096> chunk {};
            ssize_t received;
            do {
                received = ::recv(m_sock, chunk.data(), chunk.size(), 0);
            } while (received < 0 && errno == EINTR);
            if (received <= 0)
                return received;
            m_buffer.assign(chunk.data(), static_cast<std::size_t>(received));
        }
        const auto taken = std::min(size, m_buffer.size() - m_offset);
        std::copy_n(m_buffer.data() + m_offset, taken, ptr);
        m_offset += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t sent;
        do {
            sent = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = peerAddress(m_sock, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { ip = localAddress(m_sock, port); }
    socket_t socket() const override { return m_sock; }

private:
    // A reply's time starts with its first write.
    Clock::time_point writeDeadline() const
    {
        if (!m_writeDeadline)
            m_writeDeadline = Clock::now() + m_replyTime;
        return *m_writeDeadline;
    }

    socket_t m_sock;
    std::string m_buffer;
    std::size_t m_offset { 0 };
    Clock::time_point m_readDeadline {};
    std::chrono::milliseconds m_replyTime { 0 };
    mutable std::optional<Clock::time_point> m_writeDeadline;
};

DemoHttpServer::DemoHttpServer(ConnectionLimits limits)
    : m_limits(std::move(limits))
{
    new_task_queue = [this] {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = false;
        }
        m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
        m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        epoll_event wake { EPOLLIN, {} };
        wake.data.fd = m_wake;
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &wake);
        m_workers = new Workers(*this, m_limits.workers);
        m_watcher = std::thread([this] { watch(); });
        return m_workers;
    };
    set_keep_alive_max_count(m_limits.requestsPerConnection);
    set_keep_alive_timeout(std::max<long long>(1, std::chrono::duration_cast<std::chrono::seconds>(m_limits.idleTime).count()));
    set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(m_limits.requestTime).count());
    set_write_timeout(std::chrono::duration_cast<std::chrono::seconds>(m_limits.replyTime).count());
    // Headers and body go out in separate writes; with Nagle's algorithm the body would wait for the
    // client's delayed acknowledgement (some 40 ms) on every connection it keeps and reuses.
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

std::size_t DemoHttpServer::openConnections() const
{
    std::lock_guard lock(m_mutex);
    return m_connections.size();
}

// Runs on a worker for each accepted connection: it joins the watched ones, or is turned away.
bool DemoHttpServer::process_and_close_socket(socket_t sock)
{
    auto connection = std::make_shared<Connection>();
    connection->sock = sock;
    connection->since = Clock::now();
    connection->deadline = connection->since + m_limits.idleTime;
    int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    bool admitted = false;
    std::shared_ptr<Connection> makingRoom;
    {
        std::lock_guard lock(m_mutex);
        const bool full = m_connections.size() - m_leaving >= m_limits.connections;
        if (full && !m_stopping) {
            makingRoom = roomMaker();
            if (makingRoom) {
                makingRoom->leaving = true;
                ++m_leaving;
            }
        }
        admitted = !m_stopping && (!full || makingRoom);
        // Watched at once, so that it is never among the connections without being a candidate to
        // make room until its first request.
        if (admitted) {
            m_connections[sock] = connection;
            admitted = startWatching(connection);
            if (!admitted)
                m_connections.erase(sock);
        }
    }
    // The watcher may be reading it this moment: it is shut down here, and the watcher, seeing it
    // end, closes it, so that its number is not handed to another connection while in use.
    if (makingRoom)
        ::shutdown(makingRoom->sock, SHUT_RDWR);
    if (!admitted) {
        answerAndHangUp(sock, "503 Service Unavailable");
        ::close(sock);
        return false;
    }
    return true;
}

// A connection that is not being answered: first one that never sent a request (what a client that
// only opens connections holds), then one whose request is still arriving, then one kept between
// requests (a client that has been answered before), the oldest of its kind. One whose request has
// come but is not read yet is not waiting: it is passed over.
std::shared_ptr<DemoHttpServer::Connection> DemoHttpServer::roomMaker() const
{
    const auto kindOf = [](const Connection& connection) {
        if (connection.draining)
            return 0;
        if (connection.arriving)
            return 2;
        return connection.served == 0 ? 1 : 3;
    };
    std::vector<const Connection*> passedOver;
    while (true) {
        std::shared_ptr<Connection> chosen;
        for (const auto& [sock, connection] : m_connections) {
            if (!connection->watched || connection->leaving || std::find(passedOver.begin(), passedOver.end(), connection.get()) != passedOver.end())
                continue;
            if (!chosen || std::pair(kindOf(*connection), connection->since) < std::pair(kindOf(*chosen), chosen->since))
                chosen = connection;
        }
        int waiting = 0;
        if (!chosen || kindOf(*chosen) == 0 || ::ioctl(chosen->sock, FIONREAD, &waiting) != 0 || waiting == 0)
            return chosen;
        passedOver.push_back(chosen.get());
    }
}

void DemoHttpServer::watchAgain(const std::shared_ptr<Connection>& connection)
{
    bool watched = false;
    {
        std::lock_guard lock(m_mutex);
        watched = !m_stopping && startWatching(connection);
    }
    if (!watched)
        close(connection);
}

bool DemoHttpServer::startWatching(const std::shared_ptr<Connection>& connection)
{
    epoll_event event { EPOLLIN | EPOLLRDHUP, {} };
    event.data.fd = connection->sock;
    connection->watched = ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, connection->sock, &event) == 0;
    if (connection->watched)
        m_buffered += connection->buffer.size();
    return connection->watched;
}

void DemoHttpServer::unwatch(const std::shared_ptr<Connection>& connection)
{
    if (!connection->watched)
        return;
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, connection->sock, nullptr);
    connection->watched = false;
    m_buffered -= connection->buffer.size();
}

void DemoHttpServer::close(const std::shared_ptr<Connection>& connection)
{
    {
        std::lock_guard lock(m_mutex);
        unwatch(connection);
        // Closed already: its number may be another connection's by now.
        const auto found = m_connections.find(connection->sock);
        if (found == m_connections.end() || found->second != connection)
            return;
        m_connections.erase(found);
        if (connection->leaving)
            --m_leaving;
    }
    ::close(connection->sock);
}

void DemoHttpServer::watch()
{
    std::array<epoll_event, 256> events {};
    while (true) {
        const int ready = ::epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()), kWatchTickMilliseconds);
        for (int i = 0; i < ready; ++i) {
            if (events[static_cast<std::size_t>(i)].data.fd == m_wake)
                continue;
            std::shared_ptr<Connection> connection;
            {
                std::lock_guard lock(m_mutex);
                const auto found = m_connections.find(events[static_cast<std::size_t>(i)].data.fd);
                if (found != m_connections.end() && found->second->watched)
                    connection = found->second;
            }
            if (connection)
                receive(connection);
        }
        std::vector<std::shared_ptr<Connection>> lapsed;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            const auto now = Clock::now();
            for (const auto& [sock, connection] : m_connections) {
                if (connection->watched && connection->deadline <= now)
                    lapsed.push_back(connection);
            }
        }
        for (const auto& connection : lapsed)
            close(connection);
    }
}

void DemoHttpServer::receive(const std::shared_ptr<Connection>& connection)
{
    std::array<char, 16384> chunk {};
    while (true) {
        const auto received = ::recv(connection->sock, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (received <= 0) {
            close(connection);
            return;
        }
        const auto size = static_cast<std::size_t>(received);
        if (connection->draining) {
            connection->drained += size;
            if (connection->drained > kMostDrained) {
                close(connection);
                return;
            }
            continue;
        }
        bool overfull = false;
        {
            std::lock_guard lock(m_mutex);
            overfull = m_buffered + size > m_limits.largestBuffered;
            if (!overfull)
                m_buffered += size;
            if (!overfull && connection->buffer.empty()) {
                connection->since = Clock::now();
                connection->arriving = true;
                connection->deadline = connection->since + m_limits.requestTime;
            }
        }
        if (overfull) {
            answerAndHangUp(connection->sock, "503 Service Unavailable");
            close(connection);
            return;
        }
        connection->buffer.append(chunk.data(), size);
        // Enough to judge: a head that is too long, or a whole request.
        if ((!connection->headEnd && connection->buffer.size() > m_limits.largestHead)
            || (connection->headEnd && connection->buffer.size() >= connection->whole))
            break;
    }
    if (connection->draining)
        return;
    if (arrivalOf(*connection) != Arrival::whole)
        return;
    {
        std::lock_guard lock(m_mutex);
        unwatch(connection);
    }
    m_workers->enqueue([this, connection] { serve(connection); });
}

DemoHttpServer::Arrival DemoHttpServer::arrivalOf(Connection& connection)
{
    const auto refuse = [&](std::string_view status) {
        answerAndHangUp(connection.sock, status);
        {
            std::lock_guard lock(m_mutex);
            if (connection.watched)
                m_buffered -= connection.buffer.size();
            connection.draining = true;
        }
        connection.buffer.clear();
        connection.headEnd.reset();
        connection.deadline = Clock::now() + kDrainTime;
        return Arrival::refused;
    };
    if (!connection.headEnd) {
        const auto end = connection.buffer.find("\r\n\r\n");
        if (end == std::string::npos || end + 4 > m_limits.largestHead)
            return connection.buffer.size() > m_limits.largestHead ? refuse("431 Request Header Fields Too Large") : Arrival::partial;
        std::string_view head(connection.buffer.data(), end + 2);
        const auto lineEnd = head.find("\r\n");
        const auto requestLine = head.substr(0, lineEnd);
        const auto targetStart = requestLine.find(' ');
        const auto targetEnd = requestLine.find(' ', targetStart == std::string_view::npos ? 0 : targetStart + 1);
        if (targetStart == std::string_view::npos || targetEnd == std::string_view::npos)
            return refuse("400 Bad Request");
        const auto target = requestLine.substr(targetStart + 1, targetEnd - targetStart - 1);
        const std::string path(target.substr(0, target.find('?')));
        std::optional<std::size_t> length;
        bool chunked = false;
        std::optional<std::size_t> expectLine;
        std::size_t expectLineLength = 0;
        for (std::size_t at = lineEnd + 2; at < head.size();) {
            const auto next = head.find("\r\n", at);
            const auto line = head.substr(at, next - at);
            const auto colon = line.find(':');
            if (colon != std::string_view::npos) {
                const auto name = trimmedField(line.substr(0, colon));
                const auto value = trimmedField(line.substr(colon + 1));
                if (equalsIgnoringCase(name, "Content-Length")) {
                    std::size_t parsed = 0;
                    const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
                    if (error != std::errc() || stop != value.data() + value.size() || (length && *length != parsed))
                        return refuse("400 Bad Request");
                    length = parsed;
                } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
                    chunked = true;
                } else if (equalsIgnoringCase(name, "Expect") && equalsIgnoringCase(value, "100-continue")) {
                    expectLine = at;
                    expectLineLength = next + 2 - at;
                }
            }
            at = next + 2;
        }
        if (chunked)
            return refuse("411 Length Required");
        if (length.value_or(0) > m_limits.largestBodyFor(path))
            return refuse("413 Payload Too Large");
        std::size_t headSize = end + 4;
        // The body is read here, not by the library: the client is told to go on now, and the library
        // sees no question that it would answer again.
        if (expectLine) {
            connection.buffer.erase(*expectLine, expectLineLength);
            headSize -= expectLineLength;
            {
                std::lock_guard lock(m_mutex);
                if (connection.watched)
                    m_buffered -= expectLineLength;
            }
            if (length.value_or(0) > 0 && connection.buffer.size() < headSize + *length) {
                static constexpr char goOn[] = "HTTP/1.1 100 Continue\r\n\r\n";
                ::send(connection.sock, goOn, sizeof goOn - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }
        connection.headEnd = headSize;
        connection.whole = headSize + length.value_or(0);
    }
    return connection.buffer.size() >= connection.whole ? Arrival::whole : Arrival::partial;
}

void DemoHttpServer::serve(const std::shared_ptr<Connection>& connection)
{
    ConnectionStream stream(connection->sock, std::move(connection->buffer));
    connection->buffer.clear();
    while (true) {
        connection->headEnd.reset();
        stream.beginRequest(m_limits.requestTime, m_limits.replyTime);
        const bool last = connection->served + 1 >= m_limits.requestsPerConnection || !isServing();
        bool closed = false;
        const bool answered = process_request(stream, last, closed, nullptr);
        ++connection->served;
        if (!answered || closed || last) {
            close(connection);
            return;
        }
        connection->buffer = stream.takeUnread();
        // Not watched while it is answered: the watcher and the room-making see these once it is
        // watched again.
        connection->since = Clock::now();
        connection->arriving = !connection->buffer.empty();
        if (connection->buffer.empty()) {
            connection->deadline = connection->since + m_limits.idleTime;
            break;
        }
        // The client sent its next request right behind: answer it too when it is whole.
        connection->deadline = Clock::now() + m_limits.requestTime;
        if (arrivalOf(*connection) != Arrival::whole)
            break;
        stream = ConnectionStream(connection->sock, std::move(connection->buffer));
        connection->buffer.clear();
    }
    watchAgain(connection);
}

void DemoHttpServer::stopConnections()
{
    std::vector<std::shared_ptr<Connection>> watched;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (const auto& [sock, connection] : m_connections) {
            if (connection->watched)
                watched.push_back(connection);
            else
                ::shutdown(sock, SHUT_RDWR); // a worker answers it: its reads and writes end now
        }
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
    if (m_watcher.joinable())
        m_watcher.join();
    for (const auto& connection : watched)
        close(connection);
    ::close(m_wake);
    ::close(m_epoll);
}

} // namespace demo

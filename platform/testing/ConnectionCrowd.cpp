/*
 * Drives a fixed number of client sockets against a local server from one thread. Each round of
 * run fills the slots that hold -1, polls, and lets serve read what came and send what the kind
 * calls for; a connection that ends goes back to -1, which is what gets it opened again. One index
 * names both a connection's socket and its received bytes, and after construction the thread alone
 * touches these, while the counters are atomic for readers elsewhere.
 */
#include "platform/testing/ConnectionCrowd.h"

#include "platform/testing/LoopbackClientSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace platform::testing {

// The thread is the last member declared and so the last one built, because run uses the options
// and both lists at once.
ConnectionCrowd::ConnectionCrowd(Options options)
    : m_options(std::move(options))
    , m_sockets(m_options.size, -1)
    , m_received(m_options.size)
    , m_thread([this] { run(); })
{
}

ConnectionCrowd::~ConnectionCrowd()
{
    m_running = false;
    m_thread.join();
}

std::size_t ConnectionCrowd::wholeResponseIn(const std::string& received)
{
    const auto headEnd = received.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return 0;
    // For "HTTP/1.1 200 OK", a line break and "Content-Length: 2", the head ends at 34, so the
    // whole response is 34 + 4 + 2 = 40 bytes. Without the header the length stays 0.
    const auto at = received.find("Content-Length: ");
    std::size_t length = 0;
    if (at != std::string::npos && at < headEnd)
        std::from_chars(received.data() + at + 16, received.data() + headEnd, length);
    return received.size() >= headEnd + 4 + length ? headEnd + 4 + length : 0;
}

void ConnectionCrowd::run()
{
    using Clock = std::chrono::steady_clock;
    std::vector<pollfd> watched;
    auto nextDrip = Clock::now() + m_options.dripEvery;
    while (m_running) {
        watched.clear();
        for (std::size_t i = 0; i < m_sockets.size() && m_running; ++i) {
            if (m_sockets[i] == -1)
                open(i);
            if (m_sockets[i] != -1)
                watched.push_back({ m_sockets[i], POLLIN, 0 });
        }
        // With a drip 250 ms away poll waits only 100, so that a cleared m_running is soon
        // noticed; an overdue drip gives 0, as a negative timeout would wait without end.
        const auto untilDrip = std::chrono::duration_cast<std::chrono::milliseconds>(nextDrip - Clock::now()).count();
        ::poll(watched.data(), watched.size(), static_cast<int>(std::clamp<long long>(untilDrip, 0, 100)));
        const bool dripNow = m_options.kind == Kind::dripping && Clock::now() >= nextDrip;
        if (dripNow)
            nextDrip = Clock::now() + m_options.dripEvery;
        for (std::size_t i = 0; i < m_sockets.size(); ++i) {
            if (m_sockets[i] != -1)
                serve(i, dripNow);
        }
    }
    for (std::size_t i = 0; i < m_sockets.size(); ++i) {
        if (m_sockets[i] != -1)
            close(i);
    }
}

void ConnectionCrowd::open(std::size_t index)
{
    m_sockets[index] = LoopbackClientSocket::connectFrom(m_options.sourceAddress(index), m_options.port);
    if (m_sockets[index] == -1)
        return;
    ++m_opened;
    ++m_openNow;
    // Half an answer left from the slot's previous connection would otherwise run into the first
    // answer of this one.
    m_received[index].clear();
    ::send(m_sockets[index], m_options.opening.data(), m_options.opening.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void ConnectionCrowd::close(std::size_t index)
{
    ::close(m_sockets[index]);
    m_sockets[index] = -1;
    --m_openNow;
}

void ConnectionCrowd::serve(std::size_t index, bool dripNow)
{
    char chunk[16384];
    while (true) {
        const auto got = ::recv(m_sockets[index], chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got <= 0) {
            close(index);
            return;
        }
        m_received[index].append(chunk, static_cast<std::size_t>(got));
    }
    if (m_options.kind == Kind::dripping) {
        if (dripNow && ::send(m_sockets[index], "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN)
            close(index);
        return;
    }
    // One read can bring several answers, or one and a half: each whole one is cut off, and the
    // rest waits for more bytes.
    while (const auto whole = wholeResponseIn(m_received[index])) {
        ++m_answers;
        m_received[index].erase(0, whole);
        ::send(m_sockets[index], m_options.opening.data(), m_options.opening.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

} // namespace platform::testing

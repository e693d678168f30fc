/*
 * Runs a small blocking HTTP server with one accepting thread and one worker for each connection.
 * A worker gathers bytes until a whole request is there, then either answers it and goes on, or
 * leaves its loop and shuts the connection down. Workers never close their descriptor: it stays in
 * the list of open ones until the destructor has joined them all.
 */
#include "platform/testing/DroppingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace platform::testing {

DroppingServer::DroppingServer(std::string dropPath, AfterAnAnswer afterAnAnswer, std::string answerBody)
    : m_dropPath(std::move(dropPath))
    , m_afterAnAnswer(afterAnAnswer)
    , m_answerBody(std::move(answerBody))
    , m_listener(::socket(AF_INET, SOCK_STREAM, 0))
{
    // The port stays 0 here, which lets the system pick one; getsockname then writes the picked
    // port into the same address.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (m_listener < 0 || ::bind(m_listener, generic, length) != 0 || ::listen(m_listener, 64) != 0
        || ::getsockname(m_listener, generic, &length) != 0) {
        // The destructor does not run for a constructor that throws, so the listener has to be
        // closed here.
        if (m_listener >= 0)
            ::close(m_listener);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptAll(); });
}

DroppingServer::~DroppingServer()
{
    // The order matters: the flag and the shutdown end the acceptor's loop, and only after its
    // join can the lists be walked without the lock. Shutting the connections down then wakes
    // workers blocked in recv, so that their joins return.
    m_stopping = true;
    ::shutdown(m_listener, SHUT_RDWR);
    m_acceptor.join();
    ::close(m_listener);
    // The acceptor is done: the lists no longer change.
    for (const int connection : m_open)
        ::shutdown(connection, SHUT_RDWR);
    for (auto& worker : m_workers)
        worker.join();
    for (const int connection : m_open)
        ::close(connection);
}

std::string DroppingServer::baseURL() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void DroppingServer::acceptAll()
{
    while (!m_stopping) {
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            return;
        ++m_connections;
        std::lock_guard lock(m_mutex);
        m_open.push_back(connection);
        m_workers.emplace_back([this, connection] { serve(connection); });
    }
}

void DroppingServer::serve(int connection)
{
    std::string pending;
    char buffer[4096];
    const auto readMore = [&] {
        const auto got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        pending.append(buffer, static_cast<std::size_t>(got));
        return true;
    };
    const std::string dropLine = "POST " + m_dropPath + " ";
    while (true) {
        const auto headerEnd = pending.find("\r\n\r\n");
        if (headerEnd == std::string::npos) {
            if (!readMore())
                break;
            continue;
        }
        std::size_t bodyLength = 0;
        if (const auto at = pending.find("Content-Length: "); at != std::string::npos && at < headerEnd)
            bodyLength = std::stoul(pending.substr(at + 16));
        // With the blank line at 60 and a body of 10, the request is whole at 74 bytes; until then
        // the loop reads more and parses again from the start.
        if (pending.size() < headerEnd + 4 + bodyLength) {
            if (!readMore())
                break;
            continue;
        }
        // The space that ends dropLine keeps longer paths out: "POST /claim " does not begin "POST
        // /claims HTTP/1.1".
        const bool drop = pending.starts_with(dropLine);
        // Only this request is removed, so the start of a next one that came in the same read is
        // kept.
        pending.erase(0, headerEnd + 4 + bodyLength);
        if (drop) {
            ++m_drops;
            break;
        }
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(m_answerBody.size())
            + "\r\nContent-Type: application/json\r\n\r\n" + m_answerBody;
        ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        ++m_answers;
        if (m_afterAnAnswer == AfterAnAnswer::close) {
            ::shutdown(connection, SHUT_RDWR);
            // Counted after the shutdown, so whoever sees the new count finds the connection
            // already ended.
            ++m_closedAfterAnswers;
            break;
        }
    }
    ::shutdown(connection, SHUT_RDWR);
}

} // namespace platform::testing

#include "platform/testing/LoopbackServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace platform::testing {

namespace {

std::unique_ptr<httplib::Server> makeTlsServer(const LoopbackServer::Tls& tls)
{
    auto server = std::make_unique<httplib::SSLServer>(tls.certificateFile.c_str(), tls.privateKeyFile.c_str());
    if (!server->is_valid())
        throw std::runtime_error("LoopbackServer cannot use the certificate " + tls.certificateFile.string());
    return server;
}

} // namespace

LoopbackServer::LoopbackServer()
    : LoopbackServer(std::make_unique<httplib::Server>(), "http", {})
{
}

LoopbackServer::LoopbackServer(const Routes& routes)
    : LoopbackServer(std::make_unique<httplib::Server>(), "http", routes)
{
}

LoopbackServer::LoopbackServer(const Tls& tls)
    : LoopbackServer(makeTlsServer(tls), "https", {})
{
}

LoopbackServer::LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme, const Routes& routes)
    : m_server(std::move(server))
    , m_scheme(std::move(scheme))
{
    // A client that keeps an idle connection open would otherwise hold up stop() for five seconds.
    m_server->set_keep_alive_timeout(1);
    // Headers and body go out in separate writes; with Nagle's algorithm the body would wait for the
    // client's delayed acknowledgement (some 40 ms) on every reused connection.
    m_server->set_tcp_nodelay(true);
    m_server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(m_connectionsMutex);
        m_clientPorts.insert(request.remote_port);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (routes)
        routes(*m_server);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("LoopbackServer cannot bind a port on 127.0.0.1");
    m_thread = std::thread([this] {
        m_server->listen_after_bind();
        m_listenReturned = true;
    });
    // stop() does nothing until the accept loop has begun, so the destructor must not come earlier.
    // The loop begins at once; a server that has not begun within seconds can never be stopped.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_server->is_running() && !m_listenReturned) {
        if (std::chrono::steady_clock::now() > giveUpAt) {
            std::fputs("LoopbackServer: the accept loop did not begin\n", stderr);
            std::abort();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!m_server->is_running()) {
        m_thread.join();
        throw std::runtime_error("LoopbackServer cannot listen on 127.0.0.1");
    }
}

LoopbackServer::~LoopbackServer()
{
    m_server->stop();
    m_thread.join();
}

std::size_t LoopbackServer::connectionCount() const
{
    std::lock_guard lock(m_connectionsMutex);
    return m_clientPorts.size();
}

std::string LoopbackServer::baseURL() const
{
    return m_scheme + "://127.0.0.1:" + std::to_string(m_port);
}

} // namespace platform::testing

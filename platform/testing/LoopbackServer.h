#pragma once

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace platform::testing {

// A real HTTP server on 127.0.0.1, on a port the system picks, for tests of real HTTP. It answers on
// its own threads from the moment the constructor returns; the destructor stops it and waits for the
// handlers that are still running.
//
// Routes given to the constructor are in place before its threads start, which therefore see them
// and all that was made before without further synchronisation; a route added later goes in on the
// test's thread before the requests that use it, which only a request from another process orders
// (a thread sanitizer sees no order there). Handlers run on the server's threads: what they share
// with the test after the start needs a lock or an atomic.
class LoopbackServer {
public:
    // The PEM files of a server speaking HTTPS.
    struct Tls {
        std::filesystem::path certificateFile;
        std::filesystem::path privateKeyFile;
    };
    // Sets the routes (and anything else of the server's) before it answers.
    using Routes = std::function<void(httplib::Server&)>;

    LoopbackServer();
    explicit LoopbackServer(const Routes& routes);
    explicit LoopbackServer(const Tls& tls);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return *m_server; }
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" ("https://..." with TLS), without a trailing slash.
    std::string baseURL() const;
    // How many connections have carried requests so far, each told by the client's port. (A route
    // handler sees the same; a test that sets a pre-routing handler of its own stops the count.)
    std::size_t connectionCount() const;

private:
    LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme, const Routes& routes);

    std::unique_ptr<httplib::Server> m_server;
    std::string m_scheme;
    int m_port { -1 };
    std::atomic<bool> m_listenReturned { false };
    mutable std::mutex m_connectionsMutex;
    std::set<int> m_clientPorts;
    std::thread m_thread;
};

} // namespace platform::testing

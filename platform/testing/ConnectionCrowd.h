#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform::testing {

// Many connections of one client to a server on 127.0.0.1, such as a client that means the server
// harm holds, driven from a thread of their own from the moment the crowd is made until it ends
// (which closes them all). Each connection sends `opening` when it opens; then a dripping one sends
// one byte more every `dripEvery` and never ends its request, and a busy one sends `opening` again
// as soon as a whole answer has come. A connection that the server closes is opened again.
class ConnectionCrowd {
public:
    enum class Kind { dripping, busy };

    struct Options {
        Kind kind { Kind::dripping };
        int port { 0 };
        std::size_t size { 0 };
        std::string opening;
        std::chrono::milliseconds dripEvery { 100 };
        // The loopback address a connection is made from, by its index.
        std::function<std::string(std::size_t)> sourceAddress { [](std::size_t) { return std::string("127.0.0.1"); } };
    };

    explicit ConnectionCrowd(Options options);
    ~ConnectionCrowd();
    ConnectionCrowd(const ConnectionCrowd&) = delete;
    ConnectionCrowd& operator=(const ConnectionCrowd&) = delete;

    // Connections opened so far, those opened again included; open now; whole answers received.
    std::size_t opened() const { return m_opened; }
    std::size_t openNow() const { return m_openNow; }
    std::size_t answers() const { return m_answers; }

    // The size of the whole response that `received` begins with, or 0 while it is not whole.
    static std::size_t wholeResponseIn(const std::string& received);

private:
    void run();
    void open(std::size_t index);
    void close(std::size_t index);
    // Reads what the server sent and does what the connection's kind does next.
    void serve(std::size_t index, bool dripNow);

    Options m_options;
    std::vector<int> m_sockets;
    std::vector<std::string> m_received;
    std::atomic<bool> m_running { true };
    std::atomic<std::size_t> m_opened { 0 };
    std::atomic<std::size_t> m_openNow { 0 };
    std::atomic<std::size_t> m_answers { 0 };
    std::thread m_thread;
};

} // namespace platform::testing

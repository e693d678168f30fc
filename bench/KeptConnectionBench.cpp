#include "support/PairedFigures.h"
#include "support/SignedFormRequest.h"

#include "platform/testing/ConnectionCrowd.h"
#include "platform/testing/LoopbackClientSocket.h"
#include "server/DemoHttpServer.h"
#include "server/DemoReplies.h"
#include "server/DemoServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const std::filesystem::path kFixtures = std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures";

// The first request of every launch, as the app signs it: the server's feature switches.
std::string switchesRequest()
{
    return signedFormRequest("game/getModel", { { "sdk_version", "2" }, { "promote_id", "1000" }, { "equipment_num", "6F9619FF-8B86-D011-B42D-00C04FC964FF" } });
}

// The demo server's code behind a listener of the library's kind, on a free port of 127.0.0.1, on a
// thread of this process.
class ServedDemo {
public:
    explicit ServedDemo(std::unique_ptr<httplib::Server> http)
        : m_http(std::move(http))
    {
        m_demo.attach(*m_http);
        m_port = m_http->bind_to_any_port("127.0.0.1");
        if (m_port <= 0)
            throw std::runtime_error("no port for the server");
        m_thread = std::thread([this] { m_http->listen_after_bind(); });
        while (!m_http->is_running())
            std::this_thread::yield();
    }

    ~ServedDemo()
    {
        m_http->stop();
        m_thread.join();
    }

    int port() const { return m_port; }

private:
    demo::DemoServer m_demo { kFixtures };
    std::unique_ptr<httplib::Server> m_http;
    int m_port { -1 };
    std::thread m_thread;
};

// The library's own listener as the demo server used it before it had one of its own: a thread of its
// pool holds each connection, reading its requests one after the other.
std::unique_ptr<httplib::Server> librarysListener()
{
    auto http = std::make_unique<httplib::Server>();
    http->set_tcp_nodelay(true);
    http->set_keep_alive_max_count(100);
    return http;
}

// A client's kept connection, asking one request at a time as the app does: how long each takes from
// its sending to its whole answer. When the server ends the connection (after its hundredth request),
// a new one is made before the next request, outside its time.
class KeptConnection {
public:
    explicit KeptConnection(int port)
        : m_port(port)
    {
    }

    ~KeptConnection()
    {
        if (m_socket != -1)
            ::close(m_socket);
    }

    double ask(const std::string& request)
    {
        if (m_socket == -1)
            m_socket = platform::testing::LoopbackClientSocket::connectFrom("127.0.0.1", m_port);
        const auto sentAt = Clock::now();
        if (::send(m_socket, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
            throw std::runtime_error("a request did not go out");
        std::string reply;
        std::size_t whole = 0;
        while ((whole = platform::testing::ConnectionCrowd::wholeResponseIn(reply)) == 0) {
            char chunk[16384];
            const auto got = ::recv(m_socket, chunk, sizeof chunk, 0);
            if (got <= 0)
                throw std::runtime_error("the server closed the connection before its answer");
            reply.append(chunk, static_cast<std::size_t>(got));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - sentAt).count();
        if (!reply.starts_with("HTTP/1.1 200") || reply.find("\"code\":200") == std::string::npos)
            throw std::runtime_error("a request was not answered");
        if (reply.find("Connection: close\r\n") < reply.find("\r\n\r\n")) {
            ::close(m_socket);
            m_socket = -1;
        }
        return seconds;
    }

private:
    int m_port;
    int m_socket { -1 };
};

} // namespace

// One request on a kept connection through the demo server's listener, against the same request on
// a kept connection to the library's own listener serving the same server code, one after the other
// so that both meet the same machine.
static void BM_KeptConnectionRequestAgainstTheLibrarysListener(benchmark::State& state)
{
    const ServedDemo listener(std::make_unique<demo::DemoHttpServer>());
    const ServedDemo library(librarysListener());
    KeptConnection toListener(listener.port());
    KeptConnection toLibrary(library.port());
    const std::string request = switchesRequest();
    PairedFigures seconds;
    try {
        for (auto _ : state) {
            const double measured = toListener.ask(request);
            seconds.add(measured, toLibrary.ask(request));
            state.SetIterationTime(measured);
        }
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    state.counters["listener_us"] = seconds.measured() * 1e6;
    state.counters["library_us"] = seconds.reference() * 1e6;
    state.counters["x_library"] = seconds.ratio();
    state.counters["goal_x"] = 1.0;
}
BENCHMARK(BM_KeptConnectionRequestAgainstTheLibrarysListener)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// gamebox-demo-server: the operator's server for running the app here, on 127.0.0.1 only.

#include "server/DemoHttpServer.h"
#include "server/DemoServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

constexpr int kDefaultPort = 8650;

struct Options {
    int port { kDefaultPort };
    std::filesystem::path fixtures { GAMEBOX_DEFAULT_FIXTURES };
    demo::DemoServer::Options server;
};

void printUsage(std::FILE* to, const char* program)
{
    std::fprintf(to,
        "usage: %s [--port N] [--fixtures DIR] [--token-lifetime SECONDS] [--fixed-codes]\n"
        "  --port N                  0..65535, default %d; 0 picks a free one\n"
        "  --fixtures DIR            where the API answers, pictures and pages come from\n"
        "  --token-lifetime SECONDS  how long a login lasts (default a day; a restart ends every login)\n"
        "  --fixed-codes             every SMS code is 123456 and every captcha picture shows 2468, for tours\n",
        program, kDefaultPort);
}

std::optional<long> numberFrom(const std::string& text, long lowest, long highest)
{
    long number = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < lowest || number > highest)
        return std::nullopt;
    return number;
}

// Parses the command line; on a bad one says why on stderr and gives nothing.
std::optional<Options> optionsFrom(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--fixed-codes") {
            options.server.fixedCodes = true;
            continue;
        }
        if ((name == "--port" || name == "--fixtures" || name == "--token-lifetime") && i + 1 == argc) {
            std::fprintf(stderr, "%s needs a value\n", name.c_str());
            return std::nullopt;
        }
        if (name == "--port") {
            const auto port = numberFrom(argv[++i], 0, 65535);
            if (!port) {
                std::fprintf(stderr, "not a port: %s\n", argv[i]);
                return std::nullopt;
            }
            options.port = static_cast<int>(*port);
        } else if (name == "--token-lifetime") {
            const auto seconds = numberFrom(argv[++i], 1, 10L * 365 * 24 * 3600);
            if (!seconds) {
                std::fprintf(stderr, "not a number of seconds: %s\n", argv[i]);
                return std::nullopt;
            }
            options.server.tokenLifetime = std::chrono::seconds(*seconds);
        } else if (name == "--fixtures") {
            options.fixtures = argv[++i];
        } else {
            std::fprintf(stderr, "unknown option: %s\n", name.c_str());
            return std::nullopt;
        }
    }
    if (!std::filesystem::is_directory(options.fixtures / "api")) {
        std::fprintf(stderr, "no fixtures in %s (it has no api folder)\n", options.fixtures.c_str());
        return std::nullopt;
    }
    return options;
}

// A listening socket may take over an address whose last connections are still closing, but never
// shares a port with another listener: a second server on a taken port must fail, not quietly split
// the app's requests with the first.
void listenerOptions(int socket)
{
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// Why 127.0.0.1:port cannot be had, asked of the system the same way the server asks.
std::string whyNotListening(int port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        return std::strerror(errno);
    listenerOptions(probe);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reason;
    if (::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        reason = errno == EADDRINUSE ? "the port is already in use" : std::strerror(errno);
    else if (::listen(probe, 1) != 0)
        reason = errno == EADDRINUSE ? "the port is already in use" : std::strerror(errno);
    ::close(probe);
    return reason.empty() ? "the system refused it" : reason;
}

// Raises the process's limit of open files as far as the system lets it, and answers how many
// connections that leaves room for beside the server's own files.
std::size_t connectionsTheProcessMayHold()
{
    constexpr rlim_t kOwnFiles = 64;
    rlimit files {};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return std::numeric_limits<std::size_t>::max();
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    return files.rlim_cur > kOwnFiles ? static_cast<std::size_t>(files.rlim_cur - kOwnFiles) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            printUsage(stdout, argv[0]);
            return 0;
        }
    }
    const auto options = optionsFrom(argc, argv);
    if (!options) {
        printUsage(stderr, argv[0]);
        return 2;
    }

    // The stop signals are blocked before any thread starts, so every thread inherits the block and
    // only the waiter below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    demo::DemoServer demoServer(options->fixtures, options->server);
    // Workers only for requests that have arrived whole, connections up to what the process may hold
    // beside those waiting for room (a waiting one makes room for a new one), and requests that must
    // arrive, and replies that must be read, in time: idle, slow and greedy clients starve no one. A
    // connection serves up to 100 requests, as common web servers allow, so that the app's kept
    // connections are not set up again.
    demo::ConnectionLimits limits;
    limits.largestBodyFor = demo::DemoServer::largestBodyFor;
    const std::size_t mayHold = connectionsTheProcessMayHold();
    limits.waitingForRoom = std::min(limits.waitingForRoom, mayHold / 2);
    limits.connections = std::clamp<std::size_t>(mayHold - limits.waitingForRoom, 1, limits.connections);
    demo::DemoHttpServer server(limits);
    server.set_socket_options(listenerOptions);
    demoServer.attach(server, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    const int port = server.bindLoopback(options->port);
    if (port <= 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d: %s\n", options->port, whyNotListening(options->port).c_str());
        return 1;
    }
    // Scripts and tests read the port from this line.
    std::printf("gamebox demo server on http://127.0.0.1:%d (fixtures %s)\n", port, options->fixtures.c_str());
    std::fflush(stdout);

    std::atomic<bool> listening { true };
    std::atomic<bool> stopped { false };
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        if (!listening)
            return;
        stopped = true;
        // stop() does nothing before the accept loop has begun; a signal that comes that early
        // waits for it.
        while (listening && !server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server.stop();
    });
    server.listen_after_bind();
    listening = false;
    if (!stopped)
        pthread_kill(waiter.native_handle(), SIGTERM); // wakes the waiter, which has nothing left to stop
    waiter.join();
    if (!stopped) {
        std::fprintf(stderr, "the server stopped listening on 127.0.0.1:%d\n", port);
        return 1;
    }
    return 0;
}

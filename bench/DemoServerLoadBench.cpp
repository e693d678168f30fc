#include "support/DemoServerProcess.h"
#include "support/PairedFigures.h"
#include "support/SecondsOf.h"
#include "support/SignedFormRequest.h"

#include "platform/testing/ConnectionCrowd.h"
#include "platform/testing/LoopbackClientSocket.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A game's detail page, as the app asks for it: a signed form handled by the server's code.
std::string detailRequest()
{
    return signedFormRequest("game/getdetail", { { "game_id", "1001" }, { "sdk_version", "2" }, { "promote_id", "1000" } });
}

int portOf(const std::string& baseURL)
{
    return std::stoi(baseURL.substr(baseURL.rfind(':') + 1));
}

// A connection to the server from `source`, as a client on a host of its own would make it.
int connectFrom(const std::string& source, int port)
{
    const int socket = platform::testing::LoopbackClientSocket::connectFrom(source, port);
    if (socket == -1)
        throw std::runtime_error("cannot connect from " + source);
    return socket;
}

std::string clientAddress(int index)
{
    return "127.0." + std::to_string(20 + index / 250) + "." + std::to_string(2 + index % 250);
}

// Whether `reply` holds a whole response: its head and as many bytes as its length says.
bool isWhole(const std::string& reply)
{
    const auto headEnd = reply.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return false;
    const auto at = reply.find("Content-Length: ");
    std::size_t length = 0;
    if (at != std::string::npos && at < headEnd)
        std::from_chars(reply.data() + at + 16, reply.data() + headEnd, length);
    return reply.size() >= headEnd + 4 + length;
}

// Clients that each send `requests` requests one after the other on a kept connection, all driven
// together from this thread: each request's time from its sending to its whole answer.
std::vector<double> runClients(int port, int clients, int clientsPerAddress, int requests, const std::string& request)
{
    struct Client {
        int socket { -1 };
        int left { 0 };
        std::string reply;
        Clock::time_point sentAt;
    };
    std::vector<Client> running(static_cast<std::size_t>(clients));
    for (int i = 0; i < clients; ++i)
        running[static_cast<std::size_t>(i)] = { connectFrom(clientAddress(i / clientsPerAddress), port), requests, {}, {} };
    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(clients * requests));
    for (auto& client : running) {
        client.sentAt = Clock::now();
        ::send(client.socket, request.data(), request.size(), MSG_NOSIGNAL);
    }
    std::vector<pollfd> watched;
    const auto giveUpAt = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < giveUpAt) {
        watched.clear();
        for (const auto& client : running) {
            if (client.left > 0)
                watched.push_back({ client.socket, POLLIN, 0 });
        }
        if (watched.empty())
            break;
        if (::poll(watched.data(), watched.size(), 1000) <= 0)
            continue;
        for (const auto& ready : watched) {
            if (!(ready.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            auto& client = *std::find_if(running.begin(), running.end(), [&](const Client& each) { return each.socket == ready.fd; });
            char chunk[16384];
            const auto got = ::recv(client.socket, chunk, sizeof chunk, 0);
            if (got <= 0)
                throw std::runtime_error("the server closed a client's connection");
            client.reply.append(chunk, static_cast<std::size_t>(got));
            if (!isWhole(client.reply))
                continue;
            if (!client.reply.starts_with("HTTP/1.1 200"))
                throw std::runtime_error("a request was not answered 200");
            latencies.push_back(std::chrono::duration<double>(Clock::now() - client.sentAt).count());
            client.reply.clear();
            if (--client.left > 0) {
                client.sentAt = Clock::now();
                ::send(client.socket, request.data(), request.size(), MSG_NOSIGNAL);
            }
        }
    }
    for (const auto& client : running)
        ::close(client.socket);
    if (latencies.size() != static_cast<std::size_t>(clients * requests))
        throw std::runtime_error("not every request was answered in two minutes");
    return latencies;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

// This process holds thousands of connections: as many files as the system lets it open.
void allowManyFiles()
{
    rlimit files {};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

// The app's request on a new connection of its own: how long until its whole answer, and whether it
// was answered (200) or refused for want of room (503, or the connection closed).
struct AppAnswer {
    double seconds { 0 };
    bool answered { false };
};

AppAnswer appRequest(int port, const std::string& request)
{
    AppAnswer answer;
    const auto sentAt = Clock::now();
    const int socket = connectFrom("127.0.9.2", port);
    ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    const auto giveUpAt = sentAt + std::chrono::seconds(60);
    while (!platform::testing::ConnectionCrowd::wholeResponseIn(reply) && Clock::now() < giveUpAt) {
        pollfd watched { socket, POLLIN, 0 };
        if (::poll(&watched, 1, 1000) <= 0)
            continue;
        char chunk[16384];
        const auto got = ::recv(socket, chunk, sizeof chunk, 0);
        if (got <= 0)
            break;
        reply.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(socket);
    answer.seconds = std::chrono::duration<double>(Clock::now() - sentAt).count();
    answer.answered = reply.starts_with("HTTP/1.1 200") && platform::testing::ConnectionCrowd::wholeResponseIn(reply) > 0;
    return answer;
}

// The app's request `count` times, a tenth of a second apart: each one's time, and how many were
// answered.
std::vector<double> appRequests(int port, const std::string& request, int count, int& answered)
{
    std::vector<double> seconds;
    for (int i = 0; i < count; ++i) {
        const auto answer = appRequest(port, request);
        seconds.push_back(answer.seconds);
        answered += answer.answered ? 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return seconds;
}

std::unique_ptr<platform::testing::ConnectionCrowd> crowdOf(platform::testing::ConnectionCrowd::Kind kind, int port, std::size_t size,
    const std::string& opening, std::chrono::milliseconds dripEvery)
{
    return std::make_unique<platform::testing::ConnectionCrowd>(platform::testing::ConnectionCrowd::Options {
        kind, port, size, opening, dripEvery, [](std::size_t index) { return clientAddress(static_cast<int>(index)); } });
}

const std::string kBannerRequest = "GET /images/feed/banner-1001.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

} // namespace

// Five hundred clients from fifty addresses, each sending twenty requests for a game's page on a
// kept connection, all at once; against one client sending the same requests alone. The figures are
// the requests answered a second and each request's time from sending to its whole answer.
static void BM_FiveHundredClientsAtOnce(benchmark::State& state)
{
    const DemoServerProcess server;
    const int port = portOf(server.baseURL());
    const std::string request = detailRequest();
    constexpr int clients = 500;
    constexpr int requests = 20;
    std::vector<double> many;
    std::vector<double> alone;
    PairedFigures rates;
    for (auto _ : state) {
        std::vector<double> latencies;
        const double manySeconds = secondsOf([&] { latencies = runClients(port, clients, 10, requests, request); });
        many.insert(many.end(), latencies.begin(), latencies.end());
        // Fewer than the hundred requests a connection serves.
        constexpr int aloneRequests = 80;
        std::vector<double> single;
        const double aloneSeconds = secondsOf([&] { single = runClients(port, 1, 1, aloneRequests, request); });
        alone.insert(alone.end(), single.begin(), single.end());
        rates.add(clients * requests / manySeconds, aloneRequests / aloneSeconds);
        state.SetIterationTime(manySeconds);
    }
    state.counters["requests_per_s"] = rates.measured();
    state.counters["alone_requests_per_s"] = rates.reference();
    state.counters["p50_ms"] = percentile(many, 0.5) * 1e3;
    state.counters["p99_ms"] = percentile(many, 0.99) * 1e3;
    state.counters["max_ms"] = percentile(many, 1.0) * 1e3;
    state.counters["alone_p50_ms"] = percentile(alone, 0.5) * 1e3;
}
BENCHMARK(BM_FiveHundredClientsAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A client's request on a new connection while 500 idle connections and 500 that began a request
// and send no more are held, from twenty other addresses; against the same request on a quiet server.
static void BM_ARequestAmongIdleAndSlowConnections(benchmark::State& state)
{
    const DemoServerProcess server;
    const int port = portOf(server.baseURL());
    const std::string request = detailRequest();
    PairedFigures seconds;
    for (auto _ : state) {
        const double quiet = secondsOf([&] { runClients(port, 1, 1, 1, request); });
        std::vector<int> held;
        for (int i = 0; i < 1000; ++i) {
            held.push_back(connectFrom("127.0.30." + std::to_string(2 + i % 20), port));
            if (i >= 500)
                ::send(held.back(), "GET /images/logo.png HTTP/1.1\r\nHo", 33, MSG_NOSIGNAL);
        }
        const double crowded = secondsOf([&] { runClients(port, 1, 1, 1, request); });
        for (const int socket : held)
            ::close(socket);
        seconds.add(crowded, quiet);
        state.SetIterationTime(crowded);
    }
    state.counters["crowded_ms"] = seconds.measured() * 1e3;
    state.counters["quiet_ms"] = seconds.reference() * 1e3;
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_ARequestAmongIdleAndSlowConnections)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// One client keeps 2,500 connections (more than the server's 2,048) that each send a byte a second
// and never end their requests, opening again each one the server closes, for fifteen seconds; the
// app's request every half second meanwhile, and once more right after the client has gone.
static void BM_ARequestWhileThousandsOfConnectionsDrip(benchmark::State& state)
{
    allowManyFiles();
    const DemoServerProcess server;
    const int port = portOf(server.baseURL());
    const std::string request = detailRequest();
    std::vector<double> during;
    std::vector<double> after;
    int answered = 0;
    int asked = 0;
    for (auto _ : state) {
        {
            const auto drippers = crowdOf(platform::testing::ConnectionCrowd::Kind::dripping, port, 2500,
                "GET /images/logo.png HTTP/1.1\r\nX-Drip: ", std::chrono::seconds(1));
            const auto until = Clock::now() + std::chrono::seconds(15);
            while (Clock::now() < until) {
                const auto answer = appRequest(port, request);
                during.push_back(answer.seconds);
                answered += answer.answered ? 1 : 0;
                ++asked;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        }
        const auto answer = appRequest(port, request);
        after.push_back(answer.seconds);
        if (!answer.answered)
            state.SkipWithError("the app's request after the client left was not answered");
        state.SetIterationTime(answer.seconds);
    }
    state.counters["during_answered"] = answered;
    state.counters["during_asked"] = asked;
    state.counters["during_p50_ms"] = percentile(during, 0.5) * 1e3;
    state.counters["during_max_ms"] = percentile(during, 1.0) * 1e3;
    state.counters["after_ms"] = percentile(after, 1.0) * 1e3;
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_ARequestWhileThousandsOfConnectionsDrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The app's request ten times on the quiet server, then twenty times among what `crowd` makes and
// holds until they are done, each iteration: the figures of those among the crowd, against the
// quiet ones.
void appRequestsAmong(benchmark::State& state, int port, const std::function<std::shared_ptr<void>()>& crowd)
{
    const std::string request = detailRequest();
    std::vector<double> crowded;
    std::vector<double> quiet;
    int answered = 0;
    int quietAnswered = 0;
    for (auto _ : state) {
        const auto alone = appRequests(port, request, 10, quietAnswered);
        quiet.insert(quiet.end(), alone.begin(), alone.end());
        const auto held = crowd();
        const auto among = appRequests(port, request, 20, answered);
        crowded.insert(crowded.end(), among.begin(), among.end());
        state.SetIterationTime(percentile(among, 0.5));
    }
    state.counters["answered"] = answered;
    state.counters["asked"] = static_cast<double>(crowded.size());
    state.counters["p50_ms"] = percentile(crowded, 0.5) * 1e3;
    state.counters["max_ms"] = percentile(crowded, 1.0) * 1e3;
    state.counters["quiet_p50_ms"] = percentile(quiet, 0.5) * 1e3;
    state.counters["goal_ms"] = 1000;
}

// One client keeps 2,100 connections (more than the server holds) busy asking for a game's page,
// each again as soon as it has its answer; the app's request on a new connection meanwhile, against
// the same request on a quiet server.
static void BM_ARequestAmongBusyKeptConnections(benchmark::State& state)
{
    allowManyFiles();
    const DemoServerProcess server;
    const int port = portOf(server.baseURL());
    appRequestsAmong(state, port, [port]() -> std::shared_ptr<void> {
        std::shared_ptr<platform::testing::ConnectionCrowd> busy
            = crowdOf(platform::testing::ConnectionCrowd::Kind::busy, port, 2100, detailRequest(), std::chrono::seconds(1));
        while (busy->answers() < 4200)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return busy;
    });
}
BENCHMARK(BM_ARequestAmongBusyKeptConnections)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Two hundred connections that each ask for the 130 KB banner twenty times in a row and read none
// of it (a receiving window of 4 KB); the app's request meanwhile, against a quiet server.
static void BM_ARequestAmongSlowReaders(benchmark::State& state)
{
    const DemoServerProcess server;
    const int port = portOf(server.baseURL());
    std::string pipelined;
    for (int i = 0; i < 20; ++i)
        pipelined += kBannerRequest;
    appRequestsAmong(state, port, [port, pipelined]() -> std::shared_ptr<void> {
        auto readers = std::shared_ptr<std::vector<int>>(new std::vector<int>, [](std::vector<int>* sockets) {
            for (const int socket : *sockets)
                ::close(socket);
            delete sockets;
        });
        for (int i = 0; i < 200; ++i) {
            readers->push_back(platform::testing::LoopbackClientSocket::connectFrom(clientAddress(i), port, 4096));
            ::send(readers->back(), pipelined.data(), pipelined.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        return readers;
    });
}
BENCHMARK(BM_ARequestAmongSlowReaders)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

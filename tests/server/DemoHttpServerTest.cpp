// The demo server's listener as many, idle, slow and greedy clients meet it. Connections come from
// addresses of their own (127.0.0.0/8 all reaches this machine), as clients of many hosts would.

#include "platform/testing/ConnectionCrowd.h"
#include "platform/testing/LoopbackClientSocket.h"
#include "server/DemoHttpServer.h"
#include "tests/server/DemoServerFixture.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace demo_test;

namespace {

using Clock = std::chrono::steady_clock;

// A ceiling for waits on the server, not a timing goal: the machine may be busy.
constexpr std::chrono::seconds kCeiling { 60 };

// The demo server behind its own listener, on a free port of 127.0.0.1.
class Listener : public ::testing::Test {
protected:
    void start(demo::ConnectionLimits limits)
    {
        limits.largestBodyFor = demo::DemoServer::largestBodyFor;
        http = std::make_unique<demo::DemoHttpServer>(std::move(limits));
        demoServer.attach(*http);
        port = http->bindLoopback(0);
        ASSERT_GT(port, 0);
        thread = std::thread([this] { http->listen_after_bind(); });
        ASSERT_TRUE(waitUntil([this] { return http->is_running(); }));
    }

    void TearDown() override { stop(); }

    void stop()
    {
        for (const int socket : held)
            ::close(socket);
        held.clear();
        if (http) {
            http->stop();
            thread.join();
            http.reset();
        }
    }

    static bool waitUntil(const std::function<bool()>& done)
    {
        const auto giveUpAt = Clock::now() + kCeiling;
        while (!done()) {
            if (Clock::now() > giveUpAt)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // A connection from `source`, kept until the test ends; -1 when it could not be made.
    int connectFrom(const std::string& source)
    {
        const int socket = platform::testing::LoopbackClientSocket::connectFrom(source, port);
        if (socket != -1)
            held.push_back(socket);
        return socket;
    }

    static void sendAll(int socket, const std::string& bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const auto written = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (written <= 0)
                return;
            sent += static_cast<std::size_t>(written);
        }
    }

    // What the server sends until it closes the connection or `until` is in it.
    static std::string readFrom(int socket, const std::string& until = {})
    {
        std::string received;
        const auto giveUpAt = Clock::now() + kCeiling;
        char chunk[4096];
        while (Clock::now() < giveUpAt && (until.empty() || received.find(until) == std::string::npos)) {
            pollfd watched { socket, POLLIN, 0 };
            if (::poll(&watched, 1, 100) <= 0)
                continue;
            const auto got = ::recv(socket, chunk, sizeof chunk, 0);
            if (got <= 0)
                break;
            received.append(chunk, static_cast<std::size_t>(got));
        }
        return received;
    }

    httplib::Result normalRequest()
    {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(kCeiling);
        client.set_read_timeout(kCeiling);
        return client.Get("/images/logo.png");
    }

    // A game's page, asked as the app asks: a signed form that the server's code answers.
    httplib::Result appRequest()
    {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(kCeiling);
        client.set_read_timeout(kCeiling);
        const auto fields = signedFields({ { "game_id", "1001" } });
        return client.Post("/app/game/getdetail", httplib::Params(fields.begin(), fields.end()));
    }

    // Whether the app's request was answered, or refused at once for want of room (503), rather than
    // cut off or left without an answer.
    static bool answeredOrRefused(const httplib::Result& result)
    {
        return result && (result->status == 503 || (result->status == 200 && nlohmann::json::parse(result->body, nullptr, false)["code"] == 200));
    }

    std::string address(int host, int index) { return "127.0." + std::to_string(host) + "." + std::to_string(index); }

    demo::DemoServer demoServer { fixtures };
    std::unique_ptr<demo::DemoHttpServer> http;
    int port { -1 };
    std::thread thread;
    std::vector<int> held;
};

const std::string kLogoRequest = "GET /images/logo.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
// The largest picture of the feed, some 130 KB.
const std::string kBannerRequest = "GET /images/feed/banner-1001.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// Raises this process's limit of open files as far as asked and the system lets it: a test of
// thousands of connections holds both of their ends. Whether `wanted` files may be open.
bool allowOpenFiles(rlim_t wanted)
{
    rlimit files {};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return false;
    if (files.rlim_cur < wanted) {
        files.rlim_cur = std::min(wanted, files.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    return files.rlim_cur >= wanted;
}

std::string crowdAddress(std::size_t index)
{
    return "127.0." + std::to_string(40 + index / 250) + "." + std::to_string(2 + index % 250);
}

// A crowd of connections of one client, from addresses of 127.0.40.0 and after.
std::unique_ptr<platform::testing::ConnectionCrowd> crowd(platform::testing::ConnectionCrowd::Kind kind, int port, std::size_t size)
{
    return std::make_unique<platform::testing::ConnectionCrowd>(platform::testing::ConnectionCrowd::Options {
        kind, port, size, kind == platform::testing::ConnectionCrowd::Kind::dripping ? "GET /images/logo.png HTTP/1.1\r\nX-Drip: " : kLogoRequest,
        std::chrono::milliseconds(100), crowdAddress });
}

// A client that asks for the large picture again and again on one connection and reads none of the
// answers: its receiving window is a few kilobytes, so that a reply soon cannot go out.
int slowReader(const std::string& source, int port, int requests)
{
    const int socket = platform::testing::LoopbackClientSocket::connectFrom(source, port, 4096);
    if (socket == -1)
        return -1;
    std::string pipelined;
    for (int i = 0; i < requests; ++i)
        pipelined += kBannerRequest;
    ::send(socket, pipelined.data(), pipelined.size(), MSG_NOSIGNAL);
    return socket;
}

// Whether the server has begun to answer on the socket: bytes wait there to be read.
bool hasBytesWaiting(int socket)
{
    int waiting = 0;
    return ::ioctl(socket, FIONREAD, &waiting) == 0 && waiting > 0;
}

} // namespace

TEST_F(Listener, FiveHundredIdleAndFiveHundredSlowConnectionsStarveNoOne)
{
    start({});
    // Idle: connected and silent. Slow: a request begun and never finished, as a client sending a
    // byte now and then holds it. Fifty each from twenty addresses.
    for (int i = 0; i < 500; ++i)
        ASSERT_NE(connectFrom(address(1, 2 + i % 10)), -1);
    for (int i = 0; i < 500; ++i) {
        const int socket = connectFrom(address(2, 2 + i % 10));
        ASSERT_NE(socket, -1);
        sendAll(socket, "GET /images/logo.png HTTP/1.1\r\nHo");
    }
    ASSERT_TRUE(waitUntil([this] { return http->openConnections() >= 1000; })) << http->openConnections();
    const auto answered = normalRequest();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->status, 200);
    EXPECT_EQ(answered->body, readFile(fixtures / "images" / "logo.png"));
}

TEST_F(Listener, FiveHundredParallelClientsAreAllAnswered)
{
    start({});
    std::vector<int> clients;
    for (int i = 0; i < 500; ++i) {
        const int socket = connectFrom(address(3, 2 + i % 10));
        ASSERT_NE(socket, -1);
        clients.push_back(socket);
    }
    for (const int socket : clients)
        sendAll(socket, kLogoRequest);
    const std::string logo = readFile(fixtures / "images" / "logo.png");
    int answered = 0;
    for (const int socket : clients) {
        const auto reply = readFrom(socket, logo);
        answered += reply.starts_with("HTTP/1.1 200") && reply.ends_with(logo) ? 1 : 0;
    }
    EXPECT_EQ(answered, 500);
}

// Every client of the demo comes from 127.0.0.1: a client that holds many connections there, idle
// or busy, leaves room for the app's request.
TEST_F(Listener, FiveHundredIdleAndSeventyBusyConnectionsFromTheAppsAddressLeaveRoomForItsRequest)
{
    for (const std::size_t room : { demo::ConnectionLimits {}.connections, std::size_t { 128 } }) {
        SCOPED_TRACE(room);
        demo::ConnectionLimits limits;
        limits.connections = room;
        start(limits);
        for (int i = 0; i < 500; ++i)
            ASSERT_NE(connectFrom("127.0.0.1"), -1);
        // Busy: kept connections that ask again as soon as they are answered, and connect again
        // should the server have closed theirs.
        std::atomic<bool> busy { true };
        std::atomic<int> answers { 0 };
        std::vector<std::thread> clients;
        for (int i = 0; i < 70; ++i) {
            clients.emplace_back([&] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_read_timeout(kCeiling);
                while (busy) {
                    if (const auto answer = client.Get("/images/logo.png"); answer && answer->status == 200)
                        ++answers;
                }
            });
        }
        ASSERT_TRUE(waitUntil([&] { return answers > 700; })) << answers;
        const auto answered = normalRequest();
        busy = false;
        for (auto& client : clients)
            client.join();
        ASSERT_TRUE(answered);
        EXPECT_EQ(answered->status, 200);
        EXPECT_LE(http->openConnections(), room);
        stop();
    }
}

TEST_F(Listener, AFullServerClosesTheOldestConnectionThatNeverAskedAnythingBeforeOneItAnswered)
{
    demo::ConnectionLimits limits;
    limits.connections = 4;
    limits.idleTime = kCeiling;
    limits.firstBytesTime = std::chrono::milliseconds(0);
    start(limits);
    const int kept = connectFrom("127.0.0.1");
    sendAll(kept, kLogoRequest);
    const std::string logo = readFile(fixtures / "images" / "logo.png");
    ASSERT_TRUE(readFrom(kept, logo).ends_with(logo));
    // A client that keeps opening connections from the same address: its own oldest go first.
    std::vector<int> opened;
    for (std::size_t i = 0; i < 10; ++i) {
        opened.push_back(connectFrom("127.0.0.1"));
        if (i < 3)
            ASSERT_TRUE(waitUntil([&] { return http->openConnections() == i + 2; }));
        else
            EXPECT_EQ(readFrom(opened[i - 3]), "") << i - 3;
    }
    EXPECT_TRUE(waitUntil([this] { return http->openConnections() == 4; })) << http->openConnections();
    sendAll(kept, kLogoRequest);
    EXPECT_TRUE(readFrom(kept, logo).ends_with(logo));
}

TEST_F(Listener, ARequestThatDoesNotArriveInItsTimeAndAnIdleConnectionAreClosed)
{
    demo::ConnectionLimits limits;
    limits.idleTime = std::chrono::milliseconds(300);
    limits.requestTime = std::chrono::milliseconds(300);
    start(limits);
    const int idle = connectFrom("127.0.10.1");
    const int slow = connectFrom("127.0.10.2");
    sendAll(slow, "GET /images/logo.png HTTP/1.1\r\nHo");
    EXPECT_EQ(readFrom(idle), "");
    EXPECT_EQ(readFrom(slow), "");
    EXPECT_TRUE(waitUntil([this] { return http->openConnections() == 0; }));
    // A request that goes on arriving a byte at a time is closed all the same once its time is up
    // (and its client opens another).
    {
        const auto dripping = crowd(platform::testing::ConnectionCrowd::Kind::dripping, port, 1);
        EXPECT_TRUE(waitUntil([&] { return dripping->opened() >= 3; }));
    }
    // A kept connection waits for its next request only so long, too.
    const int kept = connectFrom("127.0.10.3");
    sendAll(kept, kLogoRequest);
    EXPECT_THAT(readFrom(kept), ::testing::StartsWith("HTTP/1.1 200"));
}

TEST_F(Listener, ABodyLargerThanItsPathAllowsIsRefusedBeforeItIsRead)
{
    start({});
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(kCeiling);
    client.set_write_timeout(kCeiling);
    const std::string twoMegabytes(2 * 1024 * 1024, 'a');
    const auto refused = client.Post("/app/user/login", twoMegabytes, "application/x-www-form-urlencoded");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 413);
    // The avatar upload may carry a picture of up to two megabytes.
    auto fields = signedFields(session(demoServer.issueToken("10001"), "10001"));
    httplib::MultipartFormDataItems items;
    for (const auto& [name, value] : fields)
        items.push_back({ name, value, "", "" });
    items.push_back({ "head_imag", "\x89PNG\r\n\x1a\n" + std::string(1536 * 1024, '\0'), "head_imag.png", "image/png" });
    const auto upload = client.Post("/app/user/head_imag", items);
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->status, 200);
    EXPECT_EQ(nlohmann::json::parse(upload->body)["code"], 200);
    // A body without a stated length cannot be judged before it is read.
    const int chunked = connectFrom("127.0.11.1");
    sendAll(chunked, "POST /app/user/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n");
    EXPECT_THAT(readFrom(chunked), ::testing::StartsWith("HTTP/1.1 411"));
}

TEST_F(Listener, AKeptConnectionAnswersItsRequestsInOrderEvenWhenSentTogether)
{
    start({});
    const int socket = connectFrom("127.0.12.1");
    const std::string logo = readFile(fixtures / "images" / "logo.png");
    sendAll(socket, kLogoRequest + kLogoRequest + "GET /images/logo.png HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const auto replies = readFrom(socket);
    std::size_t count = 0;
    for (auto at = replies.find("HTTP/1.1 200 OK"); at != std::string::npos; at = replies.find("HTTP/1.1 200 OK", at + 1))
        ++count;
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(replies.ends_with(logo));
}

TEST_F(Listener, AStopEndsEveryConnectionWithoutWaitingForItsClient)
{
    start({});
    for (int i = 0; i < 50; ++i) {
        const int socket = connectFrom(address(13, 2 + i % 5));
        sendAll(socket, i % 2 ? "GET /images/logo.png HTTP/1.1\r\nHo" : "");
    }
    ASSERT_TRUE(waitUntil([this] { return http->openConnections() == 50; }));
    http->stop();
    thread.join();
    http.reset();
    for (const int socket : held)
        EXPECT_EQ(readFrom(socket), "");
}

// A client keeping thousands of connections that each send a byte now and then (far more than the
// server holds) wedges nothing: the app's request is answered meanwhile, or refused at once, each
// dripping request is closed when its time is up whatever it sends, and once the client has gone
// the server is the app's again.
TEST_F(Listener, ThousandsOfDrippingConnectionsBeyondItsRoomNeitherWedgeTheServerNorOutlastTheirTime)
{
    ASSERT_TRUE(allowOpenFiles(16384)) << "a test of 2,500 connections needs some 5,000 files";
    demo::ConnectionLimits limits;
    limits.requestTime = std::chrono::seconds(1);
    start(limits);
    const std::size_t room = limits.connections;
    {
        const auto drippers = crowd(platform::testing::ConnectionCrowd::Kind::dripping, port, 2500);
        ASSERT_TRUE(waitUntil([&] { return http->openConnections() >= room; })) << http->openConnections();
        for (int i = 0; i < 5; ++i) {
            const auto answer = appRequest();
            EXPECT_TRUE(answeredOrRefused(answer)) << i << " " << (answer ? std::to_string(answer->status) : httplib::to_string(answer.error()));
        }
        EXPECT_LE(http->openConnections(), room);
    }
    ASSERT_TRUE(waitUntil([&] { return http->openConnections() == 0; })) << http->openConnections();
    const auto answer = appRequest();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}

// More busy kept connections than the server holds: the app's new connection gets room as soon as
// one of them has its answer, and its request is answered.
TEST_F(Listener, MoreBusyKeptConnectionsThanItsRoomLeaveRoomForTheAppsRequest)
{
    ASSERT_TRUE(allowOpenFiles(16384)) << "a test of 2,100 connections needs some 4,500 files";
    start({});
    const auto busy = crowd(platform::testing::ConnectionCrowd::Kind::busy, port, 2100);
    ASSERT_TRUE(waitUntil([&] { return busy->answers() >= 4200; })) << busy->answers();
    for (int i = 0; i < 3; ++i) {
        const auto answer = appRequest();
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, 200) << i;
    }
    EXPECT_LE(http->openConnections(), demo::ConnectionLimits {}.connections);
}

// Clients that ask for a large picture forty times in a row and read none of it, more than the
// system would hold for them: their replies wait for them without a worker, so four workers still
// answer the app.
TEST_F(Listener, TwoHundredClientsThatDoNotReadTheirRepliesHoldNoWorker)
{
    demo::ConnectionLimits limits;
    limits.workers = 4;
    limits.replyTime = kCeiling;
    start(limits);
    for (int i = 0; i < 200; ++i) {
        const int socket = slowReader(address(14, 2 + i % 10), port, 40);
        ASSERT_NE(socket, -1);
        held.push_back(socket);
    }
    ASSERT_TRUE(waitUntil([this] { return std::all_of(held.begin(), held.end(), hasBytesWaiting); }));
    const auto answer = appRequest();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}

// A client that does not read its reply is closed once the reply's time is up, and before that
// whenever a new connection needs its room.
TEST_F(Listener, AClientThatDoesNotReadIsClosedWhenItsReplysTimeIsUpOrItsRoomIsWanted)
{
    demo::ConnectionLimits limits;
    limits.replyTime = std::chrono::milliseconds(300);
    start(limits);
    const int late = slowReader("127.0.15.1", port, 5);
    ASSERT_NE(late, -1);
    held.push_back(late);
    ASSERT_TRUE(waitUntil([&] { return hasBytesWaiting(late); }));
    EXPECT_TRUE(waitUntil([this] { return http->openConnections() == 0; }));
    stop();

    limits.replyTime = kCeiling;
    limits.connections = 1;
    limits.firstBytesTime = std::chrono::milliseconds(0);
    start(limits);
    const int reader = slowReader("127.0.15.2", port, 5);
    ASSERT_NE(reader, -1);
    held.push_back(reader);
    ASSERT_TRUE(waitUntil([&] { return hasBytesWaiting(reader); }));
    const auto answer = normalRequest();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // The reader made the room: it is gone, and so is the answered connection, which closed.
    EXPECT_TRUE(waitUntil([this] { return http->openConnections() == 0; }));
}

// A connection just opened has a moment to send its request and is not closed for another meanwhile:
// a new connection waits for room, and is refused once its wait is over.
TEST_F(Listener, ANewConnectionIsNotClosedForRoomBeforeItCouldAskAndOneThatFindsNoRoomIsRefusedInTime)
{
    demo::ConnectionLimits limits;
    limits.connections = 1;
    limits.firstBytesTime = kCeiling;
    limits.roomWait = std::chrono::milliseconds(300);
    start(limits);
    const int first = connectFrom("127.0.16.1");
    ASSERT_TRUE(waitUntil([this] { return http->openConnections() == 1; }));
    const int second = connectFrom("127.0.16.2");
    sendAll(second, kLogoRequest);
    EXPECT_THAT(readFrom(second), ::testing::StartsWith("HTTP/1.1 503"));
    sendAll(first, kLogoRequest);
    EXPECT_THAT(readFrom(first, readFile(fixtures / "images" / "logo.png")), ::testing::StartsWith("HTTP/1.1 200"));
}

namespace {

// How many answers `replies` holds, each told by its status line.
std::size_t answersIn(const std::string& replies)
{
    std::size_t count = 0;
    for (auto at = replies.find("HTTP/1.1 "); at != std::string::npos; at = replies.find("HTTP/1.1 ", at + 1))
        ++count;
    return count;
}

// A body that is itself a request: read as the next request, it would be answered too.
const std::string kSmuggled = "GET /images/logo.png HTTP/1.1\r\nHost: x\r\n\r\n";
const std::string kLastLogoRequest = "GET /images/logo.png HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";

} // namespace

// Requests whose body the library leaves unread, each followed on its connection by a request for the
// logo: the body goes with its request, never read as another, so the connection answers twice.
TEST_F(Listener, ABodyTheLibraryLeavesUnreadGoesWithItsRequestAndIsNeverAnsweredAsAnother)
{
    start({});
    const std::string length = "Content-Length: " + std::to_string(kSmuggled.size()) + "\r\n";
    const struct {
        const char* name;
        std::string head;
        const char* status;
    } cases[] = {
        { "a HEAD of no page", "HEAD /no-such-page HTTP/1.1\r\nHost: x\r\n" + length, "HTTP/1.1 404" },
        { "a target too long", "GET /images/" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n" + length, "HTTP/1.1 414" },
        { "a range past the end", "GET /images/logo.png HTTP/1.1\r\nHost: x\r\nRange: bytes=999999-\r\n" + length, "HTTP/1.1 416" },
        { "a multipart form without its boundary",
            "POST /app/user/head_imag HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data\r\n" + length, "HTTP/1.1 400" },
        { "a GET with a body", "GET /images/logo.png HTTP/1.1\r\nHost: x\r\n" + length, "HTTP/1.1 200" },
    };
    const std::string logo = readFile(fixtures / "images" / "logo.png");
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const int socket = connectFrom("127.0.17.1");
        ASSERT_NE(socket, -1);
        sendAll(socket, each.head + "\r\n" + kSmuggled + kLastLogoRequest);
        const auto replies = readFrom(socket);
        EXPECT_THAT(replies, ::testing::StartsWith(each.status));
        EXPECT_EQ(answersIn(replies), 2u) << replies.substr(0, 600);
        EXPECT_TRUE(replies.ends_with(logo));
    }
}

// A head that the listener and the library could frame differently is refused once, and the
// connection ends with it: nothing of it is read as a request of its own.
TEST_F(Listener, AHeadThatCouldBeReadTwoWaysIsRefusedOnceAndEndsItsConnection)
{
    start({});
    const std::string body = "Content-Length: " + std::to_string(kSmuggled.size()) + "\r\n\r\n" + kSmuggled;
    const struct {
        const char* name;
        std::string request;
    } cases[] = {
        { "a blank before a colon", "POST /app/user/login HTTP/1.1\r\nHost: x\r\nContent-Length : 5\r\n\r\nhello" + kSmuggled },
        { "a tab before a colon", "POST /app/user/login HTTP/1.1\r\nHost: x\r\nContent-Length\t: 5\r\n\r\nhello" + kSmuggled },
        { "a folded line", "POST /app/user/login HTTP/1.1\r\nHost: x\r\nX-Note: a\r\n b\r\n" + body },
        { "a line without a colon", "POST /app/user/login HTTP/1.1\r\nHost: x\r\nContent-Length 5\r\n" + body },
        { "a bare LF", "POST /app/user/login HTTP/1.1\r\nHost: x\nContent-Length: 5\r\n" + body },
        { "a bare CR", "POST /app/user/login HTTP/1.1\r\nHost: x\rContent-Length: 5\r\n" + body },
        { "two lengths", "POST /app/user/login HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n" + body },
        { "a length with a sign", "POST /app/user/login HTTP/1.1\r\nHost: x\r\nContent-Length: +5\r\n\r\nhello" + kSmuggled },
        { "two ranges", "GET /images/logo.png HTTP/1.1\r\nHost: x\r\nRange: bytes=0-1\r\nRange: bytes=2-3\r\n\r\n" + kSmuggled },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const int socket = connectFrom("127.0.17.2");
        ASSERT_NE(socket, -1);
        sendAll(socket, each.request);
        const auto replies = readFrom(socket);
        EXPECT_THAT(replies, ::testing::StartsWith("HTTP/1.1 400"));
        EXPECT_EQ(answersIn(replies), 1u) << replies;
    }
    // A blank after the colon is the value's, as both read it.
    const int socket = connectFrom("127.0.17.2");
    sendAll(socket, "GET /images/logo.png HTTP/1.1\r\nHost:  x \r\nContent-Length:\t0 \r\nConnection: close\r\n\r\n");
    EXPECT_THAT(readFrom(socket), ::testing::StartsWith("HTTP/1.1 200"));
}

// A client that sends its request whole and then closes its side, as a simple client may, gets
// its answer every time; requests sent together before the close each get theirs, and a request
// left unfinished by the close none.
TEST_F(Listener, RequestsFollowedByAHalfCloseAreAnsweredEveryTime)
{
    start({});
    const std::string logo = readFile(fixtures / "images" / "logo.png");
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const int socket = connectFrom("127.0.18.1");
        ASSERT_NE(socket, -1);
        sendAll(socket, kLogoRequest);
        ::shutdown(socket, SHUT_WR);
        const auto reply = readFrom(socket);
        EXPECT_EQ(answersIn(reply), 1u);
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 200") && reply.ends_with(logo));
    }
    const int together = connectFrom("127.0.18.2");
    sendAll(together, kLogoRequest + kBannerRequest + kLogoRequest);
    ::shutdown(together, SHUT_WR);
    const auto replies = readFrom(together);
    EXPECT_EQ(answersIn(replies), 3u);
    EXPECT_TRUE(replies.ends_with(logo));
    const int unfinished = connectFrom("127.0.18.3");
    sendAll(unfinished, kLogoRequest + "GET /images/logo.png HTTP/1.1\r\nHo");
    ::shutdown(unfinished, SHUT_WR);
    EXPECT_EQ(answersIn(readFrom(unfinished)), 1u);
    EXPECT_TRUE(waitUntil([this] { return http->openConnections() == 0; })) << http->openConnections();
}

// However many ranges a request asks for, and however they overlap, no reply is larger than its
// file: ranges that merge into one are answered as that one, others with the whole file.
TEST_F(Listener, FiveHundredOverlappingRangesGiveNoReplyLargerThanTheFile)
{
    start({});
    const std::string clip = readFile(fixtures / "videos" / "clip-2.webm");
    const std::string last = std::to_string(clip.size() - 1);
    // Five hundred ranges: the first, and the next after what the library reads as a comma.
    const auto fiveHundred = [](std::string value, const std::string& each) {
        for (int i = 1; i < 500; ++i)
            value += each;
        return value;
    };
    const std::string overlapping = fiveHundred("bytes=0-" + last, ",0-" + last);
    std::string disjoint = "bytes=0-0";
    for (int i = 1; i < 500; ++i)
        disjoint += "," + std::to_string(2 * i) + "-" + std::to_string(2 * i);
    const struct {
        const char* name;
        std::string range;
        int status;
        std::string body;
    } cases[] = {
        { "five hundred times the whole file", overlapping, 206, clip },
        { "five hundred single bytes apart", disjoint, 200, clip },
        { "two that overlap", "bytes=0-99,50-149", 206, clip.substr(0, 150) },
        { "two that touch", "bytes=100-199, 0-99", 206, clip.substr(0, 200) },
        { "two apart", "bytes=0-9,20-29", 200, clip },
        { "one from the end and another", "bytes=-10,0-9", 200, clip },
        { "one", "bytes=10-19", 206, clip.substr(10, 10) },
        // Lists the library would read apart from the listener: each the whole file.
        { "commas written as %2C", fiveHundred("bytes=0-" + last, "%2C0-" + last), 200, clip },
        { "ranges after vertical tabs", fiveHundred("bytes=0-" + last, ",\v0-" + last), 200, clip },
        { "bare dashes", fiveHundred("bytes=-", ",-"), 200, clip },
    };
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(kCeiling);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto reply = client.Get("/videos/clip-2.webm", httplib::Headers { { "Range", each.range } });
        ASSERT_TRUE(reply) << httplib::to_string(reply.error());
        EXPECT_EQ(reply->status, each.status);
        EXPECT_LE(reply->body.size(), clip.size());
        EXPECT_TRUE(reply->body == each.body) << reply->body.size();
    }
}

// A worker that has answered a kept connection waits a moment for its next request only while no
// other connection waits for a worker: a client that asks again and again at once, on a connection
// allowed any number of requests, keeps the one worker from no one.
TEST_F(Listener, AClientAskingAgainAtOnceKeepsTheOnlyWorkerFromNoOne)
{
    demo::ConnectionLimits limits;
    limits.workers = 1;
    limits.requestsPerConnection = 1000000;
    // Long enough that the eager client's every next request comes within it.
    limits.nextRequestGrace = std::chrono::seconds(1);
    start(limits);
    std::atomic<bool> asking { true };
    std::atomic<int> answers { 0 };
    const int eagerSocket = connectFrom("127.0.19.1");
    ASSERT_NE(eagerSocket, -1);
    const std::string logo = readFile(fixtures / "images" / "logo.png");
    std::thread eager([&] {
        while (asking) {
            sendAll(eagerSocket, kLogoRequest);
            if (!readFrom(eagerSocket, logo).ends_with(logo))
                return;
            ++answers;
        }
    });
    ASSERT_TRUE(waitUntil([&] { return answers > 50; }));
    const auto answered = appRequest();
    const int eagerAnswers = answers;
    asking = false;
    eager.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->status, 200);
    EXPECT_GT(answers, eagerAnswers) << "the eager client was still being answered";
}

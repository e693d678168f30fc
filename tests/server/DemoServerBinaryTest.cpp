/*
 * Starts the built server as a child process and checks what a script can see of it: the start-up
 * line, the request log, the exit status and the error text. The usual path is to start it on port
 * 0, read the first output line for the port it got, send requests there, then signal it and wait
 * for status 0. Output is read in order, so the start-up line has to be taken before a log line
 * can be expected.
 */
#include "platform/testing/ChildProcess.h"
#include "server/ApiSignature.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <regex>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The gamebox-demo-server binary run as scripts run it.
class ServerProcess : public platform::testing::ChildProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& arguments)
        : ChildProcess(GAMEBOX_DEMO_SERVER_BINARY, arguments)
    {
    }
};

// The port of the start-up line, which scripts read.
int portFromStartLine(const std::optional<std::string>& line)
{
    // Gives -1 for no line as well as for a line of another form, so a caller's check for a port
    // above 0 covers both.
    std::smatch match;
    if (!line || !std::regex_search(*line, match, std::regex(R"(^gamebox demo server on http://127\.0\.0\.1:(\d+) )")))
        return -1;
    return std::stoi(match[1]);
}

// With no reply the result is a null JSON, on which ["code"] gives null, so a comparison with 200
// fails instead of crashing.
nlohmann::json postSigned(int port, const std::string& path)
{
    httplib::Params fields { { "sdk_version", "2" } };
    fields.emplace("md5_sign", demo::ApiSignature::expected({ fields.begin(), fields.end() }));
    httplib::Client client("127.0.0.1", port);
    const auto result = client.Post("/app/" + path, fields);
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

} // namespace

TEST(DemoServerBinary, PicksAFreePortSaysWhichLogsRequestsAndStopsCleanlyOnASignal)
{
    for (const int stopSignal : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(stopSignal);
        ServerProcess server({ "--port", "0" });
        const auto startLine = server.readLine();
        const int port = portFromStartLine(startLine);
        ASSERT_GT(port, 0) << startLine.value_or("(no line)");

        EXPECT_EQ(postSigned(port, "game/getModel")["code"], 200);
        EXPECT_EQ(server.readLine(), "POST /app/game/getModel 200");

        server.signal(stopSignal);
        EXPECT_EQ(server.waitForExit(), 0);
    }
}

// A client that keeps its connection keeps it for the requests that follow, beyond a handful.
TEST(DemoServerBinary, KeepsAConnectionForManyRequests)
{
    ServerProcess server({ "--port", "0" });
    const int port = portFromStartLine(server.readLine());
    ASSERT_GT(port, 0);

    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* easy = curl_easy_init();
    const auto url = "http://127.0.0.1:" + std::to_string(port) + "/app/game/getModel";
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // The request carries no signature: only the transfer has to succeed here, whatever code the
    // reply holds.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "sdk_version=2");
    // Returning the full byte count tells curl that the data was taken; a smaller count would end
    // the transfer with an error. The + makes the lambda a plain function pointer, which a
    // variadic call needs.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t count, void*) { return size * count; });
    long connections = 0;
    for (int request = 0; request < 20; ++request) {
        ASSERT_EQ(curl_easy_perform(easy), CURLE_OK);
        long made = 0;
        curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &made);
        // curl reports the connections opened by the last transfer: 1 for the first request and 0
        // for one that reuses it, so 20 requests over one connection add up to 1.
        connections += made;
    }
    curl_easy_cleanup(easy);
    EXPECT_EQ(connections, 1);
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0);
}

TEST(DemoServerBinary, ASecondServerOnATakenPortFailsAndSaysThePortIsInUse)
{
    ServerProcess first({ "--port", "0" });
    const int port = portFromStartLine(first.readLine());
    ASSERT_GT(port, 0);

    ServerProcess second({ "--port", std::to_string(port) });
    // Status 1 stands for a port that cannot be had; bad options end with 2.
    EXPECT_EQ(second.waitForExit(), 1);
    EXPECT_EQ(second.standardError(), "cannot listen on 127.0.0.1:" + std::to_string(port) + ": the port is already in use\n");
    // The first keeps the port to itself and answers every request.
    for (int request = 0; request < 4; ++request)
        EXPECT_EQ(postSigned(port, "game/getModel")["code"], 200);
    first.signal(SIGTERM);
    EXPECT_EQ(first.waitForExit(), 0);
}

TEST(DemoServerBinary, ServesTheFixturesItIsGiven)
{
    const auto folder = std::filesystem::temp_directory_path() / ("demo-fixtures-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "api" / "game");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the server starts.
    std::ofstream(folder / "api" / "game" / "getModel.json") << R"({"code": 200, "msg": "成功", "data": {"model": "2"}})";

    ServerProcess server({ "--fixtures", folder.string(), "--port", "0" });
    const int port = portFromStartLine(server.readLine());
    ASSERT_GT(port, 0);
    EXPECT_EQ(postSigned(port, "game/getModel")["data"]["model"], "2");
    // The shipped fixtures have this path and the folder does not, so a 404 shows that the given
    // folder replaces them.
    EXPECT_EQ(postSigned(port, "user/about_us")["code"], 404);
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0);
    std::filesystem::remove_all(folder);
}

TEST(DemoServerBinary, RefusesBadOptionsWithItsUsage)
{
    // 70000 is above the highest port, 65535. "80x" begins with a valid number, so reading only
    // the leading digits would let it through.
    const std::vector<std::string> badCommandLines[] = {
        { "--port" },
        { "--port", "http" },
        { "--port", "70000" },
        { "--port", "-1" },
        { "--port", "80x" },
        { "--host", "0.0.0.0" },
        { "8650" },
        { "--fixtures", "/nonexistent/fixtures" },
    };
    for (const auto& arguments : badCommandLines) {
        SCOPED_TRACE(arguments.back());
        ServerProcess server(arguments);
        EXPECT_EQ(server.readLine(), std::nullopt);
        EXPECT_EQ(server.waitForExit(), 2);
        EXPECT_NE(server.standardError().find("usage: "), std::string::npos);
    }
}

// Connections that other clients keep open and idle hold up no one else: a new connection is answered
// while every idle one is still open (the server has not had to time one out to free its worker).
TEST(DemoServerBinary, ConnectionsKeptIdleHoldUpNoNewOne)
{
    ServerProcess server({ "--port", "0" });
    const int port = portFromStartLine(server.readLine());
    ASSERT_GT(port, 0);

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<int> idle;
    for (int i = 0; i < 24; ++i) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(socket, 0);
        ASSERT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        idle.push_back(socket);
    }

    EXPECT_EQ(postSigned(port, "game/getModel")["code"], 200);
    for (const int socket : idle) {
        // Without waiting, recv gives -1 on an open connection that has no data, and 0 once the
        // other end has closed it.
        char byte = 0;
        // Still open: nothing to read yet rather than the end of the stream.
        EXPECT_EQ(::recv(socket, &byte, 1, MSG_DONTWAIT), -1) << "the server had to close an idle connection first";
        ::close(socket);
    }
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0);
}

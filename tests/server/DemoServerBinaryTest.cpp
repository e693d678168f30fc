#include "server/ApiSignature.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The gamebox-demo-server binary run as scripts run it, with its output read line by line.
class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& arguments)
    {
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        std::vector<std::string> command { GAMEBOX_DEMO_SERVER_BINARY };
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& argument : command)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        m_out = out[0];
        m_err = err[0];
        if (spawned != 0)
            throw std::runtime_error("cannot start " + command.front());
    }

    ~ServerProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_out);
        close(m_err);
    }

    // The next line of standard output, or nothing once it has ended or stayed silent for long.
    std::optional<std::string> readLine()
    {
        while (true) {
            if (const auto end = m_buffer.find('\n'); end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            pollfd ready { m_out, POLLIN, 0 };
            if (poll(&ready, 1, 30'000) <= 0)
                return std::nullopt;
            char chunk[4096];
            const auto count = read(m_out, chunk, sizeof chunk);
            if (count <= 0)
                return std::nullopt;
            m_buffer.append(chunk, static_cast<std::size_t>(count));
        }
    }

    // Waits for the process to end; its exit status, or -1 when a signal ended it.
    int exitStatus()
    {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string standardError()
    {
        std::string text;
        char chunk[4096];
        for (ssize_t count; (count = read(m_err, chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<std::size_t>(count));
        return text;
    }

    void signal(int number) { kill(m_pid, number); }

private:
    pid_t m_pid { -1 };
    int m_out { -1 };
    int m_err { -1 };
    std::string m_buffer;
};

// The port of the start-up line, which scripts read.
int portFromStartLine(const std::optional<std::string>& line)
{
    std::smatch match;
    if (!line || !std::regex_search(*line, match, std::regex(R"(^gamebox demo server on http://127\.0\.0\.1:(\d+) )")))
        return -1;
    return std::stoi(match[1]);
}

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
        EXPECT_EQ(server.exitStatus(), 0);
    }
}

TEST(DemoServerBinary, ServesTheFixturesItIsGiven)
{
    const auto folder = std::filesystem::temp_directory_path() / ("demo-fixtures-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "api" / "game");
    std::ofstream(folder / "api" / "game" / "getModel.json") << R"({"code": 200, "msg": "成功", "data": {"model": "2"}})";

    ServerProcess server({ "--fixtures", folder.string(), "--port", "0" });
    const int port = portFromStartLine(server.readLine());
    ASSERT_GT(port, 0);
    EXPECT_EQ(postSigned(port, "game/getModel")["data"]["model"], "2");
    EXPECT_EQ(postSigned(port, "user/about_us")["code"], 404);
    server.signal(SIGTERM);
    EXPECT_EQ(server.exitStatus(), 0);
    std::filesystem::remove_all(folder);
}

TEST(DemoServerBinary, RefusesBadOptionsWithItsUsage)
{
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
        EXPECT_EQ(server.exitStatus(), 2);
        EXPECT_NE(server.standardError().find("usage: "), std::string::npos);
    }
}

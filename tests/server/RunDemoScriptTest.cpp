#include "platform/core/FileIO.h"
#include "platform/testing/ChildProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

using platform::core::FileIO;
using platform::testing::ChildProcess;

namespace {

// A socket on 127.0.0.1 that listens on a port the system chose, for as long as it lives.
class PortHolder {
public:
    PortHolder()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_socket, 4) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~PortHolder() { ::close(m_socket); }
    PortHolder(const PortHolder&) = delete;
    PortHolder& operator=(const PortHolder&) = delete;

    int port() const { return m_port; }

private:
    int m_socket { -1 };
    int m_port { 0 };
};

// Whether anything takes connections on 127.0.0.1:port.
bool somethingListensOn(int port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

// scripts/run-demo.sh as `make run` calls it, headless, over a build folder whose server is the real
// one and whose app is a stand-in that notes how it was started and then ends or waits to be stopped.
class RunDemoScriptTest : public ::testing::Test {
protected:
    RunDemoScriptTest()
    {
        std::filesystem::create_directories(m_build / "server");
        std::filesystem::create_symlink(GAMEBOX_DEMO_SERVER_BINARY, m_build / "server" / "gamebox-demo-server");
        const auto app = m_build / "gamebox";
        // The stand-in ends on Ctrl-C as the app does. Its trap is set before it says it started: a
        // Ctrl-C that comes between the two must not leave it waiting out its whole sleep.
        FileIO::writeAtomically(app, R"(#!/usr/bin/env bash
trap 'exit 130' INT
printf '%s\n' "$@" > "$GAMEBOX_DEMO_OUT/app-arguments"
mkdir -p "$GAMEBOX_DEMO_OUT/screens"
if [ "$STAND_IN" = waits ]; then
  sleep 60
elif [ "$STAND_IN" = refuses ]; then
  echo "gamebox: cannot open a window on the X display $DISPLAY (x11 not available); --headless runs the app without a window" >&2
  exit 2
fi
)");
        std::filesystem::permissions(app, std::filesystem::perms::owner_all);
    }
    ~RunDemoScriptTest() override { std::filesystem::remove_all(m_folder); }

    // In a process group of its own, as a terminal would run it, so that Ctrl-C can reach the group.
    // Headless unless `display` names one.
    std::unique_ptr<ChildProcess> start(int port, const std::string& standIn, std::optional<std::string> display = std::nullopt)
    {
        return std::make_unique<ChildProcess>("setsid",
            std::vector<std::string> { "bash", std::string(GAMEBOX_SOURCE_DIR) + "/scripts/run-demo.sh", m_build.string() },
            ChildProcess::EnvironmentChanges { { "GAMEBOX_DEMO_PORT", std::to_string(port) }, { "GAMEBOX_DEMO_OUT", m_out.string() },
                { "STAND_IN", standIn }, { "DISPLAY", display }, { "WAYLAND_DISPLAY", std::nullopt } });
    }

    // The script on a port that was free a moment ago, once it says that its server listens (that
    // line kept in m_serverStarted). Other tests
    // open connections meanwhile, and one may take that port before the server binds it: the script
    // then names the port as taken and another is tried. A script that ends otherwise is handed back
    // ended, for the test to say what it printed.
    std::unique_ptr<ChildProcess> startOnAFreePort(int& port, const std::string& standIn, std::optional<std::string> display = std::nullopt)
    {
        for (int attempt = 1;; ++attempt) {
            port = PortHolder().port();
            auto script = start(port, standIn, display);
            while (const auto line = script->readLine(90)) {
                if (line->starts_with("Demo server on http://127.0.0.1:" + std::to_string(port))) {
                    m_serverStarted = *line;
                    return script;
                }
            }
            script->waitForExit(90);
            if (attempt == 5 || script->standardError().find("the port is already in use") == std::string::npos)
                return script;
        }
    }

    // The port the app was pointed at, once the stand-in has started.
    std::optional<int> appsPort() const
    {
        const auto arguments = FileIO::read(m_out / "app-arguments");
        std::smatch match;
        if (!arguments || !std::regex_search(*arguments, match, std::regex(R"(http://127\.0\.0\.1:(\d+)\n)")))
            return std::nullopt;
        return std::stoi(match[1]);
    }

    std::string m_serverStarted;
    std::filesystem::path m_folder { std::filesystem::temp_directory_path() / ("run-demo-" + std::to_string(::getpid())) };
    std::filesystem::path m_build { m_folder / "build" };
    std::filesystem::path m_out { m_folder / "out" };
};

} // namespace

TEST_F(RunDemoScriptTest, ATakenPortIsNamedAndTheAppNeverStarts)
{
    PortHolder taken;
    ASSERT_GT(taken.port(), 0);
    auto script = start(taken.port(), "ends");
    EXPECT_EQ(script->waitForExit(90), 1);
    const std::string said = script->standardError();
    EXPECT_NE(said.find("cannot listen on 127.0.0.1:" + std::to_string(taken.port()) + ": the port is already in use"), std::string::npos) << said;
    EXPECT_NE(said.find("Another program listens on port " + std::to_string(taken.port())), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(m_out / "app-arguments"));
}

TEST_F(RunDemoScriptTest, TheServerStopsWhenTheAppEndsAndOnCtrlC)
{
    for (const std::string standIn : { "ends", "waits" }) {
        SCOPED_TRACE(standIn);
        std::filesystem::remove_all(m_out);
        int port = 0;
        auto script = startOnAFreePort(port, standIn);
        if (standIn == "waits") {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!appsPort() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_TRUE(somethingListensOn(port)) << script->standardOutput() << script->standardError();
            // Ctrl-C: the terminal signals the script's whole process group.
            ASSERT_EQ(::kill(-script->pid(), SIGINT), 0);
            EXPECT_EQ(script->waitForExit(90), 130);
        } else {
            EXPECT_EQ(script->waitForExit(90), 0) << script->standardOutput() << script->standardError();
        }
        EXPECT_EQ(appsPort(), port);
        EXPECT_FALSE(somethingListensOn(port));
    }
}

TEST_F(RunDemoScriptTest, AWindowThatCannotOpenEndsTheRunWithTheAppsReasonAndItsServerLogBesideTheHeadlessOne)
{
    // The headless run's log, with the codes its tour was sent.
    std::filesystem::create_directories(m_out);
    ASSERT_TRUE(FileIO::writeAtomically(m_out / "demo-server.log", "SMS code 123456 to 13800138000 (reg 3)\n"));
    int port = 0;
    auto script = startOnAFreePort(port, "refuses", ":98");
    EXPECT_EQ(script->waitForExit(90), 2);
    const std::string said = script->standardOutput() + script->standardError();
    EXPECT_NE(said.find("Opening the app's window on :98"), std::string::npos) << said;
    EXPECT_NE(said.find("cannot open a window on the X display :98"), std::string::npos) << said;
    EXPECT_NE(said.find("The app did not start; its reason is above."), std::string::npos) << said;
    EXPECT_NE(m_serverStarted.find("(its log: " + (m_out / "demo-server-window.log").string() + ")"), std::string::npos) << m_serverStarted;
    EXPECT_FALSE(somethingListensOn(port));
    EXPECT_EQ(FileIO::read(m_out / "demo-server.log"), "SMS code 123456 to 13800138000 (reg 3)\n");
    const auto windowLog = FileIO::read(m_out / "demo-server-window.log");
    ASSERT_TRUE(windowLog);
    EXPECT_NE(windowLog->find("gamebox demo server on "), std::string::npos) << *windowLog;
    // The app was asked for a window, not for the headless tour.
    EXPECT_EQ(FileIO::read(m_out / "app-arguments").value_or("--headless").find("--headless"), std::string::npos);
}

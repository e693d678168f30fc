/*
 * Spawns the server with its standard output going to a log file, then polls that file until the
 * address in it is complete. The constructor returns only once the address is known; stop() ends
 * the child both after a failed start and in the destructor.
 */
#include "DemoServerProcess.h"

#include "platform/core/FileIO.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

DemoServerProcess::DemoServerProcess()
{
    const auto log = m_folder.path() / "server.log";
    std::vector<std::string> arguments { GAMEBOX_DEMO_SERVER_BINARY, "--port", "0", "--fixtures",
        std::string(GAMEBOX_SOURCE_DIR) + "/server/fixtures" };
    // These pointers lead into the strings of `arguments`, so that vector must stay unchanged
    // until the spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error(std::string("cannot start ") + argv[0]);

    // The server names its address in its first line.
    constexpr std::string_view announcement = "gamebox demo server on ";
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUpAt) {
        const auto text = platform::core::FileIO::read(log).value_or("");
        const auto at = text.find(announcement);
        // The blank after the address shows that it was written whole: a log that still ends
        // inside the port number has none, and the loop reads it again.
        const auto end = at == std::string::npos ? at : text.find(' ', at + announcement.size());
        if (end != std::string::npos) {
            m_baseURL = text.substr(at + announcement.size(), end - at - announcement.size());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The destructor does not run when the constructor throws, so the child is ended here.
    stop();
    throw std::runtime_error("the demo server did not start within 10 seconds");
}

DemoServerProcess::~DemoServerProcess()
{
    stop();
}

void DemoServerProcess::stop()
{
    // kill() takes 0 or -1 as many processes, not as one child.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

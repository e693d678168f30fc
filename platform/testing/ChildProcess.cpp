#include "platform/testing/ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::testing {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

Clock::time_point after(double seconds)
{
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const EnvironmentChanges& environmentChanges)
{
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for " + program.string());

    std::vector<std::string> argumentTexts { program.string() };
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!environmentChanges.contains(text.substr(0, text.find('='))))
            environmentTexts.push_back(text);
    }
    for (const auto& [name, value] : environmentChanges) {
        if (value)
            environmentTexts.push_back(name + "=" + *value);
    }
    const auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (auto& text : texts)
            list.push_back(text.data());
        list.push_back(nullptr);
        return list;
    };
    auto argv = pointers(argumentTexts);
    auto envp = pointers(environmentTexts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    const int spawned = ::posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    m_out.descriptor = out[0];
    m_err.descriptor = err[0];
    if (spawned != 0) {
        m_pid = -1;
        throw std::runtime_error("cannot start " + program.string());
    }
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0 && !m_status) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    for (const Stream* stream : { &m_out, &m_err }) {
        if (stream->descriptor >= 0)
            ::close(stream->descriptor);
    }
}

bool ChildProcess::readAvailable(int limitMilliseconds)
{
    pollfd ready[2] = { { m_out.descriptor, POLLIN, 0 }, { m_err.descriptor, POLLIN, 0 } };
    if (m_out.descriptor < 0 && m_err.descriptor < 0)
        return false;
    if (::poll(ready, 2, limitMilliseconds) <= 0)
        return true;
    Stream* streams[2] = { &m_out, &m_err };
    for (int i = 0; i < 2; ++i) {
        if (!(ready[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char chunk[4096];
        const ssize_t count = ::read(streams[i]->descriptor, chunk, sizeof chunk);
        if (count > 0) {
            streams[i]->text.append(chunk, static_cast<std::size_t>(count));
        } else {
            ::close(streams[i]->descriptor);
            streams[i]->descriptor = -1;
        }
    }
    return true;
}

std::optional<std::string> ChildProcess::readLine(double limitSeconds)
{
    const auto deadline = after(limitSeconds);
    for (;;) {
        if (const auto end = m_out.text.find('\n'); end != std::string::npos) {
            std::string line = m_out.text.substr(0, end);
            m_out.text.erase(0, end + 1);
            return line;
        }
        if (m_out.descriptor < 0 || Clock::now() >= deadline)
            return std::nullopt;
        readAvailable(millisecondsUntil(deadline));
    }
}

void ChildProcess::signal(int number)
{
    if (m_pid > 0 && !m_status)
        ::kill(m_pid, number);
}

int ChildProcess::waitForExit(double limitSeconds)
{
    if (m_status)
        return *m_status;
    const auto deadline = after(limitSeconds);
    int status = 0;
    rusage usage {};
    while (::wait4(m_pid, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            ::wait4(m_pid, &status, 0, &usage);
            break;
        }
        readAvailable(std::min(50, millisecondsUntil(deadline)));
    }
    m_peakResidentKilobytes = usage.ru_maxrss;
    // What the program wrote before it ended is still in the pipes (a child it left behind may hold
    // them open, so only for a while).
    const auto drainUntil = after(2);
    while ((m_out.descriptor >= 0 || m_err.descriptor >= 0) && Clock::now() < drainUntil)
        readAvailable(millisecondsUntil(drainUntil));
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return *m_status;
}

} // namespace platform::testing

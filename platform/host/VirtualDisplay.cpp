/*
 * Runs an Xvfb server as a child process and learns its display number through a pipe. launch()
 * forks the server and returns an object that holds the child's pid and the pipe's read end;
 * finishStart() reads the number from that end, closes it and sets the name; start() does both in
 * turn. The destructor closes the read end if it is still open, then ends the child and reaps it.
 */
#include "platform/host/VirtualDisplay.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pthread.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform::host {

namespace {

constexpr int startLimitMilliseconds = 30000;

std::string findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry in PATH stands for the current folder: "/usr/bin::/bin" looks in "."
        // between the two.
        const auto candidate = std::filesystem::path(folder.empty() ? "." : folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

constexpr int stopLimitMilliseconds = 2000;

void stop(pid_t server)
{
    ::kill(server, SIGTERM);
    int status = 0;
    // Up to 200 looks, 10 ms apart, before the kill. waitpid() answers 0 while the child still
    // runs; any other answer means there is nothing left to wait for.
    for (int waited = 0; waited < stopLimitMilliseconds; waited += 10) {
        if (::waitpid(server, &status, WNOHANG) != 0)
            return;
        ::usleep(10000);
    }
    ::kill(server, SIGKILL);
    while (::waitpid(server, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(std::string& error)
{
    auto display = launch(error);
    if (!display || !display->finishStart(error))
        return nullptr;
    return display;
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::launch(std::string& error, Use use, Screen screen)
{
    const std::string program = findOnPath("Xvfb");
    if (program.empty()) {
        error = "Xvfb is not installed";
        return nullptr;
    }
    // The server writes its display number to this pipe once it takes clients.
    int ready[2];
    // Both ends close on exec, so other programs this process starts do not hold them; the child
    // clears the flag on the write end alone.
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        error = "no pipe for Xvfb";
        return nullptr;
    }
    const std::string displayFd = std::to_string(ready[1]);
    const std::string screenSize = std::to_string(std::max(1, screen.width)) + "x" + std::to_string(std::max(1, screen.height)) + "x24";
    std::vector<std::string> arguments { program, "-displayfd", displayFd, "-screen", "0", screenSize, "-nolisten", "tcp" };
    if (use == Use::offscreen)
        arguments.insert(arguments.end(), { "-extension", "GLX", "-extension", "MIT-SHM" });
    // These pointers lead into the strings of `arguments`, which must not change before the exec.
    // The list is built ahead of the fork because the child may not allocate.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    // The host blocks the stop signals in its threads; the server must hear them.
    sigset_t none;
    sigemptyset(&none);

    const pid_t server = ::fork();
    if (server == 0) {
        // Only calls that are safe between fork and exec: the server goes when this process does,
        // keeps the write end of the pipe, and reads nothing from the terminal.
        ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent ended before prctl() took effect, no death signal would follow; the
        // changed parent pid gives that away.
        if (::getppid() != parent)
            ::_exit(127);
        ::fcntl(ready[1], F_SETFD, 0);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ready[1]);
    if (server < 0) {
        ::close(ready[0]);
        error = "cannot start Xvfb";
        return nullptr;
    }
    // This process has closed its write end, so a server that dies or fails to exec ends the pipe,
    // and finishStart() sees that at once.
    return std::unique_ptr<VirtualDisplay>(new VirtualDisplay(server, ready[0]));
}

bool VirtualDisplay::finishStart(std::string& error)
{
    // A later call reads nothing: the name left by the first one tells whether that one succeeded.
    if (m_ready < 0) {
        if (m_name.empty())
            error = "Xvfb did not start";
        return !m_name.empty();
    }
    std::string number;
    pollfd waiting { m_ready, POLLIN, 0 };
    char c = 0;
    while (::poll(&waiting, 1, startLimitMilliseconds) == 1 && ::read(m_ready, &c, 1) == 1 && c != '\n')
        number += c;
    ::close(m_ready);
    m_ready = -1;
    if (number.empty()) {
        error = "Xvfb did not start";
        return false;
    }
    m_name = ":" + number;
    return true;
}

VirtualDisplay::VirtualDisplay(pid_t server, int ready)
    : m_server(server)
    , m_ready(ready)
{
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_ready >= 0)
        ::close(m_ready);
    stop(m_server);
}

} // namespace platform::host

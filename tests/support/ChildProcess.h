#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// A program a test runs: standard output and error into a file, the exit awaited with a time limit,
// and the program stopped if it still runs when the object goes. Descriptors the test opened without
// close-on-exec stay open in it.
class ChildProcess {
public:
    // This process's environment with `changes` made: a value sets a variable, nothing removes it.
    static std::vector<std::string> environmentWith(const std::map<std::string, std::optional<std::string>>& changes)
    {
        std::vector<std::string> entries;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (!changes.contains(text.substr(0, text.find('='))))
                entries.push_back(text);
        }
        for (const auto& [name, value] : changes) {
            if (value)
                entries.push_back(name + "=" + *value);
        }
        return entries;
    }

    // `arguments[0]` is looked up on PATH unless it holds a slash; an empty `output` is /dev/null.
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
        const std::filesystem::path& output = {})
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string outputPath = output.empty() ? "/dev/null" : output.string();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const auto argv = pointers(arguments);
        const auto envp = pointers(environment);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }

    // Waits at most `seconds` for the program to end: its exit status (128 and the signal when a
    // signal ended it), or nothing while it still runs.
    std::optional<int> wait(double seconds)
    {
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!m_status && started()) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else if (std::chrono::steady_clock::now() >= giveUpAt)
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_status;
    }

    // Asks the program to end, then ends it.
    void stop()
    {
        if (!started() || m_status)
            return;
        ::kill(m_pid, SIGTERM);
        if (!wait(10)) {
            ::kill(m_pid, SIGKILL);
            wait(10);
        }
    }

private:
    static std::vector<char*> pointers(const std::vector<std::string>& texts)
    {
        std::vector<char*> result;
        for (const auto& text : texts)
            result.push_back(const_cast<char*>(text.c_str()));
        result.push_back(nullptr);
        return result;
    }

    pid_t m_pid { -1 };
    std::optional<int> m_status;
};

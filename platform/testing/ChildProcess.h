#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

// A program a test runs as a script would: its arguments, the test's environment with some variables
// set or removed, standard input empty, standard output and error read as they come. A program still
// running when the object goes is killed. Descriptors the test opened without close-on-exec stay
// open in it.
class ChildProcess {
public:
    // A value sets a variable, nothing removes it.
    using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

    // `program` is looked up on PATH unless it holds a slash.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
        const EnvironmentChanges& environmentChanges = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of standard output, or nothing once it has ended or stayed silent that long.
    std::optional<std::string> readLine(double limitSeconds = 30);
    void signal(int number);
    // The program's process id; the id of its process group too when it made one of its own.
    pid_t pid() const { return m_pid; }
    // Waits for the end, reading both outputs meanwhile so the program never blocks on a full pipe;
    // kills it after the limit. The exit status, or 128 plus the signal's number when a signal ended
    // it (so a program killed at the limit gives 137).
    int waitForExit(double limitSeconds = 60);

    // The most memory the program held at once (its peak resident set), once it has ended.
    std::optional<long> peakResidentKilobytes() const { return m_peakResidentKilobytes; }

    // What standard output held beyond the lines read, and all of standard error; whole once the
    // program has ended.
    const std::string& standardOutput() const { return m_out.text; }
    const std::string& standardError() const { return m_err.text; }

private:
    struct Stream {
        int descriptor { -1 };
        std::string text;
    };

    // Reads whatever either stream has, waiting at most `limitMilliseconds` for something.
    // Answers false when both have ended.
    bool readAvailable(int limitMilliseconds);

    pid_t m_pid { -1 };
    std::optional<int> m_status;
    std::optional<long> m_peakResidentKilobytes;
    Stream m_out;
    Stream m_err;
};

} // namespace platform::testing

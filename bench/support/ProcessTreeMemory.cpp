/*
 * Reads the name and parent of the processes in /proc into one map, then walks from the root down
 * to its children through that map, reading sizes only for the processes it reaches. The sums and
 * counts work on the resulting list and do not go back to /proc.
 */
#include "ProcessTreeMemory.h"

#include "platform/core/FileIO.h"

#include <filesystem>
#include <map>
#include <sstream>

namespace {

struct Stat {
    std::string name;
    pid_t parent { 0 };
};

// "pid (name) state ppid ...": the name may hold blanks and brackets, so it ends at the last ")".
bool readStat(const std::filesystem::path& folder, Stat& stat)
{
    const auto text = platform::core::FileIO::read(folder / "stat");
    if (!text)
        return false;
    const auto open = text->find('(');
    const auto close = text->rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    // With "12 (a (b) c) S 7" the name is "a (b) c"; the state S and the parent 7 are read from
    // what follows.
    stat.name = text->substr(open + 1, close - open - 1);
    std::istringstream rest(text->substr(close + 1));
    std::string state;
    rest >> state >> stat.parent;
    return true;
}

// The "Rss:" and "Pss:" lines of smaps_rollup, in kilobytes.
void readSizes(const std::filesystem::path& folder, ProcessTreeMemory::Process& process)
{
    // A process whose sizes cannot be read keeps 0 for both, yet stays in the list and is counted
    // by name.
    const auto text = platform::core::FileIO::read(folder / "smaps_rollup");
    if (!text)
        return;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key;
        long kilobytes = 0;
        fields >> key >> kilobytes;
        if (key == "Rss:")
            process.residentKilobytes = kilobytes;
        else if (key == "Pss:")
            process.proportionalKilobytes = kilobytes;
    }
}

} // namespace

double megabytes(long kibibytes)
{
    // For example, 1000 gives 1.024.
    return static_cast<double>(kibibytes) * 1024 / 1e6;
}

ProcessTreeMemory ProcessTreeMemory::of(pid_t root)
{
    std::map<pid_t, Stat> all;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // /proc also holds entries that are not processes; a name of digits alone is a process id,
        // which std::stol below can read.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        Stat stat;
        // A process may end between the listing and this read; it is then left out.
        if (readStat(entry.path(), stat))
            all[static_cast<pid_t>(std::stol(name))] = stat;
    }
    ProcessTreeMemory tree;
    // The processes still to visit, the last one added first. The map gives each process one
    // parent, so no two processes add the same child. A root that is not in the map leaves the
    // list empty.
    std::vector<pid_t> pending { root };
    while (!pending.empty()) {
        const pid_t pid = pending.back();
        pending.pop_back();
        const auto found = all.find(pid);
        if (found == all.end())
            continue;
        Process process { pid, found->second.name };
        readSizes(std::filesystem::path("/proc") / std::to_string(pid), process);
        tree.processes.push_back(process);
        for (const auto& [child, stat] : all) {
            if (stat.parent == pid)
                pending.push_back(child);
        }
    }
    return tree;
}

long ProcessTreeMemory::proportionalKilobytes() const
{
    long sum = 0;
    for (const auto& process : processes)
        sum += process.proportionalKilobytes;
    return sum;
}

std::size_t ProcessTreeMemory::countNamed(const std::string& prefix) const
{
    std::size_t count = 0;
    for (const auto& process : processes)
        count += process.name.starts_with(prefix) ? 1 : 0;
    return count;
}

long ProcessTreeMemory::proportionalKilobytesOfNamed(const std::string& prefix) const
{
    long sum = 0;
    for (const auto& process : processes)
        sum += process.name.starts_with(prefix) ? process.proportionalKilobytes : 0;
    return sum;
}

#pragma once

#include "platform/core/FileIO.h"

#include <sys/types.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// The web processes that the web engine's process `engine` runs now, found by their parent and name
// in /proc.
inline std::vector<pid_t> webProcessesOf(pid_t engine)
{
    std::vector<pid_t> found;
    if (engine <= 0)
        return found;
    const std::string parent = std::to_string(engine);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const auto stat = platform::core::FileIO::read(entry.path() / "stat");
        if (!stat)
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, so it is read up to its last ")".
        const auto open = stat->find('(');
        const auto close = stat->rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest(stat->substr(close + 1));
        std::string state;
        std::string ppid;
        rest >> state >> ppid;
        if (ppid == parent && stat->substr(open + 1, close - open - 1).starts_with("WebKitWebProces"))
            found.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
    return found;
}

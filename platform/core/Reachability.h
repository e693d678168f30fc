#pragma once

#include <optional>
#include <string>

namespace platform::core {

// Whether a host can be reached now: the machine has a network up, or the host's name resolves.
// Tests force an answer.
class Reachability {
public:
    static Reachability& current();

    bool isReachable(const std::string& host) const;
    void setForcedAnswer(std::optional<bool> answer) { m_forced = answer; }

private:
    std::optional<bool> m_forced;
};

} // namespace platform::core

#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace demo {

// The logins the server keeps: a token names its user until it lapses or is ended. A user keeps only
// so many at once, and a new login ends that user's oldest, so that however often a client logs in
// to an account of its own, no other user's login ends to make room. Not thread-safe: its owner locks.
class DemoSessions {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Logins a user keeps at once: the app on a good many devices.
    static constexpr std::size_t perUser = 32;

    explicit DemoSessions(std::chrono::seconds lifetime);

    void add(const std::string& token, const std::string& userId, TimePoint issued);
    void end(const std::string& token);
    // The user the token names while its login lives.
    std::optional<std::string> userOf(const std::string& token, TimePoint now) const;
    bool hasLiveLogin(const std::string& userId, TimePoint now) const;
    // How many logins of the user live.
    std::size_t liveLogins(const std::string& userId, TimePoint now) const;

private:
    struct Session {
        std::string userId;
        TimePoint issued;
    };

    // Ends the logins that have lapsed, oldest first.
    void endLapsed(TimePoint now);

    std::chrono::seconds m_lifetime;
    std::unordered_map<std::string, Session> m_byToken;
    // Each user's tokens, oldest first; every token by when it was issued.
    std::unordered_map<std::string, std::deque<std::string>> m_tokensOfUser;
    std::set<std::pair<TimePoint, std::string>> m_byAge;
};

} // namespace demo

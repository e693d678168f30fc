#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

namespace demo {

// For each key (a client, an account, an address), when its events happened within a window, for
// about so many keys: what a server counts to slow or limit its clients. When a new key needs room,
// the key whose last event is oldest is forgotten, unless it still holds its owner back (a lock or a
// wait still running, a limit reached): such a key is passed over, and the table grows past its size
// rather than forget it, so that a flood of new keys (names that do not exist, say) never frees one
// that was held back. A key holds back only within the window, so the table shrinks again.
// Not thread-safe: its owner locks.
class RecentEvents {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Times = std::deque<TimePoint>;
    // Whether a key's events (all within the window) still hold its owner back at a time.
    using HoldsBack = std::function<bool(const Times& times, TimePoint now)>;

    RecentEvents(std::size_t keysKept, std::chrono::steady_clock::duration window, HoldsBack holdsBack);

    // The key's events within the window at `now`, oldest first; empty for a key without any.
    const Times& of(const std::string& key, TimePoint now);
    void add(const std::string& key, TimePoint now);
    void forget(const std::string& key);
    std::size_t keys() const { return m_entries.size(); }

private:
    struct Entry {
        Times times;
        std::list<std::string>::iterator place;
    };

    void dropOld(Times& times, TimePoint now) const;
    // Forgets one key for a new one, if one may go.
    void makeRoom(TimePoint now);

    std::size_t m_keysKept;
    std::chrono::steady_clock::duration m_window;
    HoldsBack m_holdsBack;
    std::unordered_map<std::string, Entry> m_entries;
    // Keys by their last event, oldest first (a key that holds back is moved to the end when passed over).
    std::list<std::string> m_order;
};

} // namespace demo

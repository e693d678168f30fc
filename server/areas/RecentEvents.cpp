/*
 * Keeps each key's times in a map and the keys' order in a list, the two joined by the list
 * iterator in each entry. Both must gain and lose a key together. Adding an event moves its key to
 * the list's end, while reading only drops expired times.
 */
#include "server/areas/RecentEvents.h"

namespace demo {

namespace {

// Keys looked at, at most, to make room for one new key: making room takes the same time however
// many keys hold back.
constexpr std::size_t kMostLookedAt = 32;

} // namespace

RecentEvents::RecentEvents(std::size_t keysKept, std::chrono::steady_clock::duration window, HoldsBack holdsBack)
    : m_keysKept(keysKept)
    , m_window(window)
    , m_holdsBack(std::move(holdsBack))
{
}

void RecentEvents::dropOld(Times& times, TimePoint now) const
{
    // With a 60-second window, an event is gone once exactly 60 seconds old.
    while (!times.empty() && now - times.front() >= m_window)
        times.pop_front();
}

const RecentEvents::Times& RecentEvents::of(const std::string& key, TimePoint now)
{
    static const Times none;
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return none;
    dropOld(found->second.times, now);
    return found->second.times;
}

void RecentEvents::add(const std::string& key, TimePoint now)
{
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        if (m_entries.size() >= m_keysKept)
            makeRoom(now);
        found = m_entries.emplace(key, Entry { {}, m_order.insert(m_order.end(), key) }).first;
    } else {
        // Splicing moves the node itself, so the stored iterator stays valid.
        m_order.splice(m_order.end(), m_order, found->second.place);
    }
    dropOld(found->second.times, now);
    found->second.times.push_back(now);
}

void RecentEvents::forget(const std::string& key)
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return;
    m_order.erase(found->second.place);
    m_entries.erase(found);
}

void RecentEvents::makeRoom(TimePoint now)
{
    for (std::size_t looked = 0; looked < kMostLookedAt && !m_order.empty(); ++looked) {
        const auto oldest = m_entries.find(m_order.front());
        dropOld(oldest->second.times, now);
        // A key without events left goes without asking the callback.
        if (oldest->second.times.empty() || !m_holdsBack(oldest->second.times, now)) {
            m_order.pop_front();
            m_entries.erase(oldest);
            return;
        }
        // Moved back so that the next look meets another key; if none may go, the table grows.
        m_order.splice(m_order.end(), m_order, m_order.begin());
    }
}

} // namespace demo

/*
 * Keeps two views of the same waits in step: a list for each kind, sorted by start time, and a map
 * from id to its place in a list. As a kind has one time limit, the front of its list is also the
 * first to lapse, so the queries look at fronts alone. They only name an id; it goes on waiting
 * until remove is called.
 */
#include "server/WaitingConnections.h"

#include <cstdlib>
#include <iterator>

namespace demo {

WaitingConnections::WaitingConnections(Times times)
    : m_times(times)
{
}

WaitingConnections::Clock::duration WaitingConnections::timeOf(Wait wait) const
{
    switch (wait) {
    case Wait::drain:
        return m_times.drain;
    case Wait::firstBytes:
        return m_times.firstBytes;
    case Wait::request:
        return m_times.request;
    case Wait::reader:
        return m_times.reader;
    case Wait::nextRequest:
        return m_times.nextRequest;
    }
    std::abort();
}

void WaitingConnections::add(int id, Wait wait, Clock::time_point since)
{
    auto& order = m_orders[static_cast<std::size_t>(wait)];
    // Connections mostly begin to wait in the order of their times: the place is at the back.
    auto at = order.end();
    // With waits since 1 and 4, a new one since 2 stops behind the 1. Equal times keep the order
    // of adding.
    while (at != order.begin() && std::prev(at)->since > since)
        --at;
    // List iterators outlive changes to other entries, so the place can be stored. Adding a
    // waiting id again would overwrite its place and strand the old entry.
    m_places[id] = { wait, order.insert(at, { id, since }) };
}

void WaitingConnections::remove(int id)
{
    const auto found = m_places.find(id);
    if (found == m_places.end())
        return;
    m_orders[static_cast<std::size_t>(found->second.wait)].erase(found->second.at);
    m_places.erase(found);
}

std::optional<WaitingConnections::Wait> WaitingConnections::waitOf(int id) const
{
    const auto found = m_places.find(id);
    return found == m_places.end() ? std::nullopt : std::optional(found->second.wait);
}

std::optional<int> WaitingConnections::oldest(Wait wait) const
{
    const auto& order = m_orders[static_cast<std::size_t>(wait)];
    return order.empty() ? std::nullopt : std::optional(order.front().id);
}

std::optional<int> WaitingConnections::roomMaker(Clock::time_point now) const
{
    for (std::size_t wait = 0; wait < kWaits; ++wait) {
        const auto& order = m_orders[wait];
        if (order.empty())
            continue;
        // If the oldest is still within the grace, so are those behind it, and the whole kind is
        // passed over.
        if (static_cast<Wait>(wait) == Wait::firstBytes && now - order.front().since < m_times.newcomerGrace)
            continue;
        return order.front().id;
    }
    return std::nullopt;
}

std::optional<int> WaitingConnections::lapsed(Clock::time_point now) const
{
    std::optional<int> first;
    Clock::time_point firstDeadline;
    for (std::size_t wait = 0; wait < kWaits; ++wait) {
        const auto& order = m_orders[wait];
        if (order.empty())
            continue;
        const auto deadline = order.front().since + timeOf(static_cast<Wait>(wait));
        // A wait since 10 with limit 5 ends at 15, one since 2 with limit 10 at 12: at 20 the
        // second is returned.
        if (deadline <= now && (!first || deadline < firstDeadline)) {
            first = order.front().id;
            firstDeadline = deadline;
        }
    }
    return first;
}

std::optional<WaitingConnections::Clock::time_point> WaitingConnections::nextDeadline() const
{
    std::optional<Clock::time_point> next;
    for (std::size_t wait = 0; wait < kWaits; ++wait) {
        const auto& order = m_orders[wait];
        if (order.empty())
            continue;
        // This may lie in the past while a lapsed connection has yet to be removed.
        const auto deadline = order.front().since + timeOf(static_cast<Wait>(wait));
        if (!next || deadline < *next)
            next = deadline;
    }
    return next;
}

} // namespace demo

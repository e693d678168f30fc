#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <list>
#include <optional>
#include <unordered_map>

namespace demo {

// The connections of a server that wait, each by what it waits for and since when, kept in one
// order for each kind, oldest first: which one makes room for a new connection, and which one's time
// is up, is a look at the front of a few orders, however many connections there are.
class WaitingConnections {
public:
    using Clock = std::chrono::steady_clock;

    // What a connection waits for, in the order in which they make room: a refused request whose
    // body is being read away, a first request that has not begun, the rest of a request, a client
    // to read its reply, the next request of a kept connection.
    enum class Wait { drain, firstBytes, request, reader, nextRequest };

    // How long each may wait; and how long a new connection is given to send its first bytes
    // before it makes room at all.
    struct Times {
        Clock::duration drain;
        Clock::duration firstBytes;
        Clock::duration request;
        Clock::duration reader;
        Clock::duration nextRequest;
        Clock::duration newcomerGrace;
    };

    explicit WaitingConnections(Times times);

    // The connection `id` waits for `wait` from `since`; it must not be waiting already.
    void add(int id, Wait wait, Clock::time_point since);
    void remove(int id);
    bool contains(int id) const { return m_places.contains(id); }
    std::size_t size() const { return m_places.size(); }
    std::optional<Wait> waitOf(int id) const;
    // The connection that has waited longest for `wait`.
    std::optional<int> oldest(Wait wait) const;

    // The connection to close so that a new one may open: the first of the orders of `Wait`, the
    // oldest of its kind; never one that has waited for its first bytes less than the grace.
    std::optional<int> roomMaker(Clock::time_point now) const;
    // A connection whose time was up at `now`, the one whose time ran out first.
    std::optional<int> lapsed(Clock::time_point now) const;
    // When the next connection's time runs out.
    std::optional<Clock::time_point> nextDeadline() const;

private:
    struct Waiting {
        int id;
        Clock::time_point since;
    };
    using Order = std::list<Waiting>;
    struct Place {
        Wait wait;
        Order::iterator at;
    };
    static constexpr std::size_t kWaits = 5;

    Clock::duration timeOf(Wait wait) const;

    Times m_times;
    std::array<Order, kWaits> m_orders;
    std::unordered_map<int, Place> m_places;
};

} // namespace demo

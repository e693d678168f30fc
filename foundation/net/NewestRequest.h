#pragma once

#include <cstdint>

// Lets only the reply to the newest of a run of requests through. Each request takes a ticket when
// it is sent; its reply counts only while no later ticket was taken, so an older reply that arrives
// last cannot bring back what a newer one replaced. Told of each reply, it also knows whether the
// newest request is still on its way, so that a pull repeated meanwhile need not ask again.
//
// Main thread only, like the replies it sorts.
class NewestRequest {
public:
    using Ticket = std::uint64_t;

    // Marks a request about to be sent as the newest; every earlier ticket stops counting.
    Ticket issue()
    {
        m_newestAnswered = false;
        return ++m_newest;
    }
    bool isNewest(Ticket ticket) const { return ticket == m_newest; }
    // The reply to `ticket` is in, whatever it says.
    void answered(Ticket ticket)
    {
        if (isNewest(ticket))
            m_newestAnswered = true;
    }
    // Whether a request was sent whose reply is not in, and none since.
    bool isNewestOnItsWay() const { return m_newest != 0 && !m_newestAnswered; }

private:
    Ticket m_newest { 0 };
    bool m_newestAnswered { false };
};

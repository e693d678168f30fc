#pragma once

#include <cstdint>

// Lets only the reply to the newest of a run of requests through. Each request takes a ticket when
// it is sent; its reply counts only while no later ticket was taken, so an older reply that arrives
// last cannot bring back what a newer one replaced.
//
// Main thread only, like the replies it sorts.
class NewestRequest {
public:
    using Ticket = std::uint64_t;

    // Marks a request about to be sent as the newest; every earlier ticket stops counting.
    Ticket issue() { return ++m_newest; }
    bool isNewest(Ticket ticket) const { return ticket == m_newest; }

private:
    Ticket m_newest { 0 };
};

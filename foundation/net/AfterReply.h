#pragma once

#include <functional>
#include <utility>

// What waits on a reply being applied (the `answered` of a list asked again after a lost answer),
// run when the block that applies it ends, however it ends: whoever waits then finds the reply in
// place, or sees that it changed nothing.
class AfterReply {
public:
    explicit AfterReply(std::function<void()> run)
        : m_run(std::move(run))
    {
    }
    ~AfterReply()
    {
        if (m_run)
            m_run();
    }
    AfterReply(const AfterReply&) = delete;
    AfterReply& operator=(const AfterReply&) = delete;

private:
    std::function<void()> m_run;
};

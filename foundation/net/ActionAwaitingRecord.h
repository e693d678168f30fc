#pragma once

#include <functional>
#include <memory>

class SharedRecordRequest;

// One action of an owner that needs a server record before it can act: while it waits for the
// record, a second tap replaces what will run rather than running twice. A failed request is told
// (its message) and drops the wait; the next tap asks again. What runs holds its owner weakly, so an
// owner gone by then runs nothing.
//
// Main thread only.
class ActionAwaitingRecord {
public:
    ActionAwaitingRecord();
    ActionAwaitingRecord(const ActionAwaitingRecord&) = delete;
    ActionAwaitingRecord& operator=(const ActionAwaitingRecord&) = delete;

    // Runs `then` before returning when the record is there, else once it comes; `failed`, when the
    // request for it failed (the newest tap's).
    void run(SharedRecordRequest& record, std::function<void()> then, std::function<void()> failed = {});
    bool isWaiting() const;

private:
    struct Pending {
        std::function<void()> then;
        std::function<void()> failed;
    };
    std::shared_ptr<Pending> m_pending;
};

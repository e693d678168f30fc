/*
 * Keeps at most one waiting action in a shared slot: run() fills or replaces it, and the end of
 * the record's request empties it. The callbacks hold the slot weakly, so they do nothing once it
 * is gone.
 */
#include "foundation/net/ActionAwaitingRecord.h"

#include "foundation/net/SharedRecordRequest.h"

#include <utility>

ActionAwaitingRecord::ActionAwaitingRecord()
    : m_pending(std::make_shared<Pending>())
{
}

void ActionAwaitingRecord::run(SharedRecordRequest& record, std::function<void()> then, std::function<void()> failed)
{
    if (record.hasArrived()) {
        *m_pending = {};
        then();
        return;
    }
    // Asked before the slot is filled: a wait under way has its callbacks registered already, and
    // they will find the newer action.
    const bool waiting = isWaiting();
    *m_pending = { std::move(then), std::move(failed) };
    if (waiting)
        return;
    // Whichever way the record ends, the one action waiting then is taken and run, once.
    const auto settle = [weak = std::weak_ptr<Pending>(m_pending)](std::function<void()> Pending::*way) {
        return [weak, way] {
            auto pending = weak.lock();
            if (!pending)
                return;
            // The slot is emptied before the call, so the action may itself call run() and start a
            // new wait.
            auto act = std::exchange(*pending, {}).*way;
            if (act)
                act();
        };
    };
    record.whenArrived(settle(&Pending::then), SharedRecordRequest::Failure::told, settle(&Pending::failed));
}

bool ActionAwaitingRecord::isWaiting() const
{
    return static_cast<bool>(m_pending->then);
}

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
    const bool waiting = isWaiting();
    *m_pending = { std::move(then), std::move(failed) };
    if (waiting)
        return;
    std::weak_ptr<Pending> weak = m_pending;
    record.whenArrived(
        [weak] {
            auto pending = weak.lock();
            if (!pending)
                return;
            auto act = std::exchange(*pending, {}).then;
            if (act)
                act();
        },
        SharedRecordRequest::Failure::told,
        [weak] {
            auto pending = weak.lock();
            if (!pending)
                return;
            auto giveUp = std::exchange(*pending, {}).failed;
            if (giveUp)
                giveUp();
        });
}

bool ActionAwaitingRecord::isWaiting() const
{
    return static_cast<bool>(m_pending->then);
}

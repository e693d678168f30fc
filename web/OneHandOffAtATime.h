#pragma once

#include "platform/core/NotificationCenter.h"

#include <string>

// One operation handed to another app at a time (a payment, a login, a share with QQ, WeChat or
// Alipay): while its answer is awaited, the same operation is not handed over again, so a page that
// asks twice in a moment pays once, and a second tap does not replace the login the user is
// answering in the other app. The answer opens it again. So does the app's next return to the
// foreground without one: the user came back another way, the other app will not answer now, and
// the operation must not stay shut for good.
//
// A bridge holds one per operation and hands that operation over only through it. Main thread only.
class OneHandOffAtATime {
public:
    // `operation` names it in the log line of a refused second one ("a WeChat payment").
    explicit OneHandOffAtATime(std::string operation);
    OneHandOffAtATime(const OneHandOffAtATime&) = delete;
    OneHandOffAtATime& operator=(const OneHandOffAtATime&) = delete;

    // Whether one was handed over and its answer has not come.
    bool isAwaited() const { return m_awaited; }
    // Whether another may be handed over now: false, with a log line, while one's answer is awaited,
    // and the caller then does nothing of it.
    bool mayBegin() const;
    // One is handed over now.
    void begin() { m_awaited = true; }
    // Its answer came, or it was not handed over after all.
    void end() { m_awaited = false; }

private:
    std::string m_operation;
    bool m_awaited { false };
    platform::core::NotificationCenter::Observation m_comingBack;
};

#pragma once

#include "platform/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace platform::testing {

// Keeps the lines logged while it lives instead of printing them, so a test can silence expected
// diagnostics or check that one was written. The previous sink comes back after.
class CapturedLog {
public:
    CapturedLog()
        : m_previous(core::Log::setSink([this](core::Log::Level, std::string_view message) {
            std::lock_guard lock(m_mutex);
            m_lines.emplace_back(message);
        }))
    {
    }
    ~CapturedLog() { core::Log::setSink(std::move(m_previous)); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<std::string> lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    core::Log::Sink m_previous;
};

} // namespace platform::testing

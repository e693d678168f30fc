#pragma once

#include "platform/core/RecentRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::core {

// The app's audio session: whether its sound is on. There is no audio route here to claim, so every
// change takes; each is recorded, for tests and the demo host. One per environment. Main thread only.
class AudioSession {
public:
    static AudioSession& shared();

    // Answers whether the change took; `error` (when given) says why not.
    bool setActive(bool active, std::string* error = nullptr);
    bool isActive() const { return m_active; }
    // Each setActive() in order.
    const RecentRecords<bool>& activations() const { return m_activations; }

private:
    bool m_active { false };
    RecentRecords<bool> m_activations;
};

} // namespace platform::core

#include "platform/core/NotificationCenter.h"

#include "platform/core/Environment.h"

#include <algorithm>

namespace platform::core {

struct NotificationCenter::Observation::Entry {
    std::string name;
    const void* sender;
    Handler handler;
    bool once { false };
    bool active { true };
};

struct NotificationCenter::Registry {
    std::vector<std::weak_ptr<Observation::Entry>> entries;

    void prune()
    {
        std::erase_if(entries, [](const auto& weak) {
            auto entry = weak.lock();
            return !entry || !entry->active;
        });
    }
};

NotificationCenter::Observation::Observation(std::shared_ptr<Entry> entry)
    : m_entry(entry)
    , m_owned(std::move(entry))
{
}

NotificationCenter::Observation::~Observation()
{
    cancel();
}

NotificationCenter::Observation::Observation(Observation&& other) noexcept
    : m_entry(std::move(other.m_entry))
    , m_owned(std::move(other.m_owned))
{
}

NotificationCenter::Observation& NotificationCenter::Observation::operator=(Observation&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_entry = std::move(other.m_entry);
        m_owned = std::move(other.m_owned);
    }
    return *this;
}

void NotificationCenter::Observation::cancel()
{
    if (auto entry = m_entry.lock())
        entry->active = false;
    m_owned.reset();
    m_entry.reset();
}

bool NotificationCenter::Observation::isActive() const
{
    auto entry = m_entry.lock();
    return entry && entry->active;
}

NotificationCenter::NotificationCenter()
    : m_registry(std::make_shared<Registry>())
{
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::current()
{
    return *Environment::current().notifications;
}

NotificationCenter::Observation NotificationCenter::addObserver(std::string name, Handler handler, const void* sender)
{
    auto entry = std::make_shared<Observation::Entry>();
    entry->name = std::move(name);
    entry->sender = sender;
    entry->handler = std::move(handler);
    m_registry->prune();
    m_registry->entries.push_back(entry);
    return Observation(std::move(entry));
}

NotificationCenter::Observation NotificationCenter::observeOnce(std::string name, Handler handler, const void* sender)
{
    auto observation = addObserver(std::move(name), std::move(handler), sender);
    observation.m_owned->once = true;
    return observation;
}

void NotificationCenter::post(const std::string& name, const void* sender, nlohmann::json userInfo)
{
    Notification notification { name, sender, std::move(userInfo) };
    m_history.push_back(notification);
    // Bounded, so a long-running app does not grow without end.
    if (m_history.size() > historyLimit)
        m_history.erase(m_history.begin());

    // Observers added by a handler hear the next post, not this one; removed ones hear nothing more.
    std::vector<std::shared_ptr<Observation::Entry>> matching;
    for (const auto& weak : m_registry->entries) {
        auto entry = weak.lock();
        if (entry && entry->active && entry->name == name && (!entry->sender || entry->sender == sender))
            matching.push_back(std::move(entry));
    }
    for (const auto& entry : matching) {
        if (!entry->active)
            continue;
        if (entry->once)
            entry->active = false;
        auto handler = entry->handler;
        handler(notification);
    }
    m_registry->prune();
}

} // namespace platform::core

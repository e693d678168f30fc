#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::core {

struct Notification {
    std::string name;
    const void* sender { nullptr };
    nlohmann::json userInfo = nlohmann::json::object();
};

// Notices by name, delivered synchronously on the main thread in registration order. An observer
// lives as long as its Observation token: the owner keeps the token, so no hook runs on a dead owner.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    class Observation {
    public:
        Observation() = default;
        ~Observation();
        Observation(Observation&& other) noexcept;
        Observation& operator=(Observation&& other) noexcept;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;

        void cancel();
        bool isActive() const;

    private:
        friend class NotificationCenter;
        struct Entry;
        explicit Observation(std::shared_ptr<Entry> entry);
        std::weak_ptr<Entry> m_entry;
        // Keeps the entry registered while the token lives.
        std::shared_ptr<Entry> m_owned;
    };

    NotificationCenter();
    ~NotificationCenter();

    static NotificationCenter& current();

    // `sender` null observes the name from every sender.
    [[nodiscard]] Observation addObserver(std::string name, Handler handler, const void* sender = nullptr);
    // Delivered once, then the observation ends by itself.
    [[nodiscard]] Observation observeOnce(std::string name, Handler handler, const void* sender = nullptr);

    void post(const std::string& name, const void* sender = nullptr,
        nlohmann::json userInfo = nlohmann::json::object());

    // Names posted so far, in order: what tests assert.
    const std::vector<Notification>& history() const { return m_history; }
    void clearHistory() { m_history.clear(); }

private:
    static constexpr std::size_t historyLimit = 512;
    struct Registry;
    std::shared_ptr<Registry> m_registry;
    std::vector<Notification> m_history;
};

} // namespace platform::core

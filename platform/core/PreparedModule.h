#pragma once

#include "platform/core/SharedModule.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform::core {

// A shared module that may be opened ahead, on a thread of its own: mapping and relocating a large
// toolkit's libraries takes long enough to freeze the main thread, and nothing of it needs that
// thread. The first use takes what the module made, waiting for the opening ahead if it has not
// finished, or opening the module then if no one asked for it ahead. Owned and used by one thread
// (the main one); only the opening runs elsewhere.
template<typename T>
class PreparedModule {
public:
    // Makes the new T for the caller to own; null, with the reason in `error`, when it cannot.
    using Opener = std::function<std::unique_ptr<T>(std::string& error)>;
    // What runs on the opening thread with the new T once it has been handed over to takers.
    using AfterOpening = std::function<void(T*)>;

    // Opens the module at `path` and calls its `entry` (see SharedModule::make).
    PreparedModule(std::filesystem::path path, std::string entry)
        : m_open([path = std::move(path), entry = std::move(entry)](std::string& error) {
            return SharedModule::make<T>(path, entry, error);
        })
    {
    }

    explicit PreparedModule(Opener open)
        : m_open(std::move(open))
    {
    }

    // Waits for the opening ahead: a module's libraries cannot be half mapped when the process ends.
    ~PreparedModule()
    {
        if (m_opening.joinable())
            m_opening.join();
    }

    PreparedModule(const PreparedModule&) = delete;
    PreparedModule& operator=(const PreparedModule&) = delete;

    // Starts opening the module on a thread of its own, once; `afterOpening` then runs on that thread
    // with what the module made (null when it could not be opened), after takers can have it: it must
    // touch none of that object's state that they use.
    void openAhead(AfterOpening afterOpening = {})
    {
        if (m_opening.joinable() || m_taken)
            return;
        m_opening = std::thread([this, afterOpening = std::move(afterOpening)] {
            std::string error;
            auto made = m_open(error);
            T* handedOver = made.get();
            {
                const std::lock_guard hold(m_lock);
                m_opened = std::move(made);
                m_error = std::move(error);
                m_done = true;
            }
            m_doneChanged.notify_all();
            if (afterOpening)
                afterOpening(handedOver);
        });
    }

    // Whether an opening ahead was started and has made its T (or failed), so that taking it does not
    // wait.
    bool isOpenedAhead() const
    {
        const std::lock_guard hold(m_lock);
        return m_done;
    }

    // What the module made, or null with the reason in `error`; waits for the opening ahead, or opens
    // the module now when none was started. Only the first call gets it; later ones get null.
    std::unique_ptr<T> take(std::string& error)
    {
        if (m_taken)
            return nullptr;
        m_taken = true;
        if (!m_opening.joinable())
            return m_open(error);
        std::unique_lock hold(m_lock);
        m_doneChanged.wait(hold, [this] { return m_done; });
        error = std::move(m_error);
        return std::move(m_opened);
    }

private:
    Opener m_open;
    bool m_taken { false };
    std::thread m_opening;
    mutable std::mutex m_lock;
    std::condition_variable m_doneChanged;
    bool m_done { false };
    std::unique_ptr<T> m_opened;
    std::string m_error;
};

} // namespace platform::core

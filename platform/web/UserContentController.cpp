#include "platform/web/UserContentController.h"

#include <algorithm>

namespace platform::web {

bool UserContentController::addScriptMessageHandler(std::weak_ptr<ScriptMessageHandler> handler, const std::string& name)
{
    if (handler.expired())
        return false;
    auto existing = std::find_if(m_registrations.begin(), m_registrations.end(),
        [&](const Registration& registration) { return registration.name == name; });
    if (existing == m_registrations.end()) {
        m_registrations.push_back({ name, std::move(handler) });
        namesDidChange();
        return true;
    }
    // A name left behind by a handler that is gone may be taken again; a live one keeps it.
    if (!existing->handler.expired())
        return false;
    existing->handler = std::move(handler);
    return true;
}

void UserContentController::removeScriptMessageHandler(const std::string& name)
{
    if (std::erase_if(m_registrations, [&](const Registration& registration) { return registration.name == name; }))
        namesDidChange();
}

void UserContentController::removeAllScriptMessageHandlers()
{
    if (m_registrations.empty())
        return;
    m_registrations.clear();
    namesDidChange();
}

void UserContentController::addObserver(std::weak_ptr<Observer> observer)
{
    m_observers.push_back(std::move(observer));
}

void UserContentController::namesDidChange()
{
    std::erase_if(m_observers, [](const std::weak_ptr<Observer>& observer) { return observer.expired(); });
    // An observer may add more while it hears of this change.
    const auto observers = m_observers;
    for (const auto& weak : observers) {
        if (auto observer = weak.lock())
            observer->scriptMessageHandlerNamesDidChange();
    }
}

std::vector<std::string> UserContentController::scriptMessageHandlerNames() const
{
    std::vector<std::string> names;
    names.reserve(m_registrations.size());
    for (const auto& registration : m_registrations)
        names.push_back(registration.name);
    return names;
}

std::shared_ptr<ScriptMessageHandler> UserContentController::handlerForName(const std::string& name) const
{
    for (const auto& registration : m_registrations) {
        if (registration.name == name)
            return registration.handler.lock();
    }
    return nullptr;
}

bool UserContentController::deliverScriptMessage(const ScriptMessage& message)
{
    // Held for the call, so a handler that removes itself or lets go of its owner finishes safely.
    auto handler = handlerForName(message.name);
    if (!handler)
        return false;
    handler->didReceiveScriptMessage(*this, message);
    return true;
}

} // namespace platform::web

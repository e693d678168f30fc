#pragma once

#include "platform/web/ScriptMessage.h"
#include "platform/web/ScriptMessageHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::web {

// The script message handlers of the web views that share one configuration, by name, in the order
// they were registered. Handlers are held weakly: a screen that owns its web view and registers
// itself would otherwise keep itself alive through its own view. A name whose handler is gone stays
// registered until removed, and its messages go nowhere. Main thread only.
class UserContentController {
public:
    // Hears when names are registered or removed, so that an engine offers pages exactly those
    // names. Held weakly.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void scriptMessageHandlerNamesDidChange() = 0;
    };
    void addObserver(std::weak_ptr<Observer> observer);

    // False, and nothing changes, when a live handler already holds the name or `handler` is empty.
    bool addScriptMessageHandler(std::weak_ptr<ScriptMessageHandler> handler, const std::string& name);
    void removeScriptMessageHandler(const std::string& name);
    void removeAllScriptMessageHandlers();

    std::vector<std::string> scriptMessageHandlerNames() const;
    // The live handler registered under `name`, else null.
    std::shared_ptr<ScriptMessageHandler> handlerForName(const std::string& name) const;

    // Hands the message to the handler of its name; false when no live handler has that name.
    bool deliverScriptMessage(const ScriptMessage& message);

private:
    struct Registration {
        std::string name;
        std::weak_ptr<ScriptMessageHandler> handler;
    };
    void namesDidChange();

    std::vector<Registration> m_registrations;
    std::vector<std::weak_ptr<Observer>> m_observers;
};

} // namespace platform::web

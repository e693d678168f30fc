#pragma once

#include "platform/web/ScriptMessage.h"

namespace platform::web {

class UserContentController;

// Receives the messages a page posts under the names it was registered for. Main thread only.
class ScriptMessageHandler {
public:
    virtual ~ScriptMessageHandler() = default;
    virtual void didReceiveScriptMessage(UserContentController& controller, const ScriptMessage& message) = 0;
};

} // namespace platform::web

#include "platform/core/Pasteboard.h"

#include "platform/core/Environment.h"

namespace platform::core {

Pasteboard& Pasteboard::current()
{
    return *Environment::current().pasteboard;
}

void Pasteboard::setString(const std::string& text)
{
    if (!m_failsWrites)
        m_text = text;
}

} // namespace platform::core

#include "platform/core/Pasteboard.h"

#include "platform/core/Environment.h"

namespace platform::core {

Pasteboard& Pasteboard::current()
{
    return *Environment::current().pasteboard;
}

void Pasteboard::setString(const std::string& text)
{
    if (m_failsWrites)
        return;
    if (m_shared && m_shared->write(text))
        return;
    m_text = text;
}

std::optional<std::string> Pasteboard::string() const
{
    if (m_shared) {
        if (auto shared = m_shared->read())
            return shared;
    }
    return m_text;
}

} // namespace platform::core

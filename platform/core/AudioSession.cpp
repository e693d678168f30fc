#include "platform/core/AudioSession.h"

#include "platform/core/Environment.h"

namespace platform::core {

AudioSession& AudioSession::shared()
{
    return *Environment::current().shared<AudioSession>();
}

bool AudioSession::setActive(bool active, std::string* error)
{
    m_activations.push(active);
    m_active = active;
    if (error)
        error->clear();
    return true;
}

} // namespace platform::core

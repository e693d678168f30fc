#include "web/OneHandOffAtATime.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"

OneHandOffAtATime::OneHandOffAtATime(std::string operation)
    : m_operation(std::move(operation))
    , m_comingBack(platform::core::NotificationCenter::current().addObserver(
          platform::core::Application::willEnterForegroundNotification, [this](const platform::core::Notification&) { end(); }))
{
}

bool OneHandOffAtATime::mayBegin() const
{
    if (m_awaited)
        platform::core::Log::info(m_operation + " was not started: the one before has not been answered");
    return !m_awaited;
}

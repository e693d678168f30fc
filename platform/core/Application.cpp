#include "platform/core/Application.h"

#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform::core {

Application::Application()
    : m_openableSchemes { { "http", true }, { "https", true } }
    , m_terminate([](int code) { std::exit(code); })
{
}

Application& Application::current()
{
    return *Environment::current().application;
}

std::string Application::schemeOf(const std::string& url)
{
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme = url.substr(0, colon);
    const bool valid = std::isalpha(static_cast<unsigned char>(scheme[0]))
        && std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '+' || c == '-' || c == '.';
           });
    if (!valid)
        return {};
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

bool Application::canOpenURL(const std::string& url) const
{
    const auto found = m_openableSchemes.find(schemeOf(url));
    return found != m_openableSchemes.end() && found->second;
}

void Application::setCanOpenScheme(const std::string& scheme, bool canOpen)
{
    m_openableSchemes[schemeOf(scheme + ":")] = canOpen;
}

void Application::openURL(const std::string& url, bool universalLinksOnly, std::function<void(bool)> completion)
{
    m_opened.push_back({ url, universalLinksOnly });
    const bool opened = canOpenURL(url);
    Log::info(std::string(opened ? "opened " : "no app takes ") + Application::schemeOf(url) + " link");
    if (completion)
        Environment::current().runLoop->post([completion = std::move(completion), opened] { completion(opened); });
}

void Application::enterBackground()
{
    if (m_inBackground)
        return;
    m_inBackground = true;
    NotificationCenter::current().post(didEnterBackgroundNotification);
}

void Application::enterForeground()
{
    if (!m_inBackground)
        return;
    m_inBackground = false;
    NotificationCenter::current().post(willEnterForegroundNotification);
}

void Application::terminate(int code)
{
    if (m_terminate)
        m_terminate(code);
}

} // namespace platform::core

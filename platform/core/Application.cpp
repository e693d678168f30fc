#include "platform/core/Application.h"

#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"
#include "platform/core/WorkQueue.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ApplicationDelegate.h"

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
    // From a work queue the request is handed to the main thread, where the system takes it.
    if (auto* mainLoop = WorkQueue::mainRunLoopOfThisThread()) {
        mainLoop->post([this, url, universalLinksOnly, completion = std::move(completion)]() mutable {
            openURL(url, universalLinksOnly, std::move(completion));
        });
        return;
    }
    m_opened.push({ url, universalLinksOnly });
    const bool opened = canOpenURL(url);
    Log::info(std::string(opened ? "opened " : "no app takes ") + Application::schemeOf(url) + " link");
    if (completion)
        Environment::current().runLoop->post([completion = std::move(completion), opened] { completion(opened); });
}

bool Application::openWithURL(const std::string& url)
{
    // A watcher may start or stop watching while it hears the URL.
    const auto watchers = m_returnWatchers;
    for (const auto& weak : watchers) {
        if (auto watcher = weak.lock())
            (*watcher)(url);
    }
    std::erase_if(m_returnWatchers, [](const auto& weak) { return weak.expired(); });
    if (auto delegate = m_delegate)
        return delegate->openURL(url, nlohmann::json::object());
    return false;
}

void Application::watchReturnedURLs(std::weak_ptr<std::function<void(const std::string&)>> watcher)
{
    m_returnWatchers.push_back(std::move(watcher));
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

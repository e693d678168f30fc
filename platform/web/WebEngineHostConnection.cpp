#include "platform/web/WebEngineHostConnection.h"

#include "platform/core/Environment.h"
#include "platform/core/Log.h"
#include "platform/web/RemoteWebEngine.h"
#include "platform/web/WebEngineMessages.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

extern char** environ;

namespace platform::web {

namespace {

// The descriptor on which the started program finds its channel.
constexpr int channelDescriptor = 3;

// Pings follow each other at this share of the time one may take, and never further apart than
// the longest pause: a stopped process is found within little more than that time.
constexpr double pingPauseShare = 0.25;
constexpr double longestPingPause = 2;

} // namespace

std::shared_ptr<WebEngineHostConnection> WebEngineHostConnection::launch(const std::filesystem::path& program,
    const std::vector<std::string>& arguments, std::string& error)
{
    core::UniqueDescriptor here;
    core::UniqueDescriptor there;
    if (!core::MessageChannel::makePair(here, there, error))
        return nullptr;
    // Moved off the number it must take, so that the copy onto it, unlike a copy onto itself, is
    // left open across exec.
    if (there.get() == channelDescriptor) {
        core::UniqueDescriptor moved(::fcntl(there.get(), F_DUPFD_CLOEXEC, channelDescriptor + 1));
        there = std::move(moved);
    }
    std::vector<std::string> texts { program.string() };
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, there.get(), channelDescriptor);
    pid_t process = -1;
    const int spawned = ::posix_spawn(&process, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = "cannot start " + program.string() + ": " + std::strerror(spawned);
        return nullptr;
    }
    auto channel = std::make_shared<core::MessageChannel>(std::move(here), core::Environment::current().runLoop);
    return std::make_shared<WebEngineHostConnection>(std::move(channel), process);
}

WebEngineHostConnection::WebEngineHostConnection(std::shared_ptr<core::MessageChannel> channel, pid_t process)
    : m_channel(std::move(channel))
    , m_process(process)
    , m_runLoop(core::Environment::current().runLoop)
{
    m_channel->setReceiver([this](core::MessageChannel::Message message) { receive(std::move(message)); }, [this] { didEnd(); });
}

WebEngineHostConnection::~WebEngineHostConnection()
{
    m_alive.reset();
    stopWatching();
    m_channel->setReceiver({}, {});
    // The other process goes when its channel closes.
    m_channel.reset();
    reap(true);
}

void WebEngineHostConnection::serve(const std::shared_ptr<core::RunLoop>& runLoop)
{
    m_channel->serve(runLoop);
    if (m_runLoop.lock() == runLoop)
        return;
    // What was scheduled goes with the loop it was scheduled on.
    stopWatching();
    m_runLoop = runLoop;
    keepWatching();
}

std::optional<std::string> WebEngineHostConnection::platformUserAgent(double seconds)
{
    if (!m_platformUserAgent)
        m_channel->waitUntil([this] { return m_platformUserAgent.has_value(); }, seconds);
    return m_platformUserAgent;
}

std::uint64_t WebEngineHostConnection::add(RemoteWebEngine& engine)
{
    const std::uint64_t id = ++m_lastId;
    m_engines[id] = &engine;
    keepWatching();
    return id;
}

void WebEngineHostConnection::remove(std::uint64_t id)
{
    m_engines.erase(id);
}

void WebEngineHostConnection::send(const nlohmann::json& message)
{
    m_channel->send(message);
}

void WebEngineHostConnection::receive(core::MessageChannel::Message message)
{
    const auto& body = message.body;
    if (!body.is_object())
        return;
    const std::string op = messageField<std::string>(body, "op");
    if (op == "hello") {
        m_platformUserAgent = messageField<std::string>(body, "userAgent");
        keepWatching();
        return;
    }
    if (op == "pong") {
        didAnswer(messageField<std::uint64_t>(body, "id"));
        return;
    }
    const auto view = body.find("view");
    if (view == body.end() || !view->is_number_unsigned())
        return;
    const auto found = m_engines.find(view->get<std::uint64_t>());
    if (found != m_engines.end())
        found->second->receive(body, std::move(message.descriptor));
}

void WebEngineHostConnection::didEnd()
{
    core::Log::warning("the web engine's process ended: its pages are gone");
    stopWatching();
    reap(false);
    // Each engine may end its web view as it hears, and others with it, and the last of them may
    // take this connection with it.
    const std::weak_ptr<char> alive = m_alive;
    while (!alive.expired() && !m_engines.empty()) {
        RemoteWebEngine* engine = m_engines.begin()->second;
        m_engines.erase(m_engines.begin());
        engine->hostDidEnd();
    }
}

void WebEngineHostConnection::reap(bool waitForIt)
{
    if (m_process <= 0)
        return;
    // It leaves as soon as it sees its channel close; one that does not is ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitForIt ? 2 : 0);
    while (::waitpid(m_process, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            if (!waitForIt)
                return;
            ::kill(m_process, SIGKILL);
            ::waitpid(m_process, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_process = -1;
}

// ---- Whether the other process still answers ----

void WebEngineHostConnection::watch(double seconds)
{
    m_unresponsiveSeconds = seconds;
    keepWatching();
}

void WebEngineHostConnection::keepWatching()
{
    // Before its hello the process is still starting, which a busy machine may take long over.
    if (m_unresponsiveSeconds <= 0 || m_engines.empty() || !m_platformUserAgent || !isOpen() || m_pingTask)
        return;
    auto runLoop = m_runLoop.lock();
    if (!runLoop)
        return;
    const double pause = std::min(longestPingPause, m_unresponsiveSeconds * pingPauseShare);
    m_pingTask = runLoop->scheduleOnRealTime(pause, [this, alive = std::weak_ptr<char>(m_alive)] {
        if (alive.expired())
            return;
        m_pingTask = 0;
        ping();
    });
}

void WebEngineHostConnection::ping()
{
    auto runLoop = m_runLoop.lock();
    if (m_engines.empty() || !isOpen() || !runLoop)
        return;
    m_awaitedPing = ++m_lastPing;
    m_channel->send({ { "op", "ping" }, { "id", m_awaitedPing } });
    m_pingTask = runLoop->scheduleOnRealTime(m_unresponsiveSeconds, [this, alive = std::weak_ptr<char>(m_alive)] {
        if (alive.expired())
            return;
        m_pingTask = 0;
        pingIsOverdue();
    });
}

void WebEngineHostConnection::didAnswer(std::uint64_t ping)
{
    if (ping == 0 || ping != m_awaitedPing)
        return;
    stopWatching();
    keepWatching();
}

void WebEngineHostConnection::pingIsOverdue()
{
    // The answer may be here already, unread while this loop was busy elsewhere.
    const std::weak_ptr<char> alive = m_alive;
    m_channel->receiveArrived();
    if (alive.expired() || !m_awaitedPing || !isOpen())
        return;
    std::ostringstream warning;
    warning << "the web engine's process has not answered for " << m_unresponsiveSeconds << " seconds: it is ended";
    core::Log::warning(warning.str());
    if (m_process > 0)
        ::kill(m_process, SIGKILL);
    m_channel->close();
}

void WebEngineHostConnection::stopWatching()
{
    m_awaitedPing = 0;
    if (auto runLoop = m_runLoop.lock(); runLoop && m_pingTask)
        runLoop->cancel(m_pingTask);
    m_pingTask = 0;
}

} // namespace platform::web

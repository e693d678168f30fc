#pragma once

#include "platform/core/MessageChannel.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

class RemoteWebEngine;

// The app's side of the process that runs its web engines (a WebEngineServer at the channel's other
// end): it routes what that process says to the engine of each web view, and says when it ended.
// Ending the connection ends the process, which goes when its channel closes.
//
// Once watched, the process is pinged while it serves web views; one that leaves a ping unanswered
// for the time given (real time, whatever the loop's clock says) has stopped: it is killed, and every
// web view it served hears that it ended. Main thread only.
class WebEngineHostConnection {
public:
    // Starts `program` with the channel's other end as its descriptor 3, after `arguments`; null, with
    // the reason in `error`, when it cannot start. Its own process id, for tests that look at it.
    static std::shared_ptr<WebEngineHostConnection> launch(const std::filesystem::path& program,
        const std::vector<std::string>& arguments, std::string& error);

    // Over a channel whose other end is served already (in tests, in this process); `process` is the
    // serving process to reap at the end, if it is a child.
    explicit WebEngineHostConnection(std::shared_ptr<core::MessageChannel> channel, pid_t process = -1);
    ~WebEngineHostConnection();
    WebEngineHostConnection(const WebEngineHostConnection&) = delete;
    WebEngineHostConnection& operator=(const WebEngineHostConnection&) = delete;

    // Hears the other process from `runLoop`'s turns from now on.
    void serve(const std::shared_ptr<core::RunLoop>& runLoop);

    // Takes the other process for stopped when it leaves a ping unanswered for `seconds`.
    void watch(double seconds);

    // Whether the other process still serves.
    bool isOpen() const { return m_channel->isOpen(); }
    // The agent that the other process's engines send by default, waiting at most `seconds` for it
    // to say; none when it did not in time or ended.
    std::optional<std::string> platformUserAgent(double seconds);

    // Each web view's engine takes an identifier, and hears what is said of it until it lets go.
    std::uint64_t add(RemoteWebEngine& engine);
    void remove(std::uint64_t id);

    void send(const nlohmann::json& message);

    pid_t process() const { return m_process; }

private:
    void receive(core::MessageChannel::Message message);
    void didEnd();
    void reap(bool waitForIt);

    // Pings again after a while, if the process is watched, serves web views and pings are not under
    // way already.
    void keepWatching();
    void ping();
    void didAnswer(std::uint64_t ping);
    void pingIsOverdue();
    void stopWatching();

    std::shared_ptr<core::MessageChannel> m_channel;
    pid_t m_process;
    std::optional<std::string> m_platformUserAgent;
    std::uint64_t m_lastId { 0 };
    std::map<std::uint64_t, RemoteWebEngine*> m_engines;

    std::weak_ptr<core::RunLoop> m_runLoop;
    double m_unresponsiveSeconds { 0 };
    std::uint64_t m_lastPing { 0 };
    // The ping that has yet to be answered, and when it is overdue; or the next ping's turn.
    std::uint64_t m_awaitedPing { 0 };
    core::RunLoop::TaskId m_pingTask { 0 };
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace platform::web

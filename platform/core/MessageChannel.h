#pragma once

#include "platform/core/RunLoop.h"
#include "platform/core/UniqueDescriptor.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::core {

// One end of a local stream socket that carries messages between two processes: each a JSON value,
// with at most one file descriptor passed along (a picture's shared memory). Messages arrive whole
// and in the order they were sent, each in a turn of the run loop that serves the socket. Sending
// never blocks: what the socket cannot take yet waits, in order, until it can. When the other end
// goes (or breaks the framing), the channel closes once and says so. Main thread only.
class MessageChannel {
public:
    struct Message {
        nlohmann::json body;
        UniqueDescriptor descriptor;
    };
    using Receiver = std::function<void(Message message)>;

    // Two connected ends, both closed on exec: one stays here, the other goes to another process (or,
    // in a test, to the same one). False, with the reason in `error`, when there are none to be had.
    static bool makePair(UniqueDescriptor& one, UniqueDescriptor& other, std::string& error);

    // Serves `socket` from `runLoop`'s turns.
    MessageChannel(UniqueDescriptor socket, std::shared_ptr<RunLoop> runLoop);
    ~MessageChannel();
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    // Serves the socket from `runLoop`'s turns from now on (a test's environment has a loop of its own).
    void serve(const std::shared_ptr<RunLoop>& runLoop);

    // Who hears the messages and the close; either may destroy the channel.
    void setReceiver(Receiver receiver, std::function<void()> onClose);

    // Queues `body` (and `descriptor`, which the channel closes once it is sent); nothing when closed.
    void send(const nlohmann::json& body, UniqueDescriptor descriptor = {});

    // Blocks the main thread, handing what arrives to the receiver meanwhile, until `condition`
    // holds, the channel closes or `seconds` of real time pass; whether the condition held. For the
    // one answer that the caller cannot go on without.
    bool waitUntil(const std::function<bool()>& condition, double seconds);

    // Hands the receiver what has arrived by now, without waiting: for a caller about to judge the
    // other side by its silence, whose own turn may have come late.
    void receiveArrived();

    bool isOpen() const { return static_cast<bool>(m_socket); }
    // Closes the channel now, as when the other end goes: the close is told, and what was not sent
    // or delivered is dropped.
    void close();

private:
    struct Outgoing {
        std::string bytes;
        UniqueDescriptor descriptor;
        std::size_t sent { 0 };
    };

    void onReady(short events);
    // Reads what the socket has; false when the channel closed meanwhile.
    bool readAvailable();
    // Hands every whole message read so far to the receiver; false when the channel closed (or the
    // receiver destroyed it) meanwhile.
    bool deliverReceived();
    void flush();
    // Closes on the run loop's next turn, after a write found the other end gone.
    void closeSoon();
    void updateWatch();

    UniqueDescriptor m_socket;
    std::weak_ptr<RunLoop> m_runLoop;
    RunLoop::WatchId m_watch { 0 };
    short m_watchedEvents { 0 };
    Receiver m_receiver;
    std::function<void()> m_onClose;
    std::string m_received;
    std::deque<UniqueDescriptor> m_receivedDescriptors;
    std::deque<Outgoing> m_outgoing;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace platform::core

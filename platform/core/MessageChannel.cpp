#include "platform/core/MessageChannel.h"

#include "platform/core/Log.h"
#include "platform/core/SafeJson.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace platform::core {

namespace {

// Each message goes as a header (the JSON text's length, then how many descriptors ride along), then
// the text. A descriptor travels with the header's first byte.
struct Header {
    std::uint32_t length;
    std::uint32_t descriptors;
};

// More than any page's text or HTML: a longer length is a broken stream, not a message.
constexpr std::uint32_t longestMessage = 256u << 20;

bool setNonBlocking(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

bool MessageChannel::makePair(UniqueDescriptor& one, UniqueDescriptor& other, std::string& error)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = std::strerror(errno);
        return false;
    }
    one.reset(ends[0]);
    other.reset(ends[1]);
    return true;
}

MessageChannel::MessageChannel(UniqueDescriptor socket, std::shared_ptr<RunLoop> runLoop)
    : m_socket(std::move(socket))
    , m_runLoop(runLoop)
{
    if (!m_socket || !setNonBlocking(m_socket.get())) {
        m_socket.reset();
        return;
    }
    updateWatch();
}

MessageChannel::~MessageChannel()
{
    m_alive.reset();
    if (auto loop = m_runLoop.lock(); loop && m_watch)
        loop->unwatchDescriptor(m_watch);
}

void MessageChannel::serve(const std::shared_ptr<RunLoop>& runLoop)
{
    if (m_runLoop.lock() == runLoop)
        return;
    if (auto loop = m_runLoop.lock(); loop && m_watch)
        loop->unwatchDescriptor(m_watch);
    m_watch = 0;
    m_runLoop = runLoop;
    updateWatch();
}

void MessageChannel::setReceiver(Receiver receiver, std::function<void()> onClose)
{
    m_receiver = std::move(receiver);
    m_onClose = std::move(onClose);
}

void MessageChannel::send(const nlohmann::json& body, UniqueDescriptor descriptor)
{
    if (!m_socket)
        return;
    const std::string text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > longestMessage) {
        Log::warning("a message of " + std::to_string(text.size()) + " bytes was not sent: it is too long");
        return;
    }
    const Header header { static_cast<std::uint32_t>(text.size()), descriptor ? 1u : 0u };
    Outgoing outgoing;
    outgoing.bytes.reserve(sizeof header + text.size());
    outgoing.bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
    outgoing.bytes.append(text);
    outgoing.descriptor = std::move(descriptor);
    m_outgoing.push_back(std::move(outgoing));
    flush();
}

void MessageChannel::flush()
{
    while (m_socket && !m_outgoing.empty()) {
        Outgoing& front = m_outgoing.front();
        iovec part { front.bytes.data() + front.sent, front.bytes.size() - front.sent };
        msghdr message {};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] {};
        if (front.sent == 0 && front.descriptor) {
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            cmsghdr* passed = CMSG_FIRSTHDR(&message);
            passed->cmsg_level = SOL_SOCKET;
            passed->cmsg_type = SCM_RIGHTS;
            passed->cmsg_len = CMSG_LEN(sizeof(int));
            const int descriptor = front.descriptor.get();
            std::memcpy(CMSG_DATA(passed), &descriptor, sizeof descriptor);
        }
        const ssize_t sent = ::sendmsg(m_socket.get(), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                closeSoon();
                return;
            }
            break;
        }
        front.sent += static_cast<std::size_t>(sent);
        // The descriptor went with the first byte: it is the other side's now.
        front.descriptor.reset();
        if (front.sent == front.bytes.size())
            m_outgoing.pop_front();
    }
    updateWatch();
}

void MessageChannel::updateWatch()
{
    auto loop = m_runLoop.lock();
    if (!loop)
        return;
    if (!m_socket) {
        if (m_watch)
            loop->unwatchDescriptor(std::exchange(m_watch, 0));
        return;
    }
    const short wanted = static_cast<short>(POLLIN | (m_outgoing.empty() ? 0 : POLLOUT));
    if (!m_watch) {
        m_watch = loop->watchDescriptor(m_socket.get(), wanted, [this, alive = std::weak_ptr<char>(m_alive)](short events) {
            if (!alive.expired())
                onReady(events);
        });
    } else if (wanted != m_watchedEvents) {
        loop->changeWatchedEvents(m_watch, wanted);
    }
    m_watchedEvents = wanted;
}

void MessageChannel::onReady(short events)
{
    const std::weak_ptr<char> alive = m_alive;
    if (events & POLLOUT)
        flush();
    if (alive.expired())
        return;
    if (m_socket && (events & (POLLIN | POLLHUP | POLLERR))) {
        if (readAvailable())
            deliverReceived();
    }
}

bool MessageChannel::readAvailable()
{
    char buffer[64 * 1024];
    while (m_socket) {
        iovec part { buffer, sizeof buffer };
        msghdr message {};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))] {};
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t received = ::recvmsg(m_socket.get(), &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (received < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return true;
            // What came before the error is still the other side's to say.
            if (!deliverReceived())
                return false;
            close();
            return false;
        }
        for (cmsghdr* passed = CMSG_FIRSTHDR(&message); passed; passed = CMSG_NXTHDR(&message, passed)) {
            if (passed->cmsg_level != SOL_SOCKET || passed->cmsg_type != SCM_RIGHTS)
                continue;
            const std::size_t count = (passed->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (std::size_t index = 0; index < count; ++index) {
                int descriptor;
                std::memcpy(&descriptor, CMSG_DATA(passed) + index * sizeof(int), sizeof descriptor);
                m_receivedDescriptors.emplace_back(descriptor);
            }
        }
        if (received == 0) {
            if (!deliverReceived())
                return false;
            close();
            return false;
        }
        m_received.append(buffer, static_cast<std::size_t>(received));
        if (static_cast<std::size_t>(received) < sizeof buffer)
            return true;
    }
    return false;
}

bool MessageChannel::deliverReceived()
{
    std::size_t offset = 0;
    const std::weak_ptr<char> alive = m_alive;
    bool delivered = true;
    while (m_received.size() - offset >= sizeof(Header)) {
        Header header;
        std::memcpy(&header, m_received.data() + offset, sizeof header);
        if (header.length > longestMessage || header.descriptors > 1) {
            Log::warning("a message channel closed: its stream is broken");
            close();
            return false;
        }
        if (m_received.size() - offset - sizeof header < header.length)
            break;
        auto body = SafeJson::parse(std::string_view(m_received).substr(offset + sizeof header, header.length));
        offset += sizeof header + header.length;
        Message message;
        if (header.descriptors) {
            if (m_receivedDescriptors.empty()) {
                Log::warning("a message channel closed: a message lost its descriptor");
                close();
                return false;
            }
            message.descriptor = std::move(m_receivedDescriptors.front());
            m_receivedDescriptors.pop_front();
        }
        if (!body)
            continue;
        message.body = std::move(*body);
        if (m_receiver) {
            // The receiver may end the channel: what is left unread goes with it.
            m_received.erase(0, offset);
            offset = 0;
            m_receiver(std::move(message));
            if (alive.expired() || !m_socket) {
                delivered = false;
                break;
            }
        }
    }
    if (delivered)
        m_received.erase(0, offset);
    return delivered;
}

bool MessageChannel::waitUntil(const std::function<bool()>& condition, double seconds)
{
    using std::chrono::steady_clock;
    const auto deadline = steady_clock::now() + std::chrono::duration_cast<steady_clock::duration>(std::chrono::duration<double>(seconds));
    const std::weak_ptr<char> alive = m_alive;
    while (!condition()) {
        if (alive.expired() || !m_socket)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd watched { m_socket.get(), static_cast<short>(POLLIN | (m_outgoing.empty() ? 0 : POLLOUT)), 0 };
        if (::poll(&watched, 1, static_cast<int>(left)) < 0 && errno != EINTR)
            return false;
        if (watched.revents)
            onReady(watched.revents);
    }
    return true;
}

void MessageChannel::receiveArrived()
{
    if (!m_socket)
        return;
    pollfd watched { m_socket.get(), POLLIN, 0 };
    if (::poll(&watched, 1, 0) > 0 && watched.revents)
        onReady(watched.revents);
}

void MessageChannel::closeSoon()
{
    // Whoever sent is still on the stack, and the close notice may end it (or this channel): the
    // notice comes on the run loop's next turn. Nothing more is written meanwhile.
    m_outgoing.clear();
    auto loop = m_runLoop.lock();
    if (!loop) {
        close();
        return;
    }
    updateWatch();
    loop->post([this, alive = std::weak_ptr<char>(m_alive)] {
        if (!alive.expired())
            close();
    });
}

void MessageChannel::close()
{
    if (!m_socket)
        return;
    m_outgoing.clear();
    m_receivedDescriptors.clear();
    if (auto loop = m_runLoop.lock(); loop && m_watch)
        loop->unwatchDescriptor(std::exchange(m_watch, 0));
    m_socket.reset();
    if (auto onClose = std::exchange(m_onClose, nullptr))
        onClose();
}

} // namespace platform::core

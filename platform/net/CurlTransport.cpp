#include "platform/net/CurlTransport.h"

#include "platform/core/RunLoop.h"
#include "platform/net/CurlCookieJar.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/Url.h"

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace platform::net {

namespace {

// libcurl's global set-up is not to be repeated or raced; it lasts for the life of the process.
void initializeCurlOnce()
{
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
        throw std::runtime_error(std::string("cannot initialise libcurl: ") + curl_easy_strerror(result));
}

// As many as are usually under way at once (a screen's pictures); more are made and let go.
constexpr std::size_t maximumIdleHandles = 8;
// How often a request goes out again on a new connection when the server closed the one before
// without the request having gone out on it (see CurlTransfer::closedBeforeSending).
constexpr int maximumFreshStarts = 3;

short pollEventsOf(int what)
{
    switch (what) {
    case CURL_POLL_IN:
        return POLLIN;
    case CURL_POLL_OUT:
        return POLLOUT;
    case CURL_POLL_INOUT:
        return POLLIN | POLLOUT;
    default:
        return 0;
    }
}

int curlEventsOf(short ready)
{
    int events = 0;
    if (ready & (POLLIN | POLLHUP))
        events |= CURL_CSELECT_IN;
    if (ready & POLLOUT)
        events |= CURL_CSELECT_OUT;
    if (ready & (POLLERR | POLLNVAL))
        events |= CURL_CSELECT_ERR;
    return events;
}

// Requests share connections by scheme, host and port.
std::string hostOf(const std::string& url)
{
    const auto parts = Url::parse(url);
    if (!parts)
        return url;
    std::string host = parts->host;
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return parts->scheme + "://" + host + ":" + std::to_string(parts->port);
}

} // namespace

struct CurlTransport::Exchange {
    Completion completion;
    std::unique_ptr<CurlTransfer> transfer;
    // The host whose bulk share this exchange takes; empty for an interactive one.
    std::string bulkHost;
    // How many times it went out again on a new connection the server had closed already.
    int freshStarts { 0 };
};

CurlTransport::CurlTransport(std::shared_ptr<core::RunLoop> mainRunLoop, const std::vector<std::string>& connectTo)
    : m_runLoop(std::move(mainRunLoop))
    , m_stopped(std::make_shared<std::atomic<bool>>(false))
{
    if (!m_runLoop)
        throw std::invalid_argument("CurlTransport needs the main run loop");
    initializeCurlOnce();
    m_cookies = std::make_unique<CurlCookieJar>();
    for (const auto& rule : connectTo) {
        if (auto* list = curl_slist_append(m_connectTo.get(), rule.c_str())) {
            m_connectTo.release();
            m_connectTo.reset(list);
        }
    }
    m_multi = curl_multi_init();
    if (!m_multi)
        throw std::runtime_error("cannot make a libcurl multi handle");
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlTransport::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlTransport::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    // A server gives each client a few connections; more would queue behind idle ones at its end.
    curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, maximumConnectionsPerHost);
}

CurlTransport::~CurlTransport()
{
    m_stopped->store(true);
    // Taken out first: libcurl calls back while it lets go of the transfers and connections.
    auto running = std::move(m_running);
    for (auto& [easy, exchange] : running) {
        curl_multi_remove_handle(m_multi, easy);
        complete(std::move(exchange->completion), std::nullopt);
    }
    running.clear();
    auto waiting = std::move(m_bulkWaiting);
    for (auto& [host, queue] : waiting) {
        for (auto& bulk : queue)
            complete(std::move(bulk.completion), std::nullopt);
    }
    for (CURL* idle : m_idleHandles)
        curl_easy_cleanup(idle);
    curl_multi_cleanup(m_multi);
    for (const auto& [socket, watch] : m_watches)
        m_runLoop->unwatchDescriptor(watch);
    if (m_timer)
        m_runLoop->cancel(*m_timer);
}

void CurlTransport::send(HttpRequest request, Completion completion)
{
    if (request.traffic != HttpRequest::Traffic::bulk) {
        start(request, std::move(completion), {});
        return;
    }
    auto host = hostOf(request.url);
    if (m_bulkRunning[host] >= maximumBulkPerHost) {
        m_bulkWaiting[host].push_back({ std::move(request), std::move(completion) });
        return;
    }
    start(request, std::move(completion), std::move(host));
}

std::size_t CurlTransport::requestsInFlight() const
{
    std::size_t count = m_running.size();
    for (const auto& [host, waiting] : m_bulkWaiting)
        count += waiting.size();
    return count;
}

void CurlTransport::start(const HttpRequest& request, Completion completion, std::string bulkHost)
{
    auto exchange = std::make_unique<Exchange>(Exchange { std::move(completion), nullptr, std::move(bulkHost), 0 });
    CURL* reused = nullptr;
    if (!m_idleHandles.empty()) {
        reused = m_idleHandles.back();
        m_idleHandles.pop_back();
    }
    exchange->transfer = std::make_unique<CurlTransfer>(request, m_cookies->share(), m_connectTo.get(), reused);
    if (const auto failure = exchange->transfer->setupFailure()) {
        complete(std::move(exchange->completion), std::move(*failure));
        return;
    }
    if (!exchange->bulkHost.empty())
        ++m_bulkRunning[exchange->bulkHost];
    CURL* const easy = exchange->transfer->easy();
    auto& entry = m_running[easy];
    entry = std::move(exchange);
    // libcurl asks for its first call back through the timer, at once: the exchange starts in the
    // loop's next turn.
    if (const CURLMcode code = curl_multi_add_handle(m_multi, easy); code != CURLM_OK) {
        complete(std::move(entry->completion), CurlTransfer::failure(TransportError::Kind::other, curl_multi_strerror(code)));
        const auto host = entry->bulkHost;
        m_running.erase(easy);
        if (!host.empty())
            bulkEnded(host);
    }
}

void CurlTransport::bulkEnded(const std::string& host)
{
    if (m_stopped->load())
        return;
    if (auto running = m_bulkRunning.find(host); running != m_bulkRunning.end() && --running->second <= 0)
        m_bulkRunning.erase(running);
    const auto waiting = m_bulkWaiting.find(host);
    if (waiting == m_bulkWaiting.end())
        return;
    auto next = std::move(waiting->second.front());
    waiting->second.pop_front();
    if (waiting->second.empty())
        m_bulkWaiting.erase(waiting);
    send(std::move(next.request), std::move(next.completion));
}

int CurlTransport::onSocket(CURL*, curl_socket_t socket, int what, void* transport, void*)
{
    auto& self = *static_cast<CurlTransport*>(transport);
    const auto found = self.m_watches.find(socket);
    if (what == CURL_POLL_REMOVE) {
        if (found != self.m_watches.end()) {
            self.m_runLoop->unwatchDescriptor(found->second);
            self.m_watches.erase(found);
        }
        return 0;
    }
    if (found != self.m_watches.end()) {
        self.m_runLoop->changeWatchedEvents(found->second, pollEventsOf(what));
        return 0;
    }
    if (self.m_stopped->load())
        return 0;
    self.m_watches.emplace(socket, self.m_runLoop->watchDescriptor(socket, pollEventsOf(what), [&self, socket](short ready) {
        self.act(socket, curlEventsOf(ready));
    }));
    return 0;
}

int CurlTransport::onTimer(CURLM*, long milliseconds, void* transport)
{
    auto& self = *static_cast<CurlTransport*>(transport);
    if (self.m_timer) {
        self.m_runLoop->cancel(*self.m_timer);
        self.m_timer.reset();
    }
    if (milliseconds < 0 || self.m_stopped->load())
        return 0;
    // libcurl is not to be called from within its own call: the deadline is met in a task of its own.
    self.m_timer = self.m_runLoop->scheduleOnRealTime(static_cast<double>(milliseconds) / 1000, [&self] {
        self.m_timer.reset();
        self.act(CURL_SOCKET_TIMEOUT, 0);
    });
    return 0;
}

void CurlTransport::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    finishDone();
}

void CurlTransport::finishDone()
{
    int remaining = 0;
    while (const CURLMsg* message = curl_multi_info_read(m_multi, &remaining)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* const easy = message->easy_handle;
        const CURLcode result = message->data.result;
        const auto found = m_running.find(easy);
        if (found == m_running.end())
            continue;
        curl_multi_remove_handle(m_multi, easy);
        auto& running = found->second;
        if (result == CURLE_ABORTED_BY_CALLBACK && running->transfer->closedBeforeSending()
            && running->freshStarts < maximumFreshStarts) {
            ++running->freshStarts;
            running->transfer->runAgain();
            if (curl_multi_add_handle(m_multi, easy) == CURLM_OK)
                continue;
        }
        auto exchange = std::move(running);
        m_running.erase(found);
        complete(std::move(exchange->completion), exchange->transfer->finish(result));
        if (CURL* idle = exchange->transfer->releaseForReuse()) {
            if (m_idleHandles.size() < maximumIdleHandles)
                m_idleHandles.push_back(idle);
            else
                curl_easy_cleanup(idle);
        }
        if (!exchange->bulkHost.empty())
            bulkEnded(exchange->bulkHost);
    }
}

void CurlTransport::complete(Completion completion, std::optional<HttpResponse> response)
{
    // Posted even when dropped, so that what the completion holds is released in a task of its own.
    m_runLoop->post([stopped = m_stopped, completion = std::move(completion), response = std::move(response)]() mutable {
        if (response && !*stopped)
            completion(std::move(*response));
    });
}

} // namespace platform::net

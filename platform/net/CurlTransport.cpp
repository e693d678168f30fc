#include "platform/net/CurlTransport.h"

#include "platform/core/RunLoop.h"
#include "platform/net/CurlCookieJar.h"
#include "platform/net/CurlTransfer.h"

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

// How long the I/O thread sleeps at most when nothing happens: libcurl's own deadlines (the time-outs
// among them) and a wake-up for a new request or the end cut it short.
constexpr int idleWaitMilliseconds = 1000;

} // namespace

struct CurlTransport::Exchange {
    HttpRequest request;
    Completion completion;
    // Made on the I/O thread, which alone touches it.
    std::unique_ptr<CurlTransfer> transfer;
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
    m_thread = std::thread([this] { run(); });
}

CurlTransport::~CurlTransport()
{
    m_stopped->store(true);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    curl_multi_wakeup(m_multi);
    m_thread.join();
    curl_multi_cleanup(m_multi);
}

void CurlTransport::send(HttpRequest request, Completion completion)
{
    {
        std::lock_guard lock(m_mutex);
        m_sent.push_back(std::make_unique<Exchange>(Exchange { std::move(request), std::move(completion), nullptr }));
    }
    curl_multi_wakeup(m_multi);
}

HttpResponse CurlTransport::sendAndWait(HttpRequest request)
{
    CurlTransfer transfer(request, nullptr, m_connectTo.get());
    if (auto failure = transfer.setupFailure())
        return *failure;
    return transfer.finish(curl_easy_perform(transfer.easy()));
}

void CurlTransport::run()
{
    while (startSent()) {
        int running = 0;
        curl_multi_perform(m_multi, &running);
        finishDone();
        curl_multi_poll(m_multi, nullptr, 0, idleWaitMilliseconds, nullptr);
    }
    abandonAll();
}

bool CurlTransport::startSent()
{
    std::deque<std::unique_ptr<Exchange>> sent;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return false;
        sent.swap(m_sent);
    }
    for (auto& exchange : sent) {
        exchange->transfer = std::make_unique<CurlTransfer>(exchange->request, m_cookies->share(), m_connectTo.get());
        if (const auto failure = exchange->transfer->setupFailure()) {
            complete(std::move(exchange->completion), std::move(*failure));
            continue;
        }
        if (const CURLMcode code = curl_multi_add_handle(m_multi, exchange->transfer->easy()); code != CURLM_OK) {
            complete(std::move(exchange->completion), CurlTransfer::failure(TransportError::Kind::other, curl_multi_strerror(code)));
            continue;
        }
        CURL* const easy = exchange->transfer->easy();
        m_running.emplace(easy, std::move(exchange));
    }
    return true;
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
        auto exchange = std::move(found->second);
        m_running.erase(found);
        curl_multi_remove_handle(m_multi, easy);
        complete(std::move(exchange->completion), exchange->transfer->finish(result));
    }
}

void CurlTransport::complete(Completion completion, std::optional<HttpResponse> response)
{
    // Posted even when dropped, so that what the completion holds is released on the main thread.
    m_runLoop->post([stopped = m_stopped, completion = std::move(completion), response = std::move(response)]() mutable {
        if (response && !*stopped)
            completion(std::move(*response));
    });
}

void CurlTransport::abandonAll()
{
    for (auto& [easy, exchange] : m_running) {
        curl_multi_remove_handle(m_multi, easy);
        complete(std::move(exchange->completion), std::nullopt);
    }
    m_running.clear();
    std::lock_guard lock(m_mutex);
    for (auto& exchange : m_sent)
        complete(std::move(exchange->completion), std::nullopt);
    m_sent.clear();
}

} // namespace platform::net

#include "platform/net/CurlTransport.h"

#include "platform/core/RunLoop.h"
#include "platform/core/WorkQueue.h"
#include "platform/net/CurlCookieJar.h"
#include "platform/net/CurlTransfer.h"

#include <curl/curl.h>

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

} // namespace

CurlTransport::CurlTransport(std::shared_ptr<core::RunLoop> mainRunLoop, int workerCount,
    const std::vector<std::string>& connectTo)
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
    m_workers = std::make_unique<core::WorkQueue>("http", workerCount, m_runLoop);
}

CurlTransport::~CurlTransport()
{
    {
        std::lock_guard lock(m_transfersMutex);
        m_stopped->store(true);
        for (CurlTransfer* transfer : m_transfers)
            transfer->wake();
    }
    // Queued requests now skip their exchange; the workers end once the queue is empty.
    m_workers.reset();
}

void CurlTransport::ListDeleter::operator()(curl_slist* list) const
{
    curl_slist_free_all(list);
}

void CurlTransport::send(HttpRequest request, Completion completion)
{
    m_workers->async([this, request = std::move(request), completion = std::move(completion)]() mutable {
        perform(request, std::move(completion));
    });
}

void CurlTransport::perform(const HttpRequest& request, Completion completion)
{
    std::optional<HttpResponse> response;
    {
        CurlTransfer transfer(request, m_cookies->share(), m_connectTo.get());
        if (track(transfer)) {
            response = transfer.perform(*m_stopped);
            untrack(transfer);
        }
    }
    // Posted even when dropped, so that what the completion holds is released on the main thread.
    m_runLoop->post([stopped = m_stopped, completion = std::move(completion), response = std::move(response)]() mutable {
        if (response && !*stopped)
            completion(std::move(*response));
    });
}

bool CurlTransport::track(CurlTransfer& transfer)
{
    std::lock_guard lock(m_transfersMutex);
    if (*m_stopped)
        return false;
    m_transfers.insert(&transfer);
    return true;
}

void CurlTransport::untrack(CurlTransfer& transfer)
{
    std::lock_guard lock(m_transfersMutex);
    m_transfers.erase(&transfer);
}

} // namespace platform::net

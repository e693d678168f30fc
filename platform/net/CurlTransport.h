#pragma once

#include "platform/net/HttpTransport.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct curl_slist;

namespace platform::core {
class RunLoop;
class WorkQueue;
} // namespace platform::core

namespace platform::net {

class CurlCookieJar;
class CurlTransfer;

// The real HTTP transport, on libcurl.
//
// Each request runs on one of the transport's worker threads with its own easy handle; its completion
// is posted to the run loop given at construction (the main thread's), never read from the environment
// on a worker. Every request of one transport shares an in-memory cookie jar. TLS peers and host names
// are verified. Redirects are followed as the phone's client follows them: at most 16 hops, a POST
// becoming a GET on 301, 302 and 303.
//
// Rules in libcurl's "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT" form send the requests for one host
// and port to another, the request itself unchanged (its URL and Host header keep the name): a name
// that no resolver knows can stand for a local server, on a port that its addresses do not name.
//
// Make, use and destroy it on the main thread. Destroying it aborts the requests in flight and drops
// every completion not yet run, theirs and those of requests still queued; each dropped completion is
// released on the main thread.
class CurlTransport final : public HttpTransport {
public:
    static constexpr int defaultWorkerCount = 4;

    explicit CurlTransport(std::shared_ptr<core::RunLoop> mainRunLoop, int workerCount = defaultWorkerCount,
        const std::vector<std::string>& connectTo = {});
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void send(HttpRequest request, Completion completion) override;

private:
    // Runs on a worker.
    void perform(const HttpRequest& request, Completion completion);
    bool track(CurlTransfer& transfer);
    void untrack(CurlTransfer& transfer);

    std::shared_ptr<core::RunLoop> m_runLoop;
    // Shared with the completions posted to the run loop, which may run after the transport is gone.
    std::shared_ptr<std::atomic<bool>> m_stopped;
    std::unique_ptr<CurlCookieJar> m_cookies;
    struct ListDeleter {
        void operator()(curl_slist* list) const;
    };
    // Read by the workers; freed after them, as it is declared before them.
    std::unique_ptr<curl_slist, ListDeleter> m_connectTo;
    std::mutex m_transfersMutex;
    std::set<CurlTransfer*> m_transfers;
    std::unique_ptr<core::WorkQueue> m_workers;
};

} // namespace platform::net

#pragma once

#include "platform/net/HttpTransport.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::core {
class RunLoop;
} // namespace platform::core

namespace platform::net {

class CurlCookieJar;
class CurlTransfer;

// The real HTTP transport, on libcurl.
//
// Every request runs on the transport's one I/O thread, which drives all of them at once through one
// libcurl multi handle: no request waits for a free worker behind others (a slow picture, say), and
// the multi handle's connection cache keeps connections to a server alive and reuses them. Each
// completion is posted to the run loop given at construction (the main thread's), never read from
// the environment on the I/O thread. Every request of one transport shares an in-memory cookie jar.
// TLS peers and host names are verified. Redirects are followed as the phone's client follows them:
// at most 16 hops, a POST becoming a GET on 301, 302 and 303.
//
// Rules in libcurl's "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT" form send the requests for one host
// and port to another, the request itself unchanged (its URL and Host header keep the name): a name
// that no resolver knows can stand for a local server, on a port that its addresses do not name.
//
// Make, use and destroy it on the main thread. Destroying it aborts the requests in flight and drops
// every completion not yet run; each dropped completion is released on the main thread.
class CurlTransport final : public HttpTransport {
public:
    explicit CurlTransport(std::shared_ptr<core::RunLoop> mainRunLoop, const std::vector<std::string>& connectTo = {});
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void send(HttpRequest request, Completion completion) override;
    // On the calling thread, on an easy handle of its own, without the shared cookies.
    HttpResponse sendAndWait(HttpRequest request) override;

private:
    struct Exchange;

    // The I/O thread.
    void run();
    // Adds the requests sent since the last call; false once the transport is stopping.
    bool startSent();
    void finishDone();
    void complete(Completion completion, std::optional<HttpResponse> response);
    void abandonAll();

    std::shared_ptr<core::RunLoop> m_runLoop;
    // Shared with the completions posted to the run loop, which may run after the transport is gone.
    std::shared_ptr<std::atomic<bool>> m_stopped;
    std::unique_ptr<CurlCookieJar> m_cookies;
    struct ListDeleter {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };
    // Read by the I/O thread's transfers; freed after the thread has ended.
    std::unique_ptr<curl_slist, ListDeleter> m_connectTo;
    CURLM* m_multi { nullptr };

    // Handed from the main thread to the I/O thread.
    std::mutex m_mutex;
    std::deque<std::unique_ptr<Exchange>> m_sent;
    bool m_stopping { false };

    // The I/O thread's own: what runs in the multi handle, by easy handle.
    std::map<CURL*, std::unique_ptr<Exchange>> m_running;
    std::thread m_thread;
};

} // namespace platform::net

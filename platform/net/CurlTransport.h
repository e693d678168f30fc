#pragma once

#include "platform/net/HttpTransport.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::core {
class RunLoop;
} // namespace platform::core

namespace platform::net {

class CurlCookieJar;
class CurlTransfer;

// The real HTTP transport, on libcurl.
//
// Every request runs on the main thread, driven by the main run loop through one libcurl multi
// handle: the loop waits on the transfers' sockets beside its own work and hands each ready one to
// libcurl, and keeps libcurl's deadlines (the time-outs among them) in real time, whatever clock the
// loop reads. So no thread stands between a reply and the code that waits for it, and the multi
// handle's connection cache keeps connections to a server alive and reuses them; a request whose new
// connection the server closed before the request went out on it (the main thread was busy too long)
// goes out again on another, at most a few times. Host names are resolved off the main thread, by
// libcurl's own resolver.
//
// At most maximumConnectionsPerHost connections to a host are open at once, in use or kept; what
// finds them all busy waits its turn in order of sending. Bulk requests (pictures) run at most
// maximumBulkPerHost at a time per host and queue beyond that, so an interactive request never waits
// behind a crowd of them, only behind other interactive ones. Each completion is posted to the loop
// and runs in a later task than send(). Every
// request of one transport shares an in-memory cookie jar. TLS peers and host names are verified.
// Redirects are followed as the phone's client follows them: at most 16 hops, a POST becoming a GET
// on 301, 302 and 303.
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

    static constexpr long maximumConnectionsPerHost = 6;
    static constexpr int maximumBulkPerHost = 4;
    // Running, and pictures queued behind the host's share.
    std::size_t requestsInFlight() const override;

private:
    struct Exchange;
    struct WaitingBulk {
        HttpRequest request;
        Completion completion;
    };

    // Hands the request to libcurl; `bulkHost` names the host whose bulk share it takes, if any.
    void start(const HttpRequest& request, Completion completion, std::string bulkHost);
    // A bulk request of `host` ended: the next one waiting for that host starts.
    void bulkEnded(const std::string& host);

    // libcurl's calls: a socket to wait on (or no longer), and when to call it back at the latest.
    static int onSocket(CURL* easy, curl_socket_t socket, int what, void* transport, void* watch);
    static int onTimer(CURLM* multi, long milliseconds, void* transport);
    // Lets libcurl act on `socket` (or on its deadlines), then completes what it has finished.
    void act(curl_socket_t socket, int events);
    void finishDone();
    void complete(Completion completion, std::optional<HttpResponse> response);

    std::shared_ptr<core::RunLoop> m_runLoop;
    // Shared with the completions posted to the run loop, which may run after the transport is gone.
    std::shared_ptr<std::atomic<bool>> m_stopped;
    std::unique_ptr<CurlCookieJar> m_cookies;
    struct ListDeleter {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };
    // Read by the transfers; freed after the multi handle.
    std::unique_ptr<curl_slist, ListDeleter> m_connectTo;
    CURLM* m_multi { nullptr };
    // What runs in the multi handle, by easy handle.
    std::map<CURL*, std::unique_ptr<Exchange>> m_running;
    // The run loop's watches of libcurl's sockets, and its deadline.
    std::map<curl_socket_t, std::uint64_t> m_watches;
    std::optional<std::uint64_t> m_timer;
    // Easy handles of finished exchanges, for the next ones: a fresh handle's allocations cost
    // about as much as the rest of a request's set-up.
    std::vector<CURL*> m_idleHandles;
    // Bulk requests running, and waiting in order, by host.
    std::map<std::string, int> m_bulkRunning;
    std::map<std::string, std::deque<WaitingBulk>> m_bulkWaiting;
};

} // namespace platform::net

#pragma once

#include "platform/net/HttpTransport.h"

#include <curl/curl.h>

#include <atomic>
#include <optional>
#include <string>

namespace platform::net {

// One request on its own easy handle, run start to finish on the calling worker thread.
//
// Made, performed and destroyed on one thread; only wake() may be called from another.
class CurlTransfer {
public:
    static constexpr long maximumRedirects = 16;
    static constexpr double defaultTimeoutSeconds = 60;

    // `connectTo`, when given, sends requests for some host and port to another (libcurl's
    // "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT" rules); it must outlive the transfer.
    CurlTransfer(const HttpRequest& request, CURLSH* cookies, curl_slist* connectTo = nullptr);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Runs the exchange: a response (whatever its status) or a transport error. Gives no response when
    // `stop` is found set before the exchange ends; the transfer is then abandoned mid-way.
    std::optional<HttpResponse> perform(const std::atomic<bool>& stop);
    // Interrupts a wait inside perform() so that it looks at `stop` again.
    void wake();

private:
    template<typename Value>
    void setOption(CURLoption option, Value value);
    void setHeaders(const Headers& headers);
    void setBody(const HttpRequest& request);
    HttpResponse finish(CURLcode code);
    void fail(TransportError::Kind kind, std::string message);

    static std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* transfer);

    CURL* m_easy { nullptr };
    CURLM* m_multi { nullptr };
    curl_slist* m_headerList { nullptr };
    curl_mime* m_mime { nullptr };
    // libcurl reads a form body from here for the whole exchange, without a copy.
    std::string m_formBody;
    char m_errorText[CURL_ERROR_SIZE] {};
    // Set when the request cannot even be started.
    std::optional<TransportError> m_setupError;
    HttpResponse m_response;
};

} // namespace platform::net

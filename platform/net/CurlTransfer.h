#pragma once

#include "platform/net/HttpTransport.h"

#include <curl/curl.h>

#include <optional>
#include <string>

namespace platform::net {

// One request on its own easy handle, set up for a multi handle to run: the transport adds easy() to
// its multi handle and, when libcurl says the exchange is done, reads the response with finish().
//
// A POST (a form, a multipart form or raw bytes) is sent once: libcurl sends a request again on a
// fresh connection when a kept one ends without a byte of answer, which for a POST the server may
// well have read and acted on. A POST therefore goes out again only after an answer (a redirect that
// keeps it), or once when none of its bytes had been written: a connection found dead before the
// request went out. Any other end without an answer is a transport failure.
//
// Made, run and destroyed on one thread.
class CurlTransfer {
public:
    static constexpr long maximumRedirects = 16;
    static constexpr double defaultTimeoutSeconds = 60;

    // `connectTo`, when given, sends requests for some host and port to another (libcurl's
    // "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT" rules); it must outlive the transfer.
    // `reused`, when given, is the easy handle of a finished transfer (see releaseForReuse()), which
    // the transfer takes over with its buffers, set back to libcurl's defaults.
    CurlTransfer(const HttpRequest& request, CURLSH* cookies, curl_slist* connectTo = nullptr, CURL* reused = nullptr);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* easy() const { return m_easy; }
    // The failure of a request that cannot even be started; nothing when it can run.
    std::optional<HttpResponse> setupFailure() const;
    // The response (whatever its status) or the transport error of an exchange that libcurl ended
    // with `code`.
    HttpResponse finish(CURLcode code);

    static HttpResponse failure(TransportError::Kind kind, std::string message);

    // The server closed the connection made for this transfer before the request went out on it: a
    // server gives up on a connection that carries no request for a while, and the main thread may
    // have been busy between connecting and writing. The request never reached the server, so it
    // may run again as it is (runAgain()). libcurl itself resends on a kept connection found closed.
    bool closedBeforeSending() const { return m_closedBeforeSending; }
    // Sets the transfer back to run from the start, once out of its multi handle and before it goes
    // back in.
    void runAgain();

    // Once the exchange is over and out of its multi handle: hands the easy handle over to the caller,
    // to be given to a later transfer or cleaned up, when it can serve again (none: the transfer
    // cleans it up itself).
    CURL* releaseForReuse();

private:
    template<typename Value>
    void setOption(CURLoption option, Value value);
    void setHeaders(const Headers& headers);
    void setBody(const HttpRequest& request);
    void fail(TransportError::Kind kind, std::string message);

    static int onNewSocket(void* transfer, curl_socket_t socket, curlsocktype purpose);
    static std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* transfer);
    // libcurl's call for a new attempt at the request, about to be made on a connection.
    static int beforeRequest(void* transfer, char* remoteAddress, char* localAddress, int remotePort, int localPort);

    CURL* m_easy { nullptr };
    curl_slist* m_headerList { nullptr };
    // A POST's body, which libcurl reads in place for the whole exchange.
    std::string m_body;
    // Whether the request must not reach the server twice (anything but a GET), and the bytes of
    // requests libcurl had written when its last attempt began.
    bool m_sendsOnce { false };
    long m_writtenBeforeAttempt { 0 };
    // The attempts libcurl made at the request, whether an answer began since the last one, and
    // whether one was made again after an attempt that got none.
    int m_attempts { 0 };
    bool m_answered { false };
    bool m_retried { false };
    // Set when libcurl would have sent the POST again, and was stopped.
    bool m_notRepeated { false };
    char m_errorText[CURL_ERROR_SIZE] {};
    // Set when the request cannot even be started.
    std::optional<TransportError> m_setupError;
    std::size_t m_maximumBodyBytes;
    // Set when the body passed its limit and the exchange was stopped for it.
    bool m_bodyTooLarge { false };
    // The connection made for this transfer, until its request goes out.
    curl_socket_t m_newSocket { CURL_SOCKET_BAD };
    bool m_closedBeforeSending { false };
    HttpResponse m_response;
};

} // namespace platform::net

#pragma once

#include "platform/net/HttpTransport.h"

#include <curl/curl.h>

#include <optional>
#include <string>

namespace platform::net {

// One request on its own easy handle, set up for a multi handle to run: the transport adds easy() to
// its multi handle and, when libcurl says the exchange is done, reads the response with finish().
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
    static int beforeRequest(void* transfer, char* serverAddress, char* localAddress, int serverPort, int localPort);
    static std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* transfer);

    CURL* m_easy { nullptr };
    curl_slist* m_headerList { nullptr };
    curl_mime* m_mime { nullptr };
    // libcurl reads a form body from here for the whole exchange, without a copy.
    std::string m_formBody;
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

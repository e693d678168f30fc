#include "platform/net/CurlTransfer.h"

#include "platform/net/Url.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <random>
#include <string_view>
#include <utility>

namespace platform::net {

namespace {

TransportError::Kind kindOf(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return TransportError::Kind::timedOut;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return TransportError::Kind::cannotConnect;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return TransportError::Kind::badURL;
    default:
        return TransportError::Kind::other;
    }
}

long timeoutMilliseconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        seconds = CurlTransfer::defaultTimeoutSeconds;
    // A day is far beyond any exchange, and keeps the conversion in range.
    return std::clamp(std::lround(seconds * 1000), 1L, 24L * 60 * 60 * 1000);
}

std::string randomHex(std::size_t bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device device;
    std::string hex;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto byte = device() & 0xFF;
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

// A name or file name inside a part's quoted header value, escaped as browsers do.
std::string quotedPartValue(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '"')
            escaped += "%22";
        else if (c == '\r')
            escaped += "%0D";
        else if (c == '\n')
            escaped += "%0A";
        else
            escaped += c;
    }
    return escaped;
}

// A multipart form of the fields and the file, and its boundary: one that none of the bytes holds.
std::pair<std::string, std::string> multipartBody(const FormFields& fields, const MultipartFile& file)
{
    std::string boundary;
    do
        boundary = "------------------------" + randomHex(12);
    while (file.data.find(boundary) != std::string::npos
        || std::any_of(fields.begin(), fields.end(), [&](const auto& field) { return field.second.find(boundary) != std::string::npos; }));
    std::string body;
    for (const auto& [name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + quotedPartValue(name) + "\"\r\n\r\n" + value + "\r\n";
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + quotedPartValue(file.name) + "\"; filename=\""
        + quotedPartValue(file.fileName) + "\"\r\nContent-Type: " + (file.contentType.empty() ? "application/octet-stream" : file.contentType)
        + "\r\n\r\n" + file.data + "\r\n--" + boundary + "--\r\n";
    return { std::move(body), std::move(boundary) };
}

bool isSafeHeaderText(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// A connection whose other end has closed reads as its end, without waiting.
bool closedByPeer(curl_socket_t socket)
{
    char byte = 0;
    const auto got = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

CurlTransfer::CurlTransfer(const HttpRequest& request, CURLSH* cookies, curl_slist* connectTo, CURL* reused)
    : m_easy(reused ? reused : curl_easy_init())
    , m_maximumBodyBytes(request.maximumBodyBytes)
{
    if (reused) {
        // A reset forgets the list of cookie files without freeing it; emptied first, it has nothing
        // to lose. The shared cookies stay in their jar.
        curl_easy_setopt(reused, CURLOPT_COOKIEFILE, nullptr);
        curl_easy_reset(reused);
    }
    if (!m_easy) {
        fail(TransportError::Kind::other, "cannot make a transfer");
        return;
    }
    setOption(CURLOPT_ERRORBUFFER, m_errorText);
    setOption(CURLOPT_SOCKOPTFUNCTION, &CurlTransfer::onNewSocket);
    setOption(CURLOPT_SOCKOPTDATA, this);
    setOption(CURLOPT_PREREQFUNCTION, &CurlTransfer::beforeRequest);
    setOption(CURLOPT_PREREQDATA, this);
    setOption(CURLOPT_NOSIGNAL, 1L);
    setOption(CURLOPT_URL, request.url.c_str());
    setOption(CURLOPT_PROTOCOLS_STR, "http,https");
    setOption(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Like the phone's client: follow redirects, turning a POST into a GET on 301, 302 and 303 (libcurl's
    // default without CURLOPT_POSTREDIR) and keeping it on 307 and 308.
    setOption(CURLOPT_FOLLOWLOCATION, 1L);
    setOption(CURLOPT_MAXREDIRS, maximumRedirects);
    setOption(CURLOPT_SSL_VERIFYPEER, 1L);
    setOption(CURLOPT_SSL_VERIFYHOST, 2L);
    setOption(CURLOPT_TIMEOUT_MS, timeoutMilliseconds(request.timeoutSeconds));
    setOption(CURLOPT_SHARE, cookies);
    // The empty file name switches the cookie engine on without reading a file.
    setOption(CURLOPT_COOKIEFILE, "");
    // A declared length over the limit is refused before any of the body comes; an undeclared one is
    // counted as it comes (receiveBody).
    setOption(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::size_t>(m_maximumBodyBytes, INT64_MAX)));
    setOption(CURLOPT_WRITEFUNCTION, &CurlTransfer::receiveBody);
    setOption(CURLOPT_WRITEDATA, this);
    setOption(CURLOPT_HEADERFUNCTION, &CurlTransfer::receiveHeader);
    setOption(CURLOPT_HEADERDATA, this);
    if (connectTo)
        setOption(CURLOPT_CONNECT_TO, connectTo);
    setBody(request);
}

CURL* CurlTransfer::releaseForReuse()
{
    return std::exchange(m_easy, nullptr);
}

HttpResponse CurlTransfer::failure(TransportError::Kind kind, std::string message)
{
    HttpResponse response;
    response.error = TransportError { kind, std::move(message) };
    return response;
}

CurlTransfer::~CurlTransfer()
{
    if (m_easy)
        curl_easy_cleanup(m_easy);
    curl_slist_free_all(m_headerList);
}

template<typename Value>
void CurlTransfer::setOption(CURLoption option, Value value)
{
    if (m_setupError)
        return;
    if (const CURLcode code = curl_easy_setopt(m_easy, option, value); code != CURLE_OK)
        fail(TransportError::Kind::other, curl_easy_strerror(code));
}

void CurlTransfer::fail(TransportError::Kind kind, std::string message)
{
    if (!m_setupError)
        m_setupError = TransportError { kind, std::move(message) };
}

void CurlTransfer::setHeaders(const Headers& headers)
{
    for (const auto& [name, value] : headers) {
        // A line break would let a value smuggle in headers of its own.
        if (name.empty() || name.find(':') != std::string::npos || !isSafeHeaderText(name) || !isSafeHeaderText(value)) {
            fail(TransportError::Kind::other, "invalid request header");
            return;
        }
        // libcurl drops "Name:" and sends "Name;" as a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        m_headerList = curl_slist_append(m_headerList, line.c_str());
    }
    // The phone's client never waits for "100 Continue" before sending a body.
    m_headerList = curl_slist_append(m_headerList, "Expect:");
    setOption(CURLOPT_HTTPHEADER, m_headerList);
}

void CurlTransfer::setBody(const HttpRequest& request)
{
    if (request.method == HttpRequest::Method::get) {
        setHeaders(request.headers);
        setOption(CURLOPT_HTTPGET, 1L);
        return;
    }
    Headers headers = request.headers;
    if (request.body) {
        m_body = *request.body;
    } else if (request.isMultipart()) {
        auto [body, boundary] = multipartBody(request.form, *request.file);
        m_body = std::move(body);
        headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
    } else {
        // libcurl labels the body application/x-www-form-urlencoded unless a header says otherwise.
        m_body = Url::formEncode(request.form);
    }
    setHeaders(headers);
    m_sendsOnce = true;
    // Handed over whole, libcurl writes a short body in one piece with the request's head, as any
    // client does; a body read through a callback would go out in a write of its own.
    setOption(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
    setOption(CURLOPT_POSTFIELDS, m_body.data());
}

int CurlTransfer::beforeRequest(void* transfer, char*, char*, int, int)
{
    auto* self = static_cast<CurlTransfer*>(transfer);
    // The bytes of requests written so far, over every attempt of this transfer.
    long written = 0;
    curl_easy_getinfo(self->m_easy, CURLINFO_REQUEST_SIZE, &written);
    // An attempt after one that got no answer is libcurl's retry on a fresh connection: harmless only
    // while nothing of a POST had been written, and then once.
    const bool retry = self->m_attempts > 0 && !self->m_answered;
    if (retry && (self->m_retried || (self->m_sendsOnce && written > self->m_writtenBeforeAttempt))) {
        self->m_notRepeated = true;
        return CURL_PREREQFUNC_ABORT;
    }
    self->m_writtenBeforeAttempt = written;
    self->m_retried = self->m_retried || retry;
    ++self->m_attempts;
    self->m_answered = false;
    // A connection made for this request that the server has closed already (it gives up on one that
    // carries no request for a while): the request has not reached it and may go out again whole.
    // libcurl checks a kept connection itself.
    const curl_socket_t socket = std::exchange(self->m_newSocket, CURL_SOCKET_BAD);
    if (socket != CURL_SOCKET_BAD && closedByPeer(socket)) {
        self->m_closedBeforeSending = true;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

std::optional<HttpResponse> CurlTransfer::setupFailure() const
{
    if (!m_setupError)
        return std::nullopt;
    return failure(m_setupError->kind, m_setupError->message);
}

int CurlTransfer::onNewSocket(void* transfer, curl_socket_t socket, curlsocktype)
{
    static_cast<CurlTransfer*>(transfer)->m_newSocket = socket;
    return CURL_SOCKOPT_OK;
}

void CurlTransfer::runAgain()
{
    m_newSocket = CURL_SOCKET_BAD;
    m_closedBeforeSending = false;
    m_writtenBeforeAttempt = 0;
    m_attempts = 0;
    m_answered = false;
    m_retried = false;
    m_notRepeated = false;
    m_errorText[0] = '\0';
    m_response = {};
}

HttpResponse CurlTransfer::finish(CURLcode code)
{
    if (m_notRepeated)
        return failure(TransportError::Kind::other, "the connection ended before an answer came; the request is not sent again");
    if (m_closedBeforeSending)
        return failure(TransportError::Kind::other, "the server closed the connection before the request was sent");
    if (m_bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return failure(TransportError::Kind::tooLarge, "the answer is larger than " + std::to_string(m_maximumBodyBytes) + " bytes");
    if (code != CURLE_OK)
        return failure(kindOf(code), m_errorText[0] ? m_errorText : curl_easy_strerror(code));
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    m_response.status = static_cast<int>(status);
    return std::move(m_response);
}

std::size_t CurlTransfer::receiveBody(char* data, std::size_t size, std::size_t count, void* transfer)
{
    auto* self = static_cast<CurlTransfer*>(transfer);
    auto& body = self->m_response.body;
    if (size * count > self->m_maximumBodyBytes - body.size()) {
        // Anything but the count given stops the exchange.
        self->m_bodyTooLarge = true;
        std::string().swap(body);
        return 0;
    }
    body.append(data, size * count);
    return size * count;
}

std::size_t CurlTransfer::receiveHeader(char* data, std::size_t size, std::size_t count, void* transfer)
{
    auto& response = static_cast<CurlTransfer*>(transfer)->m_response;
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new status line: a redirect is being followed (or a 1xx answer is over). Only the final
        // answer's headers and body are the response.
        static_cast<CurlTransfer*>(transfer)->m_answered = true;
        response.headers.clear();
        response.body.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        response.headers.emplace_back(std::string(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1))));
    }
    return size * count;
}

} // namespace platform::net

#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

using FormFields = std::vector<std::pair<std::string, std::string>>;
using Headers = std::vector<std::pair<std::string, std::string>>;

struct MultipartFile {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string data;
};

struct HttpRequest {
    enum class Method { get, post };
    // How the request shares the connections to its host: many bulk requests at once (the pictures of
    // a screen) keep to a share of them, so that an interactive request (an API call) always finds a
    // connection and never waits behind a crowd of pictures.
    enum class Traffic { interactive, bulk };

    Method method { Method::get };
    std::string url;
    Headers headers;
    // A form POST: the fields, encoded by the transport as application/x-www-form-urlencoded.
    FormFields form;
    // A multipart POST: the fields and one file part.
    std::optional<MultipartFile> file;
    // A POST of these bytes as they are, in place of a form; a header may say what they are.
    std::optional<std::string> body;
    Traffic traffic { Traffic::interactive };
    double timeoutSeconds { 60 };
    // An answer whose body is longer ends as a transport failure (tooLarge), its bytes let go as
    // soon as the limit is passed: no server can make the app hold more than this for one request.
    std::size_t maximumBodyBytes { defaultMaximumBodyBytes };

    static constexpr std::size_t defaultMaximumBodyBytes = 8 * 1024 * 1024;

    static HttpRequest get(std::string url);
    static HttpRequest formPost(std::string url, FormFields fields);
    static HttpRequest multipartPost(std::string url, FormFields fields, MultipartFile file);
    static HttpRequest rawPost(std::string url, std::string body);

    bool isMultipart() const { return file.has_value(); }
};

struct TransportError {
    enum class Kind { timedOut, cannotConnect, badURL, tooLarge, other };
    Kind kind { Kind::other };
    std::string message;
};

struct HttpResponse {
    int status { 0 };
    Headers headers;
    std::string body;
    // Set when no HTTP answer arrived at all.
    std::optional<TransportError> error;

    bool isSuccessStatus() const { return !error && status >= 200 && status < 300; }
};

// Sends requests without holding up the main thread and delivers each completion on the main thread's
// run loop, in a later task than the send. A POST may change something at the server, so it is sent
// once: a connection that ends before its answer is a transport failure, never a second copy.
class HttpTransport {
public:
    using Completion = std::function<void(HttpResponse)>;
    virtual ~HttpTransport() = default;
    virtual void send(HttpRequest request, Completion completion) = 0;
};

} // namespace platform::net

#include "AnswerWhileTheLoopSleeps.h"

#include "platform/graphics/WebImageLoader.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/Url.h"
#include "platform/testing/DroppingServer.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestEnvironment.h"
#include "tests/support/ServerGate.h"

#include <gmock/gmock.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace platform::net;
using platform::testing::DroppingServer;
using platform::testing::EnvironmentTest;
using platform::testing::LoopbackServer;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Pair;

namespace {

// What a handler saw, kept for the test's thread.
struct SeenRequest {
    std::string method;
    std::string path;
    std::string body;
    httplib::Headers headers;
    // Fields of the query and of a url-encoded body both end up here, already decoded by httplib.
    httplib::Params params;
    httplib::MultipartFormDataMap files;

    // Gives the first value of the header, or an empty string if there is none. An absent header
    // and an empty one look alike, so comparing with "" is how the tests check that a header was
    // not sent.
    std::string header(const std::string& name) const
    {
        const auto found = headers.find(name);
        return found == headers.end() ? "" : found->second;
    }
};

// Server-side record shared between handler threads and the test.
class Recorder {
public:
    // Copies the parts the tests need, because the request belongs to the handler's call and is
    // gone after it.
    void record(const httplib::Request& request)
    {
        std::lock_guard lock(m_mutex);
        m_seen.push_back({ request.method, request.path, request.body, request.headers, request.params, request.files });
    }

    // Returns a copy made under the lock, so the caller can walk it while handlers add more.
    std::vector<SeenRequest> seen() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

    // With nothing recorded this gives an empty SeenRequest instead of reading the back of an
    // empty vector; a test that expected a request then fails on its comparisons.
    SeenRequest last() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen.empty() ? SeenRequest {} : m_seen.back();
    }

    // Tells the number without copying the requests, which suits conditions that are asked again
    // on each turn of the loop.
    std::size_t count() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen.size();
    }

private:
    // Mutable because the const readers have to lock it too.
    mutable std::mutex m_mutex;
    std::vector<SeenRequest> m_seen;
};

// A port on 127.0.0.1 that is bound but not listening: connecting to it is refused, and no other
// program can start listening on it while the test runs.
class ClosedPort {
public:
    // The address leaves its port at 0, which makes bind choose a free one; getsockname then
    // writes the chosen port back into the same address. The calls are chained so that each runs
    // only if the one before it succeeded.
    ClosedPort()
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        if (m_socket < 0 || ::bind(m_socket, generic, length) != 0 || ::getsockname(m_socket, generic, &length) != 0)
            throw std::runtime_error("cannot reserve a port");
        // The socket calls keep the port in network byte order, while the tests need it as an
        // ordinary number for a URL.
        m_port = ntohs(address.sin_port);
    }
    ~ClosedPort() { ::close(m_socket); }
    // A copy would close the same descriptor a second time, possibly after it had been given to
    // something else.
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return m_port; }

private:
    int m_socket;
    int m_port { 0 };
};

// A server on 127.0.0.1 that gives up on the first connection it takes and closes it, as a server
// does with a connection that brings no request in time; it answers the requests of later connections
// with "ok", one a connection.
class ImpatientServer {
public:
    // Takes a free port as ClosedPort does, but also listens on it. From then on the kernel
    // completes connections by itself, so a client can be connected before closeFirstConnection()
    // is called to accept it.
    ImpatientServer()
        : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        if (m_socket < 0 || ::bind(m_socket, generic, length) != 0 || ::listen(m_socket, 8) != 0
            || ::getsockname(m_socket, generic, &length) != 0)
            throw std::runtime_error("cannot listen on a port");
        m_port = ntohs(address.sin_port);
    }
    ~ImpatientServer()
    {
        // The order matters: the answering thread still polls m_socket until it sees the flag, so
        // it has to be joined before the socket is closed. If closeFirstConnection() never ran
        // there is no thread to join.
        m_stop = true;
        if (m_answering.joinable())
            m_answering.join();
        ::close(m_socket);
    }
    ImpatientServer(const ImpatientServer&) = delete;
    ImpatientServer& operator=(const ImpatientServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    // Takes the first connection (waiting for it at most a few seconds) and closes it; then answers
    // the later ones on a thread of its own. Whether nothing had come on it: the client had not yet
    // written its request.
    bool closeFirstConnection()
    {
        bool unread = false;
        // Waits up to 10000 ms. If no connection comes, the result stays false, as it does when
        // the client had already written something.
        if (const int connection = acceptWithin(10000); connection >= 0) {
            char byte = 0;
            // Looks without waiting. An error of EAGAIN means the connection is open with no bytes
            // on it; a result of 1 means a byte had come, and 0 that the client had closed its
            // end. Only the first counts as unread.
            unread = ::recv(connection, &byte, 1, MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            ::close(connection);
        }
        // Started only after the first connection is closed, so the thread never gets to answer on
        // it. Call this method once for each server: assigning to a std::thread that is still
        // joinable ends the program.
        m_answering = std::thread([this] { answer(); });
        return unread;
    }

    std::vector<std::string> requestLines() const
    {
        std::lock_guard lock(m_mutex);
        return m_requestLines;
    }

private:
    // Gives a connection or -1. Only a poll result of 1 goes on to accept4, so that call has a
    // connection waiting; a timeout (0) and an error (-1) both give -1.
    int acceptWithin(int milliseconds) const
    {
        pollfd ready { m_socket, POLLIN, 0 };
        if (::poll(&ready, 1, milliseconds) != 1)
            return -1;
        return ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
    }

    // Serves one connection at a time, one request on each, until the destructor sets m_stop.
    void answer()
    {
        while (!m_stop) {
            // The short wait bounds how long an idle thread takes to notice m_stop, and so how
            // long the destructor blocks in join().
            const int connection = acceptWithin(50);
            if (connection < 0)
                continue;
            std::string request;
            char buffer[4096];
            // The head, then as much body as it declares.
            for (;;) {
                // A request may arrive in pieces, so the text gathered so far is searched again
                // after each one.
                const auto headEnd = request.find("\r\n\r\n");
                if (headEnd != std::string::npos) {
                    const auto declared = request.find("Content-Length: ");
                    // 16 is the length of "Content-Length: ", so the number starts right after it;
                    // stoul stops at the line's end. Without the header the body counts as empty.
                    const std::size_t bodyLength = declared == std::string::npos ? 0 : std::stoul(request.substr(declared + 16));
                    // The 4 are the bytes of the blank line that ends the head. With the head
                    // ending at 150 and a body "a=1", the request is whole at 150 + 4 + 3 = 157
                    // bytes.
                    if (request.size() >= headEnd + 4 + bodyLength)
                        break;
                }
                pollfd readable { connection, POLLIN, 0 };
                // A client that stalls, or ends the connection, leaves the loop with what has come
                // so far; that is still recorded and answered.
                if (::poll(&readable, 1, 10000) != 1)
                    break;
                const auto got = ::recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            {
                // Recorded before the reply is sent, so a test that has its answer is sure to find
                // the line. The lock is held for this block only, not while sending.
                std::lock_guard lock(m_mutex);
                m_requestLines.push_back(request.substr(0, request.find("\r\n")));
            }
            // The length of 2 covers "ok", and "Connection: close" tells the client not to keep
            // the connection, which is closed right after.
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            // With MSG_NOSIGNAL a client that has gone gives an error here; otherwise SIGPIPE
            // could end the whole test program.
            [[maybe_unused]] const auto sent = ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(connection);
        }
    }

    int m_socket;
    int m_port { 0 };
    // Atomic because the test's thread sets it while the answering thread reads it, with no lock
    // between them.
    std::atomic<bool> m_stop { false };
    std::thread m_answering;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requestLines;
};

// Writes a fresh self-signed certificate for 127.0.0.1 and its key into `folder`: what a stranger's
// server, or one in the middle, would show.
LoopbackServer::Tls writeSelfSignedCertificate(const std::filesystem::path& folder)
{
    // Both objects carry their OpenSSL free function, so they are released on every way out, the
    // throws below included.
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
    if (!key || !certificate)
        throw std::runtime_error("cannot make a certificate");
    // The field counts from zero: 2 stands for X.509 version 3.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Valid from 60 seconds ago until 3600 seconds from now, so that its dates give a client no
    // reason to refuse it.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 60 * 60);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    // The first -1 lets OpenSSL measure the string; the second, with the 0, appends the name as an
    // entry of its own.
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // The issuer is the subject itself, and the signature below is made with the certificate's own
    // key: no known authority stands behind it.
    X509_set_issuer_name(certificate.get(), name);
    // Signing comes last because the signature covers all the fields set above. X509_sign returns
    // the signature's size, or 0 on failure.
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("cannot sign a certificate");

    LoopbackServer::Tls files { folder / "server.crt", folder / "server.key" };
    // Takes the writing as a function, since certificate and key need different PEM calls; both
    // return 0 on failure. The file is closed, and so flushed, when the lambda ends, so a server
    // can read both files once the paths are returned.
    const auto write = [](const std::filesystem::path& path, const auto& writePem) {
        const std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "w"), &std::fclose);
        if (!file || writePem(file.get()) == 0)
            throw std::runtime_error("cannot write " + path.string());
    };
    write(files.certificateFile, [&](FILE* file) { return PEM_write_X509(file, certificate.get()); });
    // No cipher and no passphrase: the key is written unencrypted, so the server can load it
    // without being asked for one.
    write(files.privateKeyFile, [&](FILE* file) { return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return files;
}

// How many requests a loopback server's handlers run at once, at most: each holds a connection.
class InFlight {
public:
    void enter()
    {
        std::lock_guard lock(m_mutex);
        // Counting and comparing happen under one lock, so no peak is missed. With 5 running and a
        // peak of 5, the next enter() makes both 6; the leave() after it takes m_now back to 5 and
        // keeps the peak.
        m_most = std::max(m_most, ++m_now);
    }
    void leave()
    {
        std::lock_guard lock(m_mutex);
        --m_now;
    }
    // The peak over the whole life of the object, for checking a limit after everything has
    // finished.
    int most() const
    {
        std::lock_guard lock(m_mutex);
        return m_most;
    }
    // The number at this moment, for waiting until a certain number of handlers are held at the
    // gate.
    int now() const
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }

private:
    mutable std::mutex m_mutex;
    int m_now { 0 };
    int m_most { 0 };
};

} // namespace

// Gives every test its own server, recorder, closed gate and transport, so cookies, kept
// connections and counts do not pass from one test to another. Handlers hold the recorder and the
// gate by shared pointers of their own, because they run on other threads and the fixture's
// pointers go before the server does.
class CurlTransportTest : public EnvironmentTest {
protected:
    CurlTransportTest()
    {
        // Records before it waits at the gate, so recorder->count() tells how many requests have
        // arrived and are being held.
        loopback.server().Get("/hold", [gate = gate, recorder = recorder](const httplib::Request& request, httplib::Response& response) {
            recorder->record(request);
            gate->pass();
            response.set_content("late", "text/plain");
        });
    }

    // Handlers still waiting must finish before the server can stop.
    ~CurlTransportTest() override { gate->open(); }

    std::string url(const std::string& path) const { return loopback.baseURL() + path; }

    // Sends through `transport` and runs the main loop until the completion has run.
    HttpResponse sendAndWait(HttpRequest request)
    {
        // The completion runs on a turn of the main loop, not inside send(), so its result is kept
        // here while runUntil turns the loop.
        std::optional<HttpResponse> received;
        transport->send(std::move(request), [&](HttpResponse response) { received = std::move(response); });
        // ADD_FAILURE marks the test as failed and lets this method return a blank response;
        // gtest's ASSERT macros cannot be used in a function that returns a value.
        if (!env.runUntil([&] { return received.has_value(); })) {
            ADD_FAILURE() << "the completion did not run";
            return {};
        }
        return std::move(*received);
    }

    // Answers GET and POST alike on the path, so a test can find out which method really arrived.
    void recordAndAnswer(const std::string& path, std::string body = "ok")
    {
        loopback.server().Get(path, [recorder = recorder, body](const httplib::Request& request, httplib::Response& response) {
            recorder->record(request);
            response.set_content(body, "text/plain");
        });
        loopback.server().Post(path, [recorder = recorder, body](const httplib::Request& request, httplib::Response& response) {
            recorder->record(request);
            response.set_content(body, "text/plain");
        });
    }

    // Declared first and so destroyed last: the transport is already gone when the server stops.
    LoopbackServer loopback;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    // Holds handlers back until the test opens it, so that a request stays in flight as long as a test needs.
    std::shared_ptr<ServerGate> gate = std::make_shared<ServerGate>();
    // Held by pointer so that a test can replace it, destroy it midway or hand it over.
    std::unique_ptr<CurlTransport> transport = std::make_unique<CurlTransport>(env.environment().runLoop);
};

// The values are chosen to break a careless encoder: "+" would be read as a blank, "&" and "="
// would split fields, and an unescaped "%41" would come back as "A". The empty field has to arrive
// as well.
TEST_F(CurlTransportTest, FormPostArrivesExactlyAsEncoded)
{
    recordAndAnswer("/app/user/login");
    const FormFields fields {
        { "phone", "13800000000" },
        { "md5_sign", "a+b/c==" },
        { "nick", "小 明 & 朋友" },
        { "query", "x=1&y=%41" },
        { "empty", "" },
    };

    const auto response = sendAndWait(HttpRequest::formPost(url("/app/user/login"), fields));

    ASSERT_FALSE(response.error) << response.error->message;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "ok");
    const auto seen = recorder->last();
    EXPECT_EQ(seen.method, "POST");
    // Compares the bytes on the wire with the encoder's own output, so the transport may not
    // encode a second time or change anything.
    EXPECT_EQ(seen.body, Url::formEncode(fields));
    EXPECT_EQ(seen.header("Content-Type"), "application/x-www-form-urlencoded");
    // The server's own decoder gets every value back.
    for (const auto& [name, value] : fields) {
        SCOPED_TRACE(name);
        // Each field has to arrive exactly once; the assertion also makes the find() below valid
        // to dereference.
        ASSERT_EQ(seen.params.count(name), 1u);
        EXPECT_EQ(seen.params.find(name)->second, value);
    }
}

TEST_F(CurlTransportTest, RawPostSendsItsBytesAsTheyAreWithItsHeaders)
{
    recordAndAnswer("/app/Gt/init");
    // The length is given because the text holds a zero byte: 32 digits and letters, then the 4
    // signs and the zero, make 37. Without it the string would stop before the zero.
    const std::string body("0123456789abcdef0123456789abcdef&=+%\0", 37);
    auto request = HttpRequest::rawPost(url("/app/Gt/init?t=1700000000123"), body);
    request.headers = { { "Accept", "application/json" } };

    // Passes a copy, so the same request can be sent again below with one more header.
    const auto response = sendAndWait(request);

    ASSERT_FALSE(response.error) << response.error->message;
    const auto seen = recorder->last();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.header("Accept"), "application/json");
    // The query stays in the address; it is not moved into the body of the POST.
    EXPECT_EQ(seen.params.find("t")->second, "1700000000123");

    // A header may say what the bytes are.
    request.headers.emplace_back("Content-Type", "text/plain");
    sendAndWait(request);
    EXPECT_EQ(recorder->last().header("Content-Type"), "text/plain");
    EXPECT_EQ(recorder->last().body, body);
}

TEST_F(CurlTransportTest, MultipartPostCarriesEveryFieldAndTheFile)
{
    recordAndAnswer("/app/user/upload");
    // Bytes that look like line ends and boundaries must survive as they are.
    const std::string image("\x89PNG\r\n\x1a\n\0\xff\r\n--boundary\r\n", 24);
    const FormFields fields { { "token", "t+k=" }, { "user_id", "42" }, { "note", "头像" } };

    const auto response = sendAndWait(
        HttpRequest::multipartPost(url("/app/user/upload"), fields, { "file", "avatar.png", "image/png", image }));

    ASSERT_FALSE(response.error) << response.error->message;
    const auto seen = recorder->last();
    EXPECT_THAT(seen.header("Content-Type"), HasSubstr("multipart/form-data; boundary="));
    // One part for each field, plus one for the file.
    ASSERT_EQ(seen.files.size(), fields.size() + 1);
    for (const auto& [name, value] : fields) {
        SCOPED_TRACE(name);
        ASSERT_EQ(seen.files.count(name), 1u);
        EXPECT_EQ(seen.files.find(name)->second.content, value);
        // A plain field must not carry a file name, or a server could take it for an upload.
        EXPECT_EQ(seen.files.find(name)->second.filename, "");
    }
    ASSERT_EQ(seen.files.count("file"), 1u);
    const auto& file = seen.files.find("file")->second;
    EXPECT_EQ(file.filename, "avatar.png");
    EXPECT_EQ(file.content_type, "image/png");
    EXPECT_EQ(file.content, image);
}

TEST_F(CurlTransportTest, GetSendsTheRequestHeadersAndReturnsTheAnswer)
{
    loopback.server().Get("/info", [recorder = recorder](const httplib::Request& request, httplib::Response& response) {
        recorder->record(request);
        response.set_header("X-Reply", "yes");
        // The zero at the front would make an empty string without the length: 1 zero, 5 letters
        // and \xff are 7 bytes.
        response.set_content(std::string("\0bytes\xff", 7), "application/octet-stream");
    });
    // The address is already percent-encoded. The server decodes it once and must get the
    // character back, so the transport may not encode the % signs again.
    auto request = HttpRequest::get(url("/info?a=1&b=%E4%B8%AD"));
    request.headers = { { "X-Channel", "TLQ 7" } };

    const auto response = sendAndWait(request);

    ASSERT_FALSE(response.error) << response.error->message;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, std::string("\0bytes\xff", 7));
    EXPECT_THAT(response.headers, Contains(Pair("X-Reply", "yes")));
    EXPECT_THAT(response.headers, Contains(Pair("Content-Type", "application/octet-stream")));
    const auto seen = recorder->last();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.params.find("b")->second, "中");
    EXPECT_EQ(seen.header("X-Channel"), "TLQ 7");
    EXPECT_EQ(seen.header("Expect"), "");
}

TEST_F(CurlTransportTest, AConnectToRuleSendsANamedHostToALocalServerWithItsAddressUnchanged)
{
    recordAndAnswer("/images/shot.png", "picture");
    const std::string port = std::to_string(loopback.port());
    // The rules are given when a transport is made, so the test needs a new one. The rule names
    // port 80 because the address below names none and http then means 80; the last part is the
    // port where the loopback server really listens.
    transport = std::make_unique<CurlTransport>(env.environment().runLoop,
        std::vector<std::string> { "pictures.gamebox.test:80:127.0.0.1:" + port });

    const auto response = sendAndWait(HttpRequest::get("http://pictures.gamebox.test/images/shot.png"));

    ASSERT_FALSE(response.error) << response.error->message;
    EXPECT_EQ(response.body, "picture");
    EXPECT_EQ(recorder->last().path, "/images/shot.png");
    // The Host header keeps the name that was asked for, with no trace of the local address or
    // port.
    EXPECT_EQ(recorder->last().header("Host"), "pictures.gamebox.test");
    // Other hosts go their own way.
    EXPECT_EQ(sendAndWait(HttpRequest::get(url("/images/shot.png"))).body, "picture");
}

TEST_F(CurlTransportTest, HeaderWithALineBreakFailsTheRequestBeforeItIsSent)
{
    recordAndAnswer("/info");
    auto request = HttpRequest::get(url("/info"));
    // Written out as it is, this value would become two headers, the second one chosen by whoever
    // supplied the value.
    request.headers = { { "X-Token", "abc\r\nX-Admin: 1" } };

    const auto response = sendAndWait(request);

    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->kind, TransportError::Kind::other);
    // The server saw no request, so the failure came before sending and not from the server's
    // answer.
    EXPECT_TRUE(recorder->seen().empty());
}

// A transport error means that no usable answer came. A 500 is an answer: its status and body
// reach the caller, who can read the message in it, and only isSuccessStatus() tells it from a
// good one.
TEST_F(CurlTransportTest, ErrorStatusIsAResponseNotATransportFailure)
{
    loopback.server().Post("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("{\"msg\":\"boom\"}", "application/json");
    });

    const auto response = sendAndWait(HttpRequest::formPost(url("/broken"), { { "a", "1" } }));

    EXPECT_FALSE(response.error);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, "{\"msg\":\"boom\"}");
    EXPECT_FALSE(response.isSuccessStatus());
}

TEST_F(CurlTransportTest, ARequestWhoseNewConnectionTheServerClosedBeforeItWentOutGoesOutOnAnother)
{
    ImpatientServer server;
    std::optional<HttpResponse> received;
    transport->send(HttpRequest::formPost(server.url("/app/user/get_auth_code"), { { "a", "1" } }),
        [&](HttpResponse response) { received = std::move(response); });
    // Due after the transport's first turn, which begins the connection: the main thread is busy,
    // and writes nothing on it, until the server has given up on it.
    std::optional<bool> closedUnread;
    // The wait for the server runs inside a task on the main thread, so the loop cannot turn and
    // libcurl cannot write meanwhile. That fixes the order: connected, closed by the server, and
    // only then the attempt to write.
    env.runLoop().scheduleOnRealTime(0, [&] { closedUnread = server.closeFirstConnection(); });

    ASSERT_TRUE(env.runUntil([&] { return received.has_value(); }));
    // Empty if the task never ran, false if bytes had already come or no connection was taken.
    // Only true shows that the case meant here took place.
    EXPECT_EQ(closedUnread, true) << "the request went out before the server closed the connection";
    EXPECT_FALSE(received->error) << received->error->message;
    EXPECT_EQ(received->status, 200);
    EXPECT_EQ(received->body, "ok");
    // Exactly one request line: the second connection brought the request, and it was not sent
    // twice.
    EXPECT_THAT(server.requestLines(), ::testing::ElementsAre("POST /app/user/get_auth_code HTTP/1.1"));
}

TEST_F(CurlTransportTest, ClosedPortIsACannotConnectFailure)
{
    // Kept for the whole test, so the port stays taken and refuses connections while the request
    // is made.
    const ClosedPort closed;

    const auto response = sendAndWait(HttpRequest::get("http://127.0.0.1:" + std::to_string(closed.port()) + "/"));

    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->kind, TransportError::Kind::cannotConnect);
    // No answer came, so the status stays 0.
    EXPECT_EQ(response.status, 0);
}

TEST_F(CurlTransportTest, UnusableAddressIsABadURLFailure)
{
    // No address at all, no host, two schemes other than http, and a port above 65535. libcurl
    // itself may be able to read ftp and file addresses, so the transport has to keep them out.
    for (const std::string address : { "", "http://", "ftp://127.0.0.1/file", "file:///etc/passwd", "http://127.0.0.1:99999/" }) {
        SCOPED_TRACE(address);
        const auto response = sendAndWait(HttpRequest::get(address));
        ASSERT_TRUE(response.error);
        EXPECT_EQ(response.error->kind, TransportError::Kind::badURL) << response.error->message;
    }
}

// The gate stays closed until the fixture goes, so only the request's own limit of 0.2 seconds can
// end the exchange.
TEST_F(CurlTransportTest, SlowAnswerTimesOutAfterTheRequestsLimit)
{
    auto request = HttpRequest::get(url("/hold"));
    request.timeoutSeconds = 0.2;

    const auto response = sendAndWait(request);

    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->kind, TransportError::Kind::timedOut);
}

TEST_F(CurlTransportTest, CompletionRunsOnTheMainThreadInATaskAfterTheSend)
{
    recordAndAnswer("/ping");
    std::optional<std::thread::id> ranOn;
    transport->send(HttpRequest::get(url("/ping")), [&](HttpResponse) { ranOn = std::this_thread::get_id(); });
    // Checked before the loop has turned: a completion that ran inside send() would already have
    // set it.
    EXPECT_FALSE(ranOn);

    ASSERT_TRUE(env.runUntil([&] { return ranOn.has_value(); }));
    EXPECT_EQ(*ranOn, std::this_thread::get_id());
}

// The loop sleeps on the exchange's socket itself: nothing else (no post, no task, no slice of its
// wait) needs to wake it for the answer to arrive.
TEST_F(CurlTransportTest, AnAnswerEndsTheLoopsSleepWithNothingElseToWakeIt)
{
    recordAndAnswer("/ping", "pong");
    // Once on a fresh connection, once on the kept one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The first round opens the connection and the second can reuse it, so the loop has to
        // watch the socket in both states.
        const auto answer = answerWhileTheLoopSleeps(*transport, env.runLoop(), HttpRequest::get(url("/ping")));
        ASSERT_TRUE(answer.response);
        EXPECT_EQ(answer.response->body, "pong");
        // The right body is not enough: an answer noticed only once a wait had run out would come
        // too late for this limit.
        EXPECT_LT(answer.took, std::chrono::seconds(10));
    }
}

TEST_F(CurlTransportTest, APostFromAnotherThreadWakesTheLoopWhileAnExchangeIsInFlight)
{
    // This exchange stays open behind the gate, so the loop sleeps with a socket to watch; the
    // post has to end that sleep although the socket stays quiet.
    transport->send(HttpRequest::get(url("/hold")), [](HttpResponse) {});
    ASSERT_TRUE(env.runUntil([&] { return recorder->count() == 1; }));

    std::atomic<bool> ran { false };
    const auto started = std::chrono::steady_clock::now();
    std::thread worker([&] {
        // Gives the main thread time to fall asleep in waitForWork first; a post made earlier
        // would not test the waking.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        env.runLoop().post([&] { ran = true; });
    });
    for (int wait = 0; wait < 20 && !ran; ++wait) {
        env.runLoop().waitForWork(30);
        env.pump();
    }
    // Joined before any check and before the captured variables go. A thread still joinable at its
    // destruction would end the program.
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(CurlTransportTest, UntrustedCertificateIsRefusedBeforeAnythingIsSent)
{
    // A second server with its own certificate, which no authority vouches for. Its handler would
    // record any request that got through.
    LoopbackServer stranger(writeSelfSignedCertificate(env.folder()));
    stranger.server().Post("/app/user/login", [recorder = recorder](const httplib::Request& request, httplib::Response&) {
        recorder->record(request);
    });

    const auto response = sendAndWait(HttpRequest::formPost(stranger.baseURL() + "/app/user/login", { { "password", "secret" } }));

    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->kind, TransportError::Kind::other);
    // The message has to name the certificate, which tells this refusal from other failures of the
    // same kind.
    EXPECT_THAT(response.error->message, HasSubstr("certificate"));
    // The check belongs to the TLS handshake, ahead of any HTTP data, so neither the path nor the
    // password was sent.
    EXPECT_TRUE(recorder->seen().empty());
}

// What has to arrive at the new address after a POST was redirected with this status.
struct RedirectCase {
    int status;
    std::string methodAfter;
    bool keepsBody;
};

// After 301, 302 and 303 the POST goes on as a GET without its body; 307 and 308 repeat both the
// method and the body.
TEST_F(CurlTransportTest, RedirectIsFollowedAsThePhonesClientDoes)
{
    // One handler serves all five cases: the number in the path becomes the status, so /from/307
    // answers with a 307 that leads to /to.
    loopback.server().Post(R"(/from/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_redirect("/to", std::stoi(request.matches[1]));
        response.set_header("X-Hop", "first");
        response.set_content("moved", "text/plain");
    });
    recordAndAnswer("/to", "arrived");

    const RedirectCase cases[] = { { 301, "GET", false }, { 302, "GET", false }, { 303, "GET", false }, { 307, "POST", true },
        { 308, "POST", true } };
    for (const auto& [status, methodAfter, keepsBody] : cases) {
        SCOPED_TRACE(status);
        const auto response = sendAndWait(HttpRequest::formPost(url("/from/" + std::to_string(status)), { { "k", "v" } }));

        ASSERT_FALSE(response.error) << response.error->message;
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, "arrived");
        // Headers of the redirecting answer must not mix with those of the final one, which the
        // caller takes them for.
        EXPECT_THAT(response.headers, ::testing::Not(Contains(Pair("X-Hop", "first"))));
        const auto seen = recorder->last();
        EXPECT_EQ(seen.method, methodAfter);
        EXPECT_EQ(seen.body, keepsBody ? "k=v" : "");
    }
}

// The address leads back to itself, so only a limit on the number of hops can end the exchange,
// and it has to end as a failure.
TEST_F(CurlTransportTest, EndlessRedirectsFail)
{
    loopback.server().Get("/loop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });

    const auto response = sendAndWait(HttpRequest::get(url("/loop")));

    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->kind, TransportError::Kind::other);
}

TEST_F(CurlTransportTest, CookieSetByOneAnswerGoesWithLaterRequestsOfTheSameTransport)
{
    loopback.server().Get("/app/user/imageVerify", [](const httplib::Request&, httplib::Response& response) {
        // Path=/ makes the cookie valid for the whole host; the later request goes to another path
        // and has to carry it too.
        response.set_header("Set-Cookie", "PHPSESSID=s3ss10n; Path=/");
        response.set_content("png", "image/png");
    });
    recordAndAnswer("/app/user/sendCode");

    ASSERT_FALSE(sendAndWait(HttpRequest::get(url("/app/user/imageVerify"))).error);
    ASSERT_FALSE(sendAndWait(HttpRequest::formPost(url("/app/user/sendCode"), { { "img_verify_code", "x7" } })).error);
    // Only the name and value go back to the server, without the Path attribute.
    EXPECT_EQ(recorder->last().header("Cookie"), "PHPSESSID=s3ss10n");

    // The jar belongs to its transport: a new one starts without the session.
    transport = std::make_unique<CurlTransport>(env.environment().runLoop);
    ASSERT_FALSE(sendAndWait(HttpRequest::formPost(url("/app/user/sendCode"), {})).error);
    EXPECT_EQ(recorder->last().header("Cookie"), "");
}

TEST_F(CurlTransportTest, DestroyingTheTransportAbortsRequestsAndDropsTheirCompletions)
{
    const int inFlight = 6;
    // Counts the living completions: each closure holds a copy of this pointer. With seven
    // requests sent the count can reach 8, the test's own included, and it falls back to 1 only
    // when every closure has been destroyed.
    auto held = std::make_shared<int>(0);
    int completions = 0;
    for (int i = 0; i < inFlight; ++i)
        transport->send(HttpRequest::get(url("/hold")), [&completions, held](HttpResponse) { ++completions; });
    // Waits until the server holds all six, so that the transport is destroyed with exchanges
    // really in flight.
    ASSERT_TRUE(env.runUntil([&] { return recorder->count() == static_cast<std::size_t>(inFlight); }));
    // Sent but not yet under way when the transport goes.
    transport->send(HttpRequest::get(url("/hold")), [&completions, held](HttpResponse) { ++completions; });

    // Returns while the server still holds every answer back: the exchanges were abandoned.
    transport.reset();
    // No handler has got past the gate, so reset() cannot have waited for answers.
    EXPECT_EQ(gate->passed(), 0u);
    // An upper bound, as the seventh request may or may not have reached the server.
    EXPECT_LE(recorder->seen().size(), static_cast<std::size_t>(inFlight + 1));

    // Gives any task left in the loop a chance to run; a completion among them would show in the
    // count.
    env.pump();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(CurlTransportTest, AnInteractiveRequestDoesNotWaitBehindSlowPictures)
{
    recordAndAnswer("/ping", "pong");
    // More than all the connections a host gets.
    const int slow = 10;
    int slowCompletions = 0;
    for (int i = 0; i < slow; ++i) {
        auto picture = HttpRequest::get(url("/hold?picture=" + std::to_string(i)));
        // Marks the request as one of those that may use only a share of the host's connections.
        picture.traffic = HttpRequest::Traffic::bulk;
        transport->send(std::move(picture), [&slowCompletions](HttpResponse) { ++slowCompletions; });
    }
    // Once the bulk share is full, the remaining pictures have to wait, and the server sees no
    // more than this number.
    ASSERT_TRUE(env.runUntil([&] { return recorder->count() == static_cast<std::size_t>(CurlTransport::maximumBulkPerHost); }));

    // Answered on a connection that pictures may not take, while every picture is still held at
    // the gate.
    EXPECT_EQ(sendAndWait(HttpRequest::get(url("/ping"))).body, "pong");
    EXPECT_EQ(slowCompletions, 0);
    EXPECT_EQ(gate->passed(), 0u);

    gate->open();
    // The waiting pictures move up as connections come free, so all ten complete and none is lost.
    EXPECT_TRUE(env.runUntil([&] { return slowCompletions == slow; }));
}

// A server gives each client a few connections: pictures, API requests and more all share six, and
// what finds them busy waits for one, in order.
TEST_F(CurlTransportTest, ConnectionsToAHostNeverPassSixWhateverRunsAtOnce)
{
    // The server keeps every connection for the whole test (no cap on requests, no idle close on a
    // busy machine), so each connection counted is one the transport chose to open.
    loopback.server().set_keep_alive_max_count(1000);
    loopback.server().set_keep_alive_timeout(60);
    auto inFlight = std::make_shared<InFlight>();
    loopback.server().Get("/busy", [gate = gate, inFlight](const httplib::Request&, httplib::Response& response) {
        // Entered before the gate and left after it, so a held request counts as running for as
        // long as it occupies its connection.
        inFlight->enter();
        gate->pass();
        inFlight->leave();
        response.set_content("done", "text/plain");
    });
    loopback.server().Post("/app/busy", [gate = gate, inFlight](const httplib::Request&, httplib::Response& response) {
        inFlight->enter();
        gate->pass();
        inFlight->leave();
        response.set_content(R"({"code":200})", "application/json");
    });
    int completions = 0;
    const int pictures = 12;
    const int calls = 8;
    for (int i = 0; i < pictures; ++i) {
        auto picture = HttpRequest::get(url("/busy?picture=" + std::to_string(i)));
        picture.traffic = HttpRequest::Traffic::bulk;
        // Adds 1 for a 200 and 0 for anything else, so the final count also proves that each
        // answer was a good one.
        transport->send(std::move(picture), [&completions](HttpResponse response) { completions += response.status == 200; });
    }
    for (int i = 0; i < calls; ++i)
        transport->send(HttpRequest::formPost(url("/app/busy"), { { "i", std::to_string(i) } }),
            [&completions](HttpResponse response) { completions += response.status == 200; });
    // Pictures alone stop at their share; the API calls have to fill the rest for the number to
    // reach the limit.
    ASSERT_TRUE(env.runUntil([&] { return inFlight->now() == static_cast<int>(CurlTransport::maximumConnectionsPerHost); }));

    gate->open();
    ASSERT_TRUE(env.runUntil([&] { return completions == pictures + calls; }, 30));
    // Checked after all 20 requests are done, so it also covers the rush of waiting ones once the
    // gate opened.
    EXPECT_LE(inFlight->most(), static_cast<int>(CurlTransport::maximumConnectionsPerHost));
    // Counts connections over the whole test, not just at one moment: one that was closed and
    // opened anew would count twice.
    EXPECT_LE(loopback.connectionCount(), static_cast<std::size_t>(CurlTransport::maximumConnectionsPerHost));
}

// The requests go one after another, each sent only when the one before has its answer, so a
// single connection can serve all three.
TEST_F(CurlTransportTest, AConnectionIsKeptAliveAndReusedForTheNextRequest)
{
    recordAndAnswer("/app/game/getModel", R"({"code":200})");

    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(sendAndWait(HttpRequest::formPost(url("/app/game/getModel"), { { "i", std::to_string(i) } })).status, 200);

    EXPECT_EQ(recorder->seen().size(), 3u);
    EXPECT_EQ(loopback.connectionCount(), 1u);
}

// Finished exchanges hand their libcurl handles on to later ones: nothing of an exchange goes with the
// next (method, body, headers, limits), whatever kind each is and however the earlier one ended.
TEST_F(CurlTransportTest, AnExchangeCarriesNothingOfTheOnesBeforeIt)
{
    recordAndAnswer("/one", "first");
    recordAndAnswer("/two", "second");
    auto post = HttpRequest::formPost(url("/one"), { { "k", "v" } });
    post.headers = { { "X-Only-Once", "yes" } };
    ASSERT_EQ(sendAndWait(post).body, "first");
    auto small = HttpRequest::get(url("/two"));
    // "second" has 6 bytes, so a limit of 2 makes this exchange fail. It checks that a failed
    // exchange leaves neither its limit nor its error behind.
    small.maximumBodyBytes = 2;
    ASSERT_TRUE(sendAndWait(small).error);

    // Sends a plain GET after a POST with an extra header and a GET with a tight limit; each of
    // those would show here if something were left over.
    const auto response = sendAndWait(HttpRequest::get(url("/two")));

    EXPECT_EQ(response.body, "second");
    const auto seen = recorder->last();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.body, "");
    EXPECT_EQ(seen.header("X-Only-Once"), "");
}

// Sends more requests at once than a host gets connections, so most have to wait their turn; none
// may be lost or sent twice.
TEST_F(CurlTransportTest, ManyConcurrentRequestsAllComplete)
{
    recordAndAnswer("/echo");
    const int count = 20;
    int completions = 0;
    for (int i = 0; i < count; ++i) {
        transport->send(HttpRequest::formPost(url("/echo"), { { "i", std::to_string(i) } }), [&](HttpResponse response) {
            EXPECT_EQ(response.status, 200);
            ++completions;
        });
    }
    ASSERT_TRUE(env.runUntil([&] { return completions == count; }));
    EXPECT_EQ(recorder->seen().size(), static_cast<std::size_t>(count));
}

TEST_F(CurlTransportTest, AnAnswerOverTheRequestsLimitIsATooLargeFailure)
{
    // One byte over the limit used below: 65536 + 1.
    const std::string big(64 * 1024 + 1, 'x');
    recordAndAnswer("/big", big);
    // Told by its length first, or only as the bytes come.
    loopback.server().Get("/big-unannounced", [big](const httplib::Request&, httplib::Response& response) {
        // A chunked answer has no Content-Length, so its size is known only as the pieces add up.
        // 65537 bytes go out as 16 pieces of 4096 and a last one of a single byte.
        response.set_chunked_content_provider("text/plain", [big](std::size_t, httplib::DataSink& sink) {
            for (std::size_t at = 0; at < big.size(); at += 4096)
                sink.write(big.data() + at, std::min<std::size_t>(4096, big.size() - at));
            sink.done();
            return true;
        });
    });
    for (const char* path : { "/big", "/big-unannounced" }) {
        SCOPED_TRACE(path);
        auto request = HttpRequest::get(url(path));
        request.maximumBodyBytes = 64 * 1024;
        const auto response = sendAndWait(request);
        ASSERT_TRUE(response.error);
        EXPECT_EQ(response.error->kind, TransportError::Kind::tooLarge);
        // The part that came before the limit was passed is not handed over, so nobody can take it
        // for the whole.
        EXPECT_TRUE(response.body.empty());

        // The limit itself is allowed: a body of exactly this many bytes passes.
        request.maximumBodyBytes = big.size();
        EXPECT_EQ(sendAndWait(request).body, big);
    }
    // The default limit is 8 MiB, 8388608 bytes.
    EXPECT_EQ(HttpRequest::get("x").maximumBodyBytes, 8u * 1024 * 1024);
}

TEST_F(CurlTransportTest, PicturesOnAHostThatNeverAnswersDelayNoRequest)
{
    recordAndAnswer("/app/user/get_auth_code", R"({"code":200,"data":"c0de"})");
    // Moves the transport out of the fixture so that the picture loader and the test's own request
    // go through the same one. The fixture's pointer is empty from here on, so sendAndWait()
    // cannot be used in this test.
    std::shared_ptr<HttpTransport> shared = std::move(transport);
    env.environment().transport = shared;
    platform::graphics::WebImageLoader pictures(env.folder() / "pictures");
    int pictureCompletions = 0;
    // More pictures than the host's connections: they keep to their share.
    const int count = 10;
    for (int i = 0; i < count; ++i)
        pictures.load(url("/hold") + "?guide=" + std::to_string(i), [&](auto, int) { ++pictureCompletions; });
    // Reaching exactly the bulk share shows that the loader marks its requests as bulk.
    ASSERT_TRUE(env.runUntil([&] { return recorder->count() == static_cast<std::size_t>(CurlTransport::maximumBulkPerHost); }));

    std::optional<HttpResponse> answer;
    shared->send(HttpRequest::formPost(url("/app/user/get_auth_code"), {}), [&](HttpResponse response) { answer = std::move(response); });
    ASSERT_TRUE(env.runUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(pictureCompletions, 0);

    gate->open();
    // Every load gets its completion, even though the text "late" that comes back is no picture.
    EXPECT_TRUE(env.runUntil([&] { return pictureCompletions == count; }));
}

// A connection that ends after the server read a POST, with no answer, may have carried out what the
// POST asked: libcurl would send it again on another kept connection, up to six times in all. It goes
// once, and fails.
TEST_F(CurlTransportTest, APostWhoseConnectionEndsWithoutAnAnswerIsSentOnceAndFails)
{
    DroppingServer server;
    // Kept connections to go back to, as after a screen's requests.
    int warm = 0;
    // Sent together, so that several connections are open at once and can be kept afterwards.
    for (int i = 0; i < 6; ++i)
        transport->send(HttpRequest::get(server.url("/warm")), [&warm](HttpResponse response) { warm += response.status == 200; });
    ASSERT_TRUE(env.runUntil([&] { return warm == 6; }));

    // Covers each way of building a POST, since their bodies are handed over differently.
    for (const auto& request : { HttpRequest::formPost(server.url("/claim"), { { "gift_id", "7" } }), HttpRequest::rawPost(server.url("/claim"), "bytes"),
             HttpRequest::multipartPost(server.url("/claim"), { { "token", "t" } }, { "head_imag", "head_imag.png", "image/png", "png" }) }) {
        const int before = server.drops();
        const auto response = sendAndWait(request);
        ASSERT_TRUE(response.error);
        EXPECT_EQ(response.error->kind, TransportError::Kind::other) << response.error->message;
        // A repeated try would be dropped by the server as well and counted, giving before + 2 or
        // more.
        EXPECT_EQ(server.drops(), before + 1);
    }
    // A GET may be asked again: it changes nothing.
    EXPECT_EQ(sendAndWait(HttpRequest::get(server.url("/warm"))).status, 200);
}

// A kept connection that the server ended while it was idle is found dead before anything is written
// on it: the request goes on a fresh connection and is answered.
TEST_F(CurlTransportTest, AKeptConnectionTheServerEndedMeanwhileIsNotUsedAndThePostIsAnswered)
{
    DroppingServer server("/claim", DroppingServer::AfterAnAnswer::close);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const auto response = sendAndWait(HttpRequest::formPost(server.url("/app/user/userinfo"), { { "i", std::to_string(i) } }));
        ASSERT_FALSE(response.error) << response.error->message;
        EXPECT_EQ(response.status, 200);
        // Waits until the server has really closed the connection; otherwise the next request
        // could go out on it too early and the test would check another case.
        ASSERT_TRUE(env.runUntil([&] { return server.closedAfterAnswers() == i; }));
    }
    EXPECT_EQ(server.answers(), 3);
    // One connection for each answer: no request was tried on a connection that had already ended.
    EXPECT_EQ(server.connections(), 3);
}

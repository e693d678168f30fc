#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::testing {

// A bare HTTP/1.1 server on 127.0.0.1, on a port the system picks, that keeps its connections open
// and answers `answerBody` (as JSON) to every request but a POST whose path is `dropPath`: that one it
// reads whole, counts, and answers by closing the connection, as a server that dies or a proxy that
// drops the line does to a request it may well have acted on. It can also close each connection
// right after its first answer, as a server ends an idle one.
//
// It serves on threads of its own from the moment the constructor returns; the destructor ends every
// connection and waits for them.
class DroppingServer {
public:
    enum class AfterAnAnswer { keepOpen, close };

    explicit DroppingServer(std::string dropPath = "/claim", AfterAnAnswer afterAnAnswer = AfterAnAnswer::keepOpen,
        std::string answerBody = R"({"code":200,"msg":"ok"})");
    ~DroppingServer();
    DroppingServer(const DroppingServer&) = delete;
    DroppingServer& operator=(const DroppingServer&) = delete;

    // "http://127.0.0.1:<port>", without a trailing slash.
    std::string baseURL() const;
    std::string url(const std::string& path) const { return baseURL() + path; }

    // The POSTs to the dropped path read so far; the requests answered; the connections accepted; the
    // connections closed after their answer.
    int drops() const { return m_drops; }
    int answers() const { return m_answers; }
    int connections() const { return m_connections; }
    int closedAfterAnswers() const { return m_closedAfterAnswers; }

private:
    void acceptAll();
    void serve(int connection);

    std::string m_dropPath;
    AfterAnAnswer m_afterAnAnswer;
    std::string m_answerBody;
    int m_listener { -1 };
    int m_port { 0 };
    std::atomic<bool> m_stopping { false };
    std::atomic<int> m_drops { 0 };
    std::atomic<int> m_answers { 0 };
    std::atomic<int> m_connections { 0 };
    std::atomic<int> m_closedAfterAnswers { 0 };
    std::mutex m_mutex;
    std::vector<int> m_open;
    std::vector<std::thread> m_workers;
    std::thread m_acceptor;
};

} // namespace platform::testing

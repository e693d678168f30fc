#pragma once

namespace httplib {
class Server;
}

namespace demo {

class DemoServer;

// One area of the demo server (accounts, games, gifts, ...): it registers its API handlers with the
// server when it is made, keeps its own state under its own lock, and may serve other addresses
// (pictures, pages) when the server is attached.
class DemoArea {
public:
    explicit DemoArea(DemoServer& server)
        : m_server(server)
    {
    }
    virtual ~DemoArea() = default;
    DemoArea(const DemoArea&) = delete;
    DemoArea& operator=(const DemoArea&) = delete;

    virtual void attach(httplib::Server&) { }

protected:
    DemoServer& server() const { return m_server; }

private:
    DemoServer& m_server;
};

} // namespace demo

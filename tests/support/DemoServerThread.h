#pragma once

#include "server/DemoServer.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

// The demo operator server on a loopback port the system picks, served from a thread of the test's
// process for the object's lifetime.
class DemoServerThread {
public:
    explicit DemoServerThread(const std::filesystem::path& fixtures)
        : m_demo(fixtures)
    {
        m_demo.attach(m_server);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0)
            throw std::runtime_error("cannot bind a loopback port");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (int i = 0; i < 2000 && !m_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DemoServerThread()
    {
        m_server.stop();
        m_thread.join();
    }
    DemoServerThread(const DemoServerThread&) = delete;
    DemoServerThread& operator=(const DemoServerThread&) = delete;

    int port() const { return m_port; }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    demo::DemoServer& demo() { return m_demo; }

private:
    demo::DemoServer m_demo;
    httplib::Server m_server;
    int m_port { 0 };
    std::thread m_thread;
};

#pragma once

#include "platform/testing/TemporaryFolder.h"

#include <sys/types.h>

#include <string>

// The demo operator server as a process of its own on a free port of 127.0.0.1, as `make run` starts
// it, for the benchmarks that talk to it. Its log goes to a file in a folder of its own; the server
// is stopped when the object goes.
class DemoServerProcess {
public:
    DemoServerProcess();
    ~DemoServerProcess();
    DemoServerProcess(const DemoServerProcess&) = delete;
    DemoServerProcess& operator=(const DemoServerProcess&) = delete;

    // "http://127.0.0.1:<port>".
    const std::string& baseURL() const { return m_baseURL; }

private:
    void stop();

    platform::testing::TemporaryFolder m_folder { "gamebox-bench-server" };
    pid_t m_pid { -1 };
    std::string m_baseURL;
};

#include "server/DemoServer.h"

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    int port = 8650;
    std::string fixtures = GAMEBOX_DEFAULT_FIXTURES;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (argument == "--fixtures" && i + 1 < argc) {
            fixtures = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--port N] [--fixtures DIR]\n", argv[0]);
            return 2;
        }
    }
    demo::DemoServer demoServer(fixtures);
    httplib::Server server;
    demoServer.attach(server);
    std::printf("gamebox demo server on http://127.0.0.1:%d (fixtures %s)\n", port, fixtures.c_str());
    std::fflush(stdout);
    if (!server.listen("127.0.0.1", port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    return 0;
}

// The web engine's own process: it runs WebKitGTK for the web views of the program that started it,
// which asks over the channel on descriptor 3. It leaves the moment that channel closes: the program
// has gone, and nothing here is worth an orderly end (WebKit's own processes and the private display
// go with it).

#include "platform/core/Clock.h"
#include "platform/core/Environment.h"
#include "platform/core/MessageChannel.h"
#include "platform/core/RunLoop.h"
#include "platform/web/WebEngineServer.h"
#include "platform/webkit/WebKitEngineFactory.h"
#include "platform/webkit/WebKitSession.h"

#include <signal.h>
#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    constexpr const char* usage
        = "usage: %s --data-folder FOLDER --cache-folder FOLDER [--screen WIDTHxHEIGHT] [--unresponsive-seconds SECONDS] (the channel on descriptor 3)\n";
    std::string dataFolder;
    std::string cacheFolder;
    double unresponsiveSeconds = platform::web::WebEngineFactory::unresponsiveSeconds;
    int screenWidth = 0;
    int screenHeight = 0;
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string option = argv[index];
        if (option == "--data-folder") {
            dataFolder = argv[index + 1];
        } else if (option == "--cache-folder") {
            cacheFolder = argv[index + 1];
        } else if (option == "--screen" && std::sscanf(argv[index + 1], "%dx%d", &screenWidth, &screenHeight) == 2 && screenWidth > 0
            && screenHeight > 0) {
            platform::webkit::WebKitSession::setPrivateScreen(screenWidth, screenHeight);
        } else if (option == "--unresponsive-seconds" && std::sscanf(argv[index + 1], "%lf", &unresponsiveSeconds) == 1
            && unresponsiveSeconds > 0) {
            continue;
        } else {
            std::fprintf(stderr, usage, argv[0]);
            return 2;
        }
    }
    if (dataFolder.empty() || cacheFolder.empty()) {
        std::fprintf(stderr, usage, argv[0]);
        return 2;
    }
    // Should the program die without closing the channel, this process goes too.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);

    using namespace platform;
    auto environment = std::make_shared<core::Environment>();
    environment->runLoop = std::make_shared<core::RunLoop>(std::make_shared<core::SteadyClock>());
    core::EnvironmentScope scope(environment);

    auto channel = std::make_shared<core::MessageChannel>(core::UniqueDescriptor(3), environment->runLoop);
    if (!channel->isOpen()) {
        std::fprintf(stderr, "%s: no channel on descriptor 3\n", argv[0]);
        return 2;
    }
    web::WebEngineServer server(channel, std::make_shared<webkit::WebKitEngineFactory>(dataFolder, cacheFolder, unresponsiveSeconds), [] { std::_Exit(0); });
    environment->runLoop->run();
    return 0;
}

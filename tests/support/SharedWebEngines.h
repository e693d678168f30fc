#pragma once

#include "platform/testing/TemporaryFolder.h"
#include "platform/web/RemoteWebEngineFactory.h"
#include "platform/web/WebEngineHostConnection.h"

#include <filesystem>
#include <memory>
#include <string>

// Where the one WebKit of a test executable keeps its website data.
inline const platform::testing::TemporaryFolder& sharedWebEnginesFolder()
{
    static const platform::testing::TemporaryFolder folder("gamebox-webkit-test");
    return folder;
}

// One web engine process for every test of an executable, as the app has one: its WebKit context and
// its one web process serve each test's environment in turn, and starting them is the dear part.
// `hostPath` is the engine's program.
inline std::shared_ptr<platform::web::RemoteWebEngineFactory> sharedWebEngines(const std::string& hostPath)
{
    using platform::web::RemoteWebEngineFactory;
    // Never destroyed: the engine's process ends with this one.
    static auto* engines = new std::shared_ptr<RemoteWebEngineFactory>(std::make_shared<RemoteWebEngineFactory>([hostPath](std::string& error) {
        return platform::web::WebEngineHostConnection::launch(hostPath,
            RemoteWebEngineFactory::hostArguments(sharedWebEnginesFolder().path() / "data", sharedWebEnginesFolder().path() / "cache"), error);
    }));
    return *engines;
}

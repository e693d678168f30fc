#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <typeindex>

namespace platform::net {
class HttpTransport;
}

namespace platform::web {
class WebEngineFactory;
}

namespace platform::sdk {
class VideoPlayerFactory;
}

namespace platform::core {

class Application;
class Bundle;
class Device;
class Keychain;
class NotificationCenter;
class Pasteboard;
class Reachability;
class RunLoop;
class UserDefaults;
class WorkQueue;

// Where the app keeps its files; the host chooses the data folder, tests use a fresh temporary one.
struct FileLocations {
    std::filesystem::path dataFolder;

    std::filesystem::path caches() const { return dataFolder / "Library" / "Caches"; }
    std::filesystem::path documents() const { return dataFolder / "Documents"; }
    std::filesystem::path defaultsFile() const { return dataFolder / "Library" / "Preferences" / "defaults.json"; }
    std::filesystem::path keychainFile() const { return dataFolder / "keychain.json"; }
};

// Every shared dependency of the app in one record. The host installs the real one; a test installs
// its own with an EnvironmentScope. There is no other hidden global.
struct Environment {
    std::shared_ptr<RunLoop> runLoop;
    std::shared_ptr<net::HttpTransport> transport;
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<Keychain> keychain;
    std::shared_ptr<NotificationCenter> notifications;
    std::shared_ptr<Bundle> bundle;
    std::shared_ptr<Device> device;
    std::shared_ptr<Pasteboard> pasteboard;
    std::shared_ptr<Application> application;
    std::shared_ptr<Reachability> reachability;
    std::shared_ptr<WorkQueue> globalQueue;
    // Decodes downloaded pictures off the main thread; without one (in tests) they are decoded on a
    // later turn of the main loop, so that a test decides when they arrive.
    std::shared_ptr<WorkQueue> pictureDecoding;
    // Makes the engines of web views; none gives every web view the recording engine.
    std::shared_ptr<web::WebEngineFactory> webEngines;
    // Makes video players: the host's decode real video, tests' record. Needed once a video plays.
    std::shared_ptr<sdk::VideoPlayerFactory> videoPlayers;
    FileLocations files;

    // The app's single shared instances live here, one per environment, so each test starts afresh.
    // Made on first use.
    template<typename T>
    std::shared_ptr<T> shared()
    {
        auto& slot = m_shared[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return std::static_pointer_cast<T>(slot);
    }
    // The instance if one was made, else null.
    template<typename T>
    std::shared_ptr<T> existing() const
    {
        auto found = m_shared.find(std::type_index(typeid(T)));
        return found == m_shared.end() ? nullptr : std::static_pointer_cast<T>(found->second);
    }

    // The installed environment; installing none first is a programming error.
    static Environment& current();
    static bool isInstalled();

private:
    std::map<std::type_index, std::shared_ptr<void>> m_shared;
};

// Installs an environment for its lifetime and restores the previous one after.
class EnvironmentScope {
public:
    explicit EnvironmentScope(std::shared_ptr<Environment> environment);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    std::shared_ptr<Environment> m_previous;
};

} // namespace platform::core

/*
 * Builds a whole environment inside a temporary folder, installs it through a scope and takes it
 * down again in a fixed order. The run loop comes before the server, the defaults and the work
 * queue, which are all given it, and the scope comes last, when the rest is filled in. On the way
 * out the queue goes first, then the scope, and the folder last of all.
 */
#include "platform/testing/TestEnvironment.h"

#include "platform/core/Application.h"
#include "platform/core/Bundle.h"
#include "platform/core/Device.h"
#include "platform/core/FileIO.h"
#include "platform/core/Keychain.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Pasteboard.h"
#include "platform/core/Reachability.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/WorkQueue.h"
#include "platform/testing/LibraryWarnings.h"

namespace platform::testing {

TestEnvironment::TestEnvironment(const std::filesystem::path& bundleSource)
    : m_folder(std::make_unique<TemporaryFolder>())
    , m_environment(std::make_shared<core::Environment>())
    , m_libraryWarningsMark(LibraryWarnings::watch())
{
    auto& environment = *m_environment;
    environment.files.dataFolder = folder() / "data";
    std::filesystem::create_directories(environment.files.caches());
    std::filesystem::create_directories(environment.files.documents());

    const auto bundle = bundleFolder();
    // Copying a folder creates the target itself; without a source the call below makes an empty
    // bundle, and after a copy it changes nothing.
    if (!bundleSource.empty())
        std::filesystem::copy(bundleSource, bundle, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(bundle);

    environment.runLoop = std::make_shared<core::RunLoop>(std::make_shared<core::ManualClock>());
    m_server = std::make_shared<FakeServer>(environment.runLoop);
    environment.transport = m_server;
    environment.defaults = std::make_shared<core::UserDefaults>(environment.files.defaultsFile(), environment.runLoop);
    environment.keychain = std::make_shared<core::Keychain>(environment.files.keychainFile());
    environment.notifications = std::make_shared<core::NotificationCenter>();
    environment.bundle = std::make_shared<core::Bundle>(bundle);
    environment.device = std::make_shared<core::Device>();
    environment.pasteboard = std::make_shared<core::Pasteboard>();
    environment.application = std::make_shared<core::Application>();
    // A handler that does nothing lets the test go on when the app asks to terminate.
    environment.application->setTerminateHandler([](int) {});
    environment.reachability = std::make_shared<core::Reachability>();
    // A fixed answer keeps tests independent of the network of the machine they run on.
    environment.reachability->setForcedAnswer(true);
    environment.globalQueue = std::make_shared<core::WorkQueue>("global", 2, environment.runLoop);
    m_videoPlayers = std::make_shared<RecordingVideoPlayerFactory>();
    environment.videoPlayers = m_videoPlayers;
    m_scope = std::make_unique<core::EnvironmentScope>(m_environment);
}

TestEnvironment::~TestEnvironment()
{
    // Work still queued may refer to this environment; finish it before the folder goes.
    m_environment->globalQueue.reset();
    m_scope.reset();
    // Read after the queue and the scope are released, so that warnings logged during their
    // teardown count too.
    for (const auto& warning : LibraryWarnings::since(m_libraryWarningsMark))
        ADD_FAILURE() << "a library logged through GLib while the test ran: " << warning;
}

bool TestEnvironment::runUntil(const std::function<bool()>& condition, double limitSeconds)
{
    if (runLoop().runUntil(condition, limitSeconds))
        return true;
    // This records a failure but does not leave the test, so a caller that cannot go on must look
    // at the answer.
    ADD_FAILURE() << "the awaited condition did not hold within " << limitSeconds << " s of real time";
    return false;
}

void TestEnvironment::setBundleSettings(const nlohmann::ordered_json& settings)
{
    // The merge works on a copy and at the top level only: a setting whose value is an object
    // replaces the old object whole.
    auto info = m_environment->bundle->infoDictionary();
    for (const auto& [key, value] : settings.items())
        info[key] = value;
    core::FileIO::writeAtomically(bundleFolder() / "Info.json", info.dump(2));
}

void TestEnvironment::relaunchDefaults()
{
    // The app ended in order: the last turn's changes were written before it did.
    m_environment->defaults->synchronize();
    // The new object is built from the same file, which is why the old one has to write first.
    // Code that kept the old pointer still holds the old object.
    m_environment->defaults = std::make_shared<core::UserDefaults>(m_environment->files.defaultsFile(), m_environment->runLoop);
}

} // namespace platform::testing

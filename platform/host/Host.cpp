#include "platform/host/Host.h"

#include "platform/core/Application.h"
#include "platform/core/Bundle.h"
#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/core/FileIO.h"
#include "platform/core/Keychain.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Pasteboard.h"
#include "platform/core/Reachability.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/WorkQueue.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/TextLayout.h"
#include "platform/host/HeadlessLoop.h"
#include "platform/host/HostOptions.h"
#include "platform/host/StopSignals.h"
#include "platform/host/TerminalShell.h"
#include "platform/host/Tour.h"
#include "platform/host/TourRunner.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/host/WindowDriver.h"
#include "platform/host/WindowDump.h"
#include "platform/net/CurlTransport.h"
#include "platform/sdk/CarrierLogin.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WechatApi.h"
#include "platform/ui/ApplicationDelegate.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::host {

namespace {

std::filesystem::path userDataFolder(const std::string& programName)
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / programName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / programName;
    return std::filesystem::current_path() / ("." + programName);
}

bool displayIsPresent()
{
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" }) {
        if (const char* value = std::getenv(name); value && *value)
            return true;
    }
    return false;
}

// The environment a real run uses: real time, real HTTP, files in the data folder.
std::shared_ptr<core::Environment> makeEnvironment(const HostOptions& options)
{
    auto environment = std::make_shared<core::Environment>();
    environment->files.dataFolder = options.data;

    environment->runLoop = std::make_shared<core::RunLoop>(std::make_shared<core::SteadyClock>());
    environment->transport = std::make_shared<net::CurlTransport>(environment->runLoop, options.connectTo);
    environment->defaults = std::make_shared<core::UserDefaults>(environment->files.defaultsFile(), environment->runLoop);
    environment->keychain = std::make_shared<core::Keychain>(environment->files.keychainFile());
    environment->notifications = std::make_shared<core::NotificationCenter>();
    environment->bundle = std::make_shared<core::Bundle>(options.bundle);
    environment->device = std::make_shared<core::Device>(options.device == HostOptions::DeviceKind::classic
            ? core::DeviceProfile::classic()
            : core::DeviceProfile::homeIndicator());
    environment->pasteboard = std::make_shared<core::Pasteboard>();
    environment->application = std::make_shared<core::Application>();
    for (const auto& scheme : options.openableSchemes)
        environment->application->setCanOpenScheme(scheme, true);
    if (options.outsideApps) {
        for (const char* scheme : { "mqq", "mqqapi", "weixin", "alipay", "alipays" })
            environment->application->setCanOpenScheme(scheme, true);
    }
    environment->reachability = std::make_shared<core::Reachability>();
    environment->globalQueue = std::make_shared<core::WorkQueue>("global", 2, environment->runLoop);
    environment->pictureDecoding = std::make_shared<core::WorkQueue>("pictures", 1, environment->runLoop);
    return environment;
}

// Everything that runs between launch and exit, with the environment installed. Answers the exit status.
int runApp(const HostOptions& options, const HostConfiguration& configuration, const Tour& tour, StopSignals& stopSignals)
{
    auto& environment = core::Environment::current();
    WindowDriver driver(*environment.runLoop);
    std::unique_ptr<HostLoop> loop;
    const bool inWindow = !options.headless && configuration.makeDesktopLoop && displayIsPresent();
    if (inWindow) {
        // A display that is named must show the window: an app running where nobody sees it would
        // wait for ever for a person.
        std::string error;
        loop = configuration.makeDesktopLoop(*environment.runLoop, driver, options.scale, error);
        if (!loop) {
            std::cerr << configuration.programName << ": " << error << "; --headless runs the app without a window\n";
            return 2;
        }
    } else {
        loop = std::make_unique<HeadlessLoop>(*environment.runLoop);
    }
    HostLoop* const endsHere = loop.get();
    environment.application->setTerminateHandler([endsHere](int code) { endsHere->end(code); });
    // Asked to stop, the app ends as when its window is closed.
    stopSignals.deliverTo(environment.runLoop.get(), [endsHere](int signal) { endsHere->stop(signal); });

    auto delegate = configuration.makeDelegate();
    environment.application->setDelegate(delegate);
    const bool launched = delegate->didFinishLaunching(nlohmann::json::object());
    driver.pump();

    int status = 0;
    if (!launched) {
        std::cerr << configuration.programName << ": the app did not launch\n";
        status = 1;
    } else if (!options.tour.empty()) {
        TourRunner runner(driver, *loop, options.shots, { .numberShots = options.numberShots, .logSteps = options.verbose });
        const auto result = runner.run(tour, std::cout);
        switch (result.outcome) {
        case TourResult::Outcome::passed:
            std::cout << "tour passed" << std::endl;
            break;
        case TourResult::Outcome::failed:
            std::cerr << "tour failed: " << result.message;
            status = 1;
            break;
        case TourResult::Outcome::stopped:
            // As a shell reports a program that a signal ended.
            std::cout << "tour stopped " << result.message << std::endl;
            status = 128 + loop->stopSignal().value_or(SIGINT);
            break;
        }
    } else if (!inWindow && ::isatty(STDIN_FILENO)) {
        TerminalShell shell(driver, *loop, options.shots);
        shell.run(STDIN_FILENO, std::cout);
    } else {
        // Until the window is closed, or the process is stopped.
        loop->runUntil([] { return false; }, std::numeric_limits<double>::infinity());
    }

    if (!options.dump.empty() && !WindowDump::write(driver, options.dump)) {
        std::cerr << configuration.programName << ": cannot write " << options.dump << "\n";
        status = status ? status : 1;
    }
    if (status == 0 && loop->exitCode())
        status = *loop->exitCode();
    // Whoever started the app can tell that the window showed it.
    if (inWindow && options.verbose)
        std::cout << "drew " << loop->framesPresented() << " frames" << std::endl;

    // The screens go while the environment they were built in is still installed.
    environment.application->setTerminateHandler({});
    stopSignals.deliverTo(nullptr, {});
    environment.application->setDelegate(nullptr);
    delegate.reset();
    driver.pump();
    return status;
}

} // namespace

int Host::main(int argc, char** argv, const HostConfiguration& configuration)
{
    const auto parsed = HostOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << configuration.programName << ": " << parsed.error << "\n"
                  << HostOptions::usage(configuration.programName);
        return 2;
    }
    HostOptions options = *parsed.options;
    if (options.help) {
        std::cout << HostOptions::usage(configuration.programName);
        return 0;
    }
    if (options.bundle.empty())
        options.bundle = configuration.defaultBundle;
    if (options.data.empty())
        options.data = userDataFolder(configuration.programName);
    if (options.shots.empty())
        options.shots = ".";
    if (!std::filesystem::is_regular_file(options.bundle / "Info.json")) {
        std::cerr << configuration.programName << ": no app bundle at " << options.bundle << " (it needs an Info.json)\n";
        return 2;
    }
    // An app that cannot keep its files would forget the consent, the login and the settings
    // without saying so: every folder it writes to must take a file.
    const core::FileLocations files { options.data };
    for (const auto& folder : { options.data, files.defaultsFile().parent_path(), files.caches(),
             files.keychainFile().parent_path(), files.documents() }) {
        if (!core::FileIO::makeFolders(folder) || !core::FileIO::canWriteIn(folder)) {
            std::cerr << configuration.programName << ": cannot keep the app's files in " << folder << "\n";
            return 2;
        }
    }
    // The files hold the login: no other user may read them, those of earlier versions included,
    // nor anything the process makes from here on (the web engine's files too).
    ::umask(077);
    core::FileIO::makePrivate(options.data);

    Tour tour;
    if (!options.tour.empty()) {
        const auto text = core::FileIO::read(options.tour);
        if (!text) {
            std::cerr << configuration.programName << ": cannot read the tour " << options.tour << "\n";
            return 2;
        }
        auto parsedTour = Tour::parse(*text);
        if (!parsedTour.ok()) {
            std::cerr << configuration.programName << ": " << options.tour.string() << ", " << parsedTour.error << "\n";
            return 2;
        }
        tour = std::move(parsedTour.tour);
        // A tour names its pictures beside itself, wherever it is run from.
        for (auto& step : tour.steps) {
            if (step.kind == TourStep::Kind::pick && std::filesystem::path(step.text).is_relative())
                step.text = (options.tour.parent_path() / step.text).string();
        }
    }

    // Before makeEnvironment, which starts the first threads.
    StopSignals stopSignals;
    // Every frame draws the status bar's time, in the system font's semibold weight: that font
    // loads while the app starts. The app's other fonts load when first used.
    graphics::TextLayout::prepareFonts({ graphics::Font::system(17, graphics::Font::Weight::semibold) });
    auto environment = makeEnvironment(options);
    // The first frame fills the screen, and so does the launch image it shows: their memory is
    // faulted in on a thread while the app launches, where each took a full screen of page faults
    // on the way to the first frame.
    const auto& screen = environment->device->profile();
    graphics::Bitmap::prepare({ screen.screenWidth, screen.screenHeight }, screen.scale, 2);
    if (options.webEngine == HostOptions::WebEngineKind::webkit && configuration.makeWebEngines)
        environment->webEngines = configuration.makeWebEngines();
    if (configuration.makeVideoPlayers)
        environment->videoPlayers = configuration.makeVideoPlayers();
    if (!options.baseURL.empty() && !configuration.serverAddressSetting.empty())
        environment->bundle->overrideInfoDictionaryKey(configuration.serverAddressSetting, options.baseURL);
    core::EnvironmentScope scope(environment);
    // The photos and the camera are the desktop's picture files, which the tour or the shell hands
    // to the picker on screen.
    for (auto source : { ui::ImagePickerSourceType::photoLibrary, ui::ImagePickerSourceType::savedPhotosAlbum, ui::ImagePickerSourceType::camera })
        ui::ImagePickerController::setSourceTypeAvailable(source, true);
    // Nothing plays the carrier, QQ or WeChat in the running app: their stand-ins answer by themselves,
    // each with a proof that its service vouches for.
    sdk::CarrierLogin::current().setAnswersOnItsOwn(true);
    sdk::QQApi::current().setAnswersOnItsOwn(true);
    sdk::WechatApi::current().setAnswersOnItsOwn(true);
    const int status = runApp(options, configuration, tour, stopSignals);
    // An app that ends at once (a window that cannot open) must not leave the fonts' thread working
    // while the process takes the font libraries down.
    graphics::TextLayout::finishPreparingFonts();
    return status;
}

} // namespace platform::host

#pragma once

#include "platform/core/RecentRecords.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class ApplicationDelegate;
class Window;
}

namespace platform::core {

// What the system offers the running app: the key window, handing URLs to other apps, the idle
// timer, the moves between foreground and background, and the process exit. Everything handed out is
// recorded for tests and the headless host.
class Application {
public:
    // Posted (no sender, no user info) when the app has gone to the background, and when it is about
    // to come back to the foreground.
    static constexpr const char* didEnterBackgroundNotification = "ApplicationDidEnterBackground";
    static constexpr const char* willEnterForegroundNotification = "ApplicationWillEnterForeground";

    struct OpenRequest {
        std::string url;
        bool universalLinksOnly { false };
    };

    Application();

    static Application& current();

    // The app's delegate, kept for the life of the process; the host installs it before launch.
    const std::shared_ptr<ui::ApplicationDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<ui::ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }

    std::shared_ptr<ui::Window> keyWindow() const { return m_keyWindow.lock(); }
    void setKeyWindow(const std::shared_ptr<ui::Window>& window) { m_keyWindow = window; }

    // The completion runs on the next turn of the main queue with whether an app took the URL. From a
    // work queue's task, the URL is handed over on the main thread's next turn.
    void openURL(const std::string& url, bool universalLinksOnly = false, std::function<void(bool)> completion = {});
    bool canOpenURL(const std::string& url) const;
    // Which schemes have an app to take them ("http" and "https" always do unless told otherwise).
    void setCanOpenScheme(const std::string& scheme, bool canOpen);
    // The newest of the addresses handed over.
    const RecentRecords<OpenRequest>& openedURLs() const { return m_opened; }

    // Another app opens this one with `url`: the stand-ins of outside services that watch for their
    // return hear it first (each in the order it started watching), then the app delegate's openURL
    // routes it. Answers the delegate's answer (false without a delegate).
    bool openWithURL(const std::string& url);
    // Lets an outside service's stand-in hear every URL the app is opened with, before the app does,
    // while `watcher` lives.
    void watchReturnedURLs(std::weak_ptr<std::function<void(const std::string&)>> watcher);

    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool disabled) { m_idleTimerDisabled = disabled; }

    // The system moves the app (the desktop window is minimised or restored, a tour says so). Each
    // move is announced once; a move to where the app already is does nothing.
    bool isInBackground() const { return m_inBackground; }
    void enterBackground();
    void enterForeground();

    // Ends the process through the handler: std::exit in production, a recorder in tests.
    void terminate(int code);
    void setTerminateHandler(std::function<void(int)> handler) { m_terminate = std::move(handler); }

    static std::string schemeOf(const std::string& url);

private:
    std::shared_ptr<ui::ApplicationDelegate> m_delegate;
    std::weak_ptr<ui::Window> m_keyWindow;
    std::map<std::string, bool> m_openableSchemes;
    RecentRecords<OpenRequest> m_opened;
    std::vector<std::weak_ptr<std::function<void(const std::string&)>>> m_returnWatchers;
    bool m_idleTimerDisabled { false };
    bool m_inBackground { false };
    std::function<void(int)> m_terminate;
};

} // namespace platform::core

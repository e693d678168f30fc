#include "platform/webkit/WebKitSession.h"

#include "platform/core/RunLoop.h"
#include "platform/host/VirtualDisplay.h"
#include "platform/webkit/GLibEventSource.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>

namespace platform::webkit {

namespace {

bool displayIsPresent()
{
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" }) {
        if (const char* value = std::getenv(name); value && *value)
            return true;
    }
    return false;
}

// GTK is set up once a process and keeps its display to the end, so the display it was given stays
// as long: a private server started for it goes when the process does.
bool startGtk(std::string& error)
{
    static std::unique_ptr<host::VirtualDisplay> privateDisplay;
    static bool started = false;
    static std::string failure;
    if (started || !failure.empty()) {
        error = failure;
        return started;
    }
    if (!displayIsPresent()) {
        privateDisplay = host::VirtualDisplay::start(failure);
        if (!privateDisplay) {
            error = failure;
            return false;
        }
        // The web engine's own processes find the display the same way.
        g_setenv("DISPLAY", privateDisplay->name().c_str(), TRUE);
        g_setenv("GDK_BACKEND", "x11", TRUE);
    }
    started = gtk_init_check(nullptr, nullptr);
    if (!started)
        error = failure = "GTK cannot open the display";
    return started;
}

} // namespace

std::shared_ptr<WebKitSession> WebKitSession::start(core::RunLoop& runLoop, const std::filesystem::path& dataFolder,
    const std::filesystem::path& cacheFolder, std::string& error)
{
    if (!startGtk(error))
        return nullptr;
    std::shared_ptr<WebKitSession> session(new WebKitSession(runLoop));

    std::error_code ignored;
    std::filesystem::create_directories(dataFolder, ignored);
    std::filesystem::create_directories(cacheFolder, ignored);
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", dataFolder.c_str(),
        "base-cache-directory", cacheFolder.c_str(), nullptr);
    session->m_context = webkit_web_context_new_with_website_data_manager(data);
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data),
        (dataFolder / "cookies.sqlite").c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_object_unref(data);
    webkit_web_context_set_cache_model(session->m_context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);

    session->m_eventSource = std::make_shared<GLibEventSource>();
    runLoop.setEventSource(session->m_eventSource);
    return session;
}

WebKitSession::WebKitSession(core::RunLoop& runLoop)
    : m_runLoop(runLoop)
{
}

WebKitSession::~WebKitSession()
{
    if (m_context)
        g_object_unref(m_context);
    if (m_eventSource) {
        // What the web processes still send on their way out.
        m_eventSource->dispatch(0, {});
        m_runLoop.setEventSource(nullptr);
    }
}

} // namespace platform::webkit

#include "platform/webkit/WebKitSession.h"

#include "platform/core/RunLoop.h"
#include "platform/host/VirtualDisplay.h"
#include "platform/webkit/GLibEventSource.h"
#include "platform/webkit/WebProcessWatchdog.h"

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
struct ProcessDisplay {
    std::unique_ptr<host::VirtualDisplay> privateDisplay;
    host::VirtualDisplay::Screen privateScreen;
    bool started { false };
    std::string failure;
};

ProcessDisplay& processDisplay()
{
    static ProcessDisplay display;
    return display;
}

// Pages are painted by the web process on the CPU and handed to this process as pictures drawn into
// offscreen windows: GL has nothing to do here. Left alone, GTK looks for GL visuals as it opens the
// display, and WebKit opens an EGL display to find a render node for its web process and to share
// DMA-BUF buffers with it; without a graphics card either loads Mesa's software renderer (some 45 MB
// of LLVM) into this process. What whoever started the process set wins.
void keepGLOutOfThisProcess()
{
    g_setenv("GDK_GL", "disable", FALSE);
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    // Without DMA-BUF buffers the web process needs no render node: naming none spares the search.
    g_setenv("WEBKIT_WEB_RENDER_DEVICE_FILE", "none", FALSE);
}

} // namespace

bool WebKitSession::startToolkit(std::string& error)
{
    auto& display = processDisplay();
    if (display.started || !display.failure.empty()) {
        error = display.failure;
        return display.started;
    }
    keepGLOutOfThisProcess();
    if (!displayIsPresent()) {
        std::string failure;
        if (!display.privateDisplay)
            display.privateDisplay = host::VirtualDisplay::launch(failure, host::VirtualDisplay::Use::offscreen, display.privateScreen);
        if (!display.privateDisplay || !display.privateDisplay->finishStart(failure)) {
            display.failure = error = failure;
            display.privateDisplay.reset();
            return false;
        }
        // The web engine's own processes find the display the same way.
        g_setenv("DISPLAY", display.privateDisplay->name().c_str(), TRUE);
        g_setenv("GDK_BACKEND", "x11", TRUE);
    }
    display.started = gtk_init_check(nullptr, nullptr);
    if (!display.started)
        error = display.failure = "GTK cannot open the display";
    return display.started;
}

void WebKitSession::setPrivateScreen(int width, int height)
{
    processDisplay().privateScreen = { width, height };
}

int WebKitSession::beginDisplay(std::string& error)
{
    auto& display = processDisplay();
    if (display.started || !display.failure.empty() || displayIsPresent()) {
        error = display.failure;
        return -1;
    }
    if (!display.privateDisplay) {
        display.privateDisplay = host::VirtualDisplay::launch(display.failure, host::VirtualDisplay::Use::offscreen, display.privateScreen);
        error = display.failure;
    }
    return display.privateDisplay ? display.privateDisplay->readyDescriptor() : -1;
}

std::shared_ptr<WebKitSession> WebKitSession::start(const std::shared_ptr<core::RunLoop>& runLoop,
    const std::filesystem::path& dataFolder, const std::filesystem::path& cacheFolder, double unresponsiveSeconds,
    std::string& error)
{
    if (!startToolkit(error))
        return nullptr;
    std::shared_ptr<WebKitSession> session(new WebKitSession());
    session->m_watchdog = std::make_unique<WebProcessWatchdog>(unresponsiveSeconds);

    std::error_code ignored;
    std::filesystem::create_directories(dataFolder, ignored);
    std::filesystem::create_directories(cacheFolder, ignored);
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", dataFolder.c_str(),
        "base-cache-directory", cacheFolder.c_str(), nullptr);
    session->m_context = webkit_web_context_new_with_website_data_manager(data);
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data),
        (dataFolder / "cookies.sqlite").c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_object_unref(data);
    // No disk cache, no cache of whole pages to go back to, and a small memory cache: the app's pages
    // are small and logged in afresh each time they open.
    webkit_web_context_set_cache_model(session->m_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

    session->m_eventSource = std::make_shared<GLibEventSource>();
    session->serve(runLoop);
    return session;
}

void WebKitSession::makeProcessAnchor()
{
    if (m_anchor)
        return;
    m_anchor = WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_context, nullptr)));
    g_signal_connect(m_anchor, "load-changed", G_CALLBACK(onAnchorLoadChanged), this);
    g_signal_connect(m_anchor, "web-process-terminated", G_CALLBACK(onAnchorProcessTerminated), this);
}

void WebKitSession::onAnchorLoadChanged(WebKitWebView* anchor, int event, void* session)
{
    // Its blank page has come: the process is up and answers (a process still starting on a busy
    // machine is not taken for stopped).
    if (static_cast<WebKitLoadEvent>(event) == WEBKIT_LOAD_FINISHED)
        static_cast<WebKitSession*>(session)->m_watchdog->watch(anchor);
}

void WebKitSession::onAnchorProcessTerminated(WebKitWebView* anchor, int, void* session)
{
    auto* self = static_cast<WebKitSession*>(session);
    self->m_watchdog->unwatch(anchor);
    // The next page launches another.
    self->m_launched = false;
}

void WebKitSession::launchWebProcess()
{
    makeProcessAnchor();
    if (m_launched)
        return;
    m_launched = true;
    webkit_web_view_load_uri(m_anchor, "about:blank");
}

WebKitWebView* WebKitSession::processAnchor()
{
    launchWebProcess();
    return m_anchor;
}

void WebKitSession::serve(const std::shared_ptr<core::RunLoop>& runLoop)
{
    if (m_runLoop.lock() == runLoop)
        return;
    if (auto previous = m_runLoop.lock())
        previous->setEventSource(nullptr);
    m_runLoop = runLoop;
    if (runLoop)
        runLoop->setEventSource(m_eventSource);
}

void WebKitSession::removeAllWebsiteData()
{
    webkit_website_data_manager_clear(webkit_web_context_get_website_data_manager(m_context), WEBKIT_WEBSITE_DATA_ALL, 0,
        nullptr, nullptr, nullptr);
}

WebKitSession::~WebKitSession()
{
    if (m_anchor) {
        g_signal_handlers_disconnect_by_data(m_anchor, this);
        if (m_watchdog)
            m_watchdog->unwatch(m_anchor);
        gtk_widget_destroy(GTK_WIDGET(m_anchor));
        g_object_unref(m_anchor);
    }
    if (m_context)
        g_object_unref(m_context);
    if (m_eventSource) {
        // What the web processes still send on their way out.
        m_eventSource->dispatch(0, {});
        if (auto runLoop = m_runLoop.lock())
            runLoop->setEventSource(nullptr);
    }
}

} // namespace platform::webkit

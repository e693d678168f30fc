#include "platform/webkit/WebKitWebEngine.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SafeJson.h"
#include "platform/core/MainQueue.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/net/Url.h"
#include "platform/web/WebEngineMessages.h"
#include "platform/webkit/WebKitSession.h"
#include "platform/webkit/WebProcessWatchdog.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>

namespace platform::webkit {

using web::NavigationActionPolicy;
using web::NavigationDecision;
using web::NavigationType;

namespace {

// Appended to the engine's own agent as one product, so that pages see a phone's browser.
constexpr const char* applicationNameForUserAgent = "Mobile";
constexpr const char* applicationVersionForUserAgent = "15E148";

// The page's visible text, as a person reads it.
constexpr const char* pageTextScript = "document.body ? document.body.innerText : ''";

// The centre of the innermost visible element whose text is exactly the given one, brought into
// view first; null when the page has none.
constexpr const char* findElementScript = R"JS((function (wanted) {
    var best = null;
    var all = document.body ? document.body.getElementsByTagName('*') : [];
    for (var i = 0; i < all.length; ++i) {
        var element = all[i];
        var box = element.getBoundingClientRect();
        var style = getComputedStyle(element);
        if (box.width <= 0 || box.height <= 0 || style.visibility === 'hidden')
            continue;
        var text = (element.innerText || element.value || '').trim();
        if (text === wanted && (!best || best.contains(element)))
            best = element;
    }
    if (!best)
        return null;
    best.scrollIntoView({ block: 'center', inline: 'center' });
    var box = best.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
}))JS";

// Scrolls the innermost scrollable element at a point, else the page, by a distance in points.
constexpr const char* scrollScript = R"JS((function (x, y, dx, dy) {
    for (var e = document.elementFromPoint(x, y); e && e !== document.body && e !== document.documentElement; e = e.parentElement) {
        var style = getComputedStyle(e);
        var scrolls = /(auto|scroll)/.test(style.overflowY + style.overflowX);
        if (scrolls && (e.scrollHeight > e.clientHeight || e.scrollWidth > e.clientWidth)) {
            e.scrollBy(dx, dy);
            return true;
        }
    }
    window.scrollBy(dx, dy);
    return true;
}))JS";

// Pages post their messages through a script world of the app's own. The page's scripts never see
// its handlers: in each frame they reach them through the page's `window.webkit.messageHandlers`,
// which hands every message to that frame's copy of the relay, and the relay, beyond the reach of
// the page's scripts, adds the origin of the frame it runs in. So a frame of another site inside
// the page speaks only as itself, and cannot get at the handlers by any script of its own.
constexpr const char* messageWorld = "page-messages";
// The two worlds speak through events on the frame's window: "page-message-offered" asks whether a
// name is offered (the relay cancels it when it is), "page-message-posted" carries a message as the
// JSON text of [name, the body's JSON text].

// In the page's world of every frame, before any script of the page runs.
constexpr const char* messageHandlersScript = R"JS((function () {
    var dispatch = EventTarget.prototype.dispatchEvent;
    var Custom = CustomEvent;
    var stringify = JSON.stringify;
    var freeze = Object.freeze;
    var made = new Map();
    function offered(name) {
        return typeof name === 'string'
            && !dispatch.call(window, new Custom('page-message-offered', { detail: name, cancelable: true }));
    }
    function handler(name) {
        if (!made.has(name)) {
            made.set(name, freeze({ postMessage: function (body) {
                var json = stringify(body);
                dispatch.call(window, new Custom('page-message-posted',
                    { detail: stringify([name, json === undefined ? null : json]) }));
            } }));
        }
        return made.get(name);
    }
    var handlers = new Proxy(Object.create(null), {
        get: function (target, name) { return offered(name) ? handler(name) : undefined; },
        has: function (target, name) { return offered(name); }
    });
    Object.defineProperty(window, 'webkit', { value: freeze({ messageHandlers: handlers }) });
})();)JS";

// In the page's world of every frame, before any script of the page runs: "document.domain" can no
// longer be set, so no two frames of one host's different ports or subdomains ever agree on a wider
// origin that lets one script the other (the operator's page would hand its "webkit" to the other).
// The getter stays; the setter does nothing, and no script of the page can put the old one back.
constexpr const char* originLockScript = R"JS((function () {
    var domain = Object.getOwnPropertyDescriptor(Document.prototype, 'domain');
    if (!domain || !domain.get)
        return;
    Object.defineProperty(Document.prototype, 'domain', {
        get: domain.get,
        set: function () {},
        enumerable: domain.enumerable,
        configurable: false
    });
})();)JS";

// In the relay's world of every frame, before any script of the page runs. A frame whose domain is
// not its origin's own host widened it, so that frames of other origins could reach its script: it
// speaks for no one, and the engine hears only that it tried.
constexpr const char* messageRelayScript = R"JS((function () {
    var URLOf = URL;
    function ownDomain() {
        try {
            return document.domain === new URLOf(self.origin).hostname;
        } catch (error) {
            return false;
        }
    }
    function handler(name) {
        var space = window.webkit;
        var found = typeof name === 'string' && space ? space.messageHandlers[name] : undefined;
        return found && typeof found.postMessage === 'function' ? found : undefined;
    }
    window.addEventListener('page-message-offered', function (event) {
        if (handler(event.detail))
            event.preventDefault();
    }, true);
    window.addEventListener('page-message-posted', function (event) {
        var message;
        try {
            message = JSON.parse(event.detail);
        } catch (error) {
            return;
        }
        var to = Array.isArray(message) ? handler(message[0]) : undefined;
        if (!to)
            return;
        if (ownDomain())
            to.postMessage({ origin: self.origin, body: message[1] });
        else
            to.postMessage({ origin: self.origin, widened: String(document.domain) });
    }, true);
})();)JS";

// In the relay's world of the main frame: the page's origin when every frame in it is of that
// origin, else "". Another origin's frame keeps its own origin from the page: reading it fails.
constexpr const char* askingFrameScript = R"JS((function () {
    function own(frame) {
        try {
            return frame.origin === self.origin;
        } catch (error) {
            return false;
        }
    }
    function onlyOwn(frame) {
        for (var i = 0; i < frame.length; ++i) {
            if (!own(frame[i]) || !onlyOwn(frame[i]))
                return false;
        }
        return true;
    }
    return onlyOwn(window) ? self.origin : '';
})())JS";

// How long a navigation waits for the page to tell which frame may have asked for it.
constexpr double askingFrameWaitSeconds = 2;

// Every page is sandboxed in one way only: no document, nor any of its frames, which inherit the
// sandbox, may set "document.domain". Whatever realm a page takes the setter from (a fresh frame's,
// a "srcdoc" one's, which gets no script of the engine's), the setter fails. The page keeps its
// origin, scripts, forms, panels, new windows and its hold on the top frame.
constexpr const char* originLockPolicy = "sandbox allow-scripts allow-same-origin allow-forms allow-modals allow-popups"
                                         " allow-popups-to-escape-sandbox allow-top-navigation"
                                         " allow-top-navigation-to-custom-protocols allow-downloads"
                                         " allow-pointer-lock allow-orientation-lock allow-presentation";

// What whoever asked for two navigations have in common: the page when both left pages of one site
// (the later one's address), the frame when both named the same; nobody when one was the app's own
// or the pages were of different sites.
web::NavigationSource commonSource(const web::NavigationSource& earlier, const web::NavigationSource& later)
{
    if (earlier == later)
        return later;
    if (earlier.pageURL.empty() || later.pageURL.empty() || net::Url::origin(earlier.pageURL) != net::Url::origin(later.pageURL))
        return {};
    return { later.pageURL, earlier.frameOrigin == later.frameOrigin ? later.frameOrigin : std::string() };
}

// Whether WebKit's text of an address is the one the app asked for: WebKit writes an address as
// the URL Standard reads it (a lower-case host, a path of "/" for none).
bool sameAddress(const std::string& asked, const std::string& told)
{
    if (asked == told)
        return true;
    const auto a = net::Url::parse(asked);
    const auto b = net::Url::parse(told);
    return a && b && a->href == b->href;
}

NavigationType navigationTypeOf(WebKitNavigationType type)
{
    switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
        return NavigationType::linkActivated;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
        return NavigationType::formSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
        return NavigationType::backForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
        return NavigationType::reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
        return NavigationType::formResubmitted;
    case WEBKIT_NAVIGATION_TYPE_OTHER:
        break;
    }
    return NavigationType::other;
}

std::string textOf(const char* text)
{
    return text ? text : "";
}

// A JavaScript literal of `text`, for putting it into a script.
std::string scriptLiteral(const std::string& text)
{
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string scriptNumber(double value)
{
    return nlohmann::json(std::isfinite(value) ? value : 0.0).dump();
}

nlohmann::json jsonOf(JSCValue* value)
{
    if (!value || jsc_value_is_undefined(value))
        return nullptr;
    gchar* text = jsc_value_to_json(value, 0);
    if (!text)
        return nullptr;
    auto json = core::SafeJson::parse(text);
    g_free(text);
    return json.value_or(nullptr);
}

web::WebError webErrorOf(const GError* error)
{
    if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED)
        return web::WebError::cancelled();
    return { error->code, textOf(error->message) };
}

// What an asynchronous call needs when its answer comes: whether its engine is still there.
struct ScriptCall {
    std::weak_ptr<char> alive;
    web::JavaScriptCompletion completion;
};

} // namespace

// One reading of the page, its text and its picture asked for together: the engine, if it is still
// there, gets both once both have come.
struct WebKitWebEngine::PictureCall {
    std::weak_ptr<char> alive;
    WebKitWebEngine* engine { nullptr };
    std::optional<std::string> text;
    std::optional<cairo_surface_t*> surface;

    PictureCall(std::weak_ptr<char> engineAlive, WebKitWebEngine* forEngine)
        : alive(std::move(engineAlive))
        , engine(forEngine)
    {
    }
    PictureCall(const PictureCall&) = delete;
    PictureCall& operator=(const PictureCall&) = delete;
    ~PictureCall()
    {
        if (surface && *surface)
            cairo_surface_destroy(*surface);
    }
    void finishIfWhole()
    {
        if (!text || !surface || alive.expired())
            return;
        engine->didTakePicture(*surface, std::move(*text));
        alive.reset();
    }
};

namespace {

// The page's pictures are WebKit's snapshots, and the window only tells that the page was drawn
// again: what GTK draws into it is never read. Its surface is a single pixel in this process,
// where GTK's own would be a picture of the whole window in the X server, and WebKit's copy of the
// page made alike; every frame of the page crossed to the X server twice to fill them.
void drawWindowIntoNothing(GtkWidget* window, gpointer)
{
    g_signal_connect(gtk_widget_get_window(window), "create-surface",
        G_CALLBACK(+[](GdkWindow*, int, int, gpointer) { return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1); }), nullptr);
}

// What a script message handler needs to reach its engine.
struct MessageRoute {
    WebKitWebEngine* engine;
    std::string name;
};

} // namespace

// Keeps the names offered to pages equal to the controller's.
class WebKitWebEngine::NamesObserver final : public web::UserContentController::Observer {
public:
    explicit NamesObserver(WebKitWebEngine& engine)
        : m_engine(engine)
    {
    }
    void scriptMessageHandlerNamesDidChange() override { m_engine.syncScriptMessageNames(); }

private:
    WebKitWebEngine& m_engine;
};

WebKitWebEngine::WebKitWebEngine(web::WebEngineClient& client, const web::WebViewConfiguration& configuration, double scale,
    std::shared_ptr<WebKitSession> session)
    : m_client(client)
    , m_session(std::move(session))
    , m_controller(configuration.userContentController())
    , m_scale(scale > 0 ? scale : 1)
{
    WebKitSettings* settings = webkit_settings_new();
    m_platformUserAgent = presentApplication(settings);
    // No graphics card here: WebKit paints on the CPU.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_media_playback_allows_inline(settings, configuration.allowsInlineMediaPlayback());
    webkit_settings_set_media_playback_requires_user_gesture(settings,
        configuration.mediaTypesRequiringUserActionForPlayback() != web::MediaTypes::none);

    m_contentManager = webkit_user_content_manager_new();
    for (WebKitUserScript* script : {
             webkit_user_script_new(originLockScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr),
             webkit_user_script_new(messageHandlersScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr),
             webkit_user_script_new_for_world(messageRelayScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, messageWorld, nullptr, nullptr) }) {
        webkit_user_content_manager_add_script(m_contentManager, script);
        webkit_user_script_unref(script);
    }
    // Related to the session's anchor: every page runs in the one web process that it started.
    m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", m_session->processAnchor(), "settings", settings,
        "user-content-manager", m_contentManager, "default-content-security-policy", originLockPolicy, nullptr));
    g_object_unref(settings);
    webkit_web_view_set_zoom_level(m_view, m_scale);
    m_cancellable = g_cancellable_new();

    m_window = gtk_offscreen_window_new();
    g_signal_connect(m_window, "realize", G_CALLBACK(drawWindowIntoNothing), nullptr);
    gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
    setViewSize({});
    gtk_widget_show_all(m_window);

    g_signal_connect(m_view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(m_view, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(m_view, "script-dialog", G_CALLBACK(onScriptDialog), this);
    g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(onProcessTerminated), this);
    g_signal_connect(m_window, "damage-event", G_CALLBACK(onDamage), this);
    for (const char* property : { "notify::uri", "notify::title", "notify::estimated-load-progress", "notify::is-loading" })
        g_signal_connect(m_view, property, G_CALLBACK(onStateChange), this);
    g_signal_connect(webkit_web_view_get_back_forward_list(m_view), "changed", G_CALLBACK(onHistoryChange), this);

    m_namesObserver = std::make_shared<NamesObserver>(*this);
    m_controller->addObserver(m_namesObserver);
    syncScriptMessageNames();
    m_session->watchdog().addReason();
}

WebKitWebEngine::~WebKitWebEngine()
{
    m_alive.reset();
    g_cancellable_cancel(m_cancellable);
    if (m_refreshSource)
        g_source_remove(m_refreshSource);
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_signal_handlers_disconnect_by_data(m_window, this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(m_view), this);
    for (const auto& [name, handler] : m_messageHandlers) {
        g_signal_handler_disconnect(m_contentManager, handler);
        webkit_user_content_manager_unregister_script_message_handler_in_world(m_contentManager, name.c_str(), messageWorld);
    }
    m_session->watchdog().unwatch(m_view);
    m_session->watchdog().removeReason();
    abandonWaiting();
    webkit_web_view_stop_loading(m_view);
    gtk_widget_destroy(m_window);
    g_object_unref(m_contentManager);
    g_object_unref(m_cancellable);
}

std::string WebKitWebEngine::presentApplication(WebKitSettings* settings)
{
    webkit_settings_set_user_agent_with_application_details(settings, applicationNameForUserAgent,
        applicationVersionForUserAgent);
    return textOf(webkit_settings_get_user_agent(settings));
}

void WebKitWebEngine::abandonWaiting()
{
    for (const auto& [id, pending] : std::exchange(m_pendingDecisions, {})) {
        webkit_policy_decision_ignore(pending.decision);
        g_object_unref(pending.decision);
    }
    for (const auto& [id, pending] : std::exchange(m_pendingResponses, {})) {
        webkit_policy_decision_ignore(pending.decision);
        g_object_unref(pending.decision);
    }
    for (const auto& [id, dialog] : std::exchange(m_openDialogs, {})) {
        webkit_script_dialog_close(dialog);
        webkit_script_dialog_unref(dialog);
        m_session->watchdog().panelClosed();
    }
}

void WebKitWebEngine::onProcessTerminated(WebKitWebView*, int reason, void* engine)
{
    switch (static_cast<WebKitWebProcessTerminationReason>(reason)) {
    case WEBKIT_WEB_PROCESS_CRASHED:
        static_cast<WebKitWebEngine*>(engine)->processDidTerminate("it crashed");
        return;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
        static_cast<WebKitWebEngine*>(engine)->processDidTerminate("it took too much memory");
        return;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
        break;
    }
    static_cast<WebKitWebEngine*>(engine)->processDidTerminate("it was ended");
}

void WebKitWebEngine::processDidTerminate(const char* why)
{
    if (std::exchange(m_ended, true))
        return;
    core::Log::warning(std::string("a web page's process ended, ") + why + ": the page is gone");
    m_session->watchdog().unwatch(m_view);
    if (m_refreshSource)
        g_source_remove(std::exchange(m_refreshSource, 0));
    m_snapshot.reset();
    m_pageText.clear();
    m_hasPage = false;
    m_paintedContent = false;
    m_pictureOfLoadPending = false;
    m_expected.reset();
    m_cancelledLoad.reset();
    abandonWaiting();
    m_client.webContentProcessDidTerminate();
}

void WebKitWebEngine::onStateChange(void*, void*, void* engine)
{
    static_cast<WebKitWebEngine*>(engine)->m_client.pageStateDidChange();
}

void WebKitWebEngine::onHistoryChange(void*, void*, void*, void* engine)
{
    static_cast<WebKitWebEngine*>(engine)->m_client.pageStateDidChange();
}

// ---- Navigation ----

std::shared_ptr<const NavigationDecision> WebKitWebEngine::expectNavigation(web::NavigationAction action)
{
    m_expected = std::make_shared<NavigationDecision>(NavigationDecision { std::move(action), std::nullopt });
    return m_expected;
}

std::shared_ptr<const NavigationDecision> WebKitWebEngine::load(const web::URLRequest& request, const web::NavigationSource& source)
{
    // An ended engine loads nothing: a load would start a web process for this view alone.
    if (m_ended)
        return nullptr;
    auto decision = expectNavigation({ request, NavigationType::other, true, source });
    WebKitURIRequest* uriRequest = webkit_uri_request_new(request.url.c_str());
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(uriRequest)) {
        for (const auto& [name, value] : request.headers)
            soup_message_headers_replace(headers, name.c_str(), value.c_str());
    }
    webkit_web_view_load_request(m_view, uriRequest);
    g_object_unref(uriRequest);
    return decision;
}

std::shared_ptr<const NavigationDecision> WebKitWebEngine::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    if (m_ended)
        return nullptr;
    auto decision = expectNavigation({ { baseURL.empty() ? std::string("about:blank") : baseURL, {} }, NavigationType::other, true, {} });
    webkit_web_view_load_html(m_view, html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
    return decision;
}

std::shared_ptr<const NavigationDecision> WebKitWebEngine::goBack()
{
    return goTo(webkit_back_forward_list_get_back_item(webkit_web_view_get_back_forward_list(m_view)));
}

std::shared_ptr<const NavigationDecision> WebKitWebEngine::goForward()
{
    return goTo(webkit_back_forward_list_get_forward_item(webkit_web_view_get_back_forward_list(m_view)));
}

std::shared_ptr<const NavigationDecision> WebKitWebEngine::goTo(WebKitBackForwardListItem* item)
{
    if (!item || m_ended)
        return nullptr;
    auto decision = expectNavigation({ { textOf(webkit_back_forward_list_item_get_uri(item)), {} }, NavigationType::backForward, true, {} });
    webkit_web_view_go_to_back_forward_list_item(m_view, item);
    return decision;
}

std::shared_ptr<const NavigationDecision> WebKitWebEngine::reload()
{
    const std::string current = url();
    if (current.empty() || m_ended)
        return nullptr;
    auto decision = expectNavigation({ { current, {} }, NavigationType::reload, true, {} });
    webkit_web_view_reload(m_view);
    return decision;
}

void WebKitWebEngine::stopLoading()
{
    webkit_web_view_stop_loading(m_view);
}

bool WebKitWebEngine::canGoBack() const
{
    return !m_ended && webkit_web_view_can_go_back(m_view);
}

bool WebKitWebEngine::canGoForward() const
{
    return !m_ended && webkit_web_view_can_go_forward(m_view);
}

std::vector<web::BackForwardItem> WebKitWebEngine::backList() const
{
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(m_view);
    std::vector<web::BackForwardItem> items;
    for (int index = -1; WebKitBackForwardListItem* item = webkit_back_forward_list_get_nth_item(list, index); --index)
        items.insert(items.begin(), { textOf(webkit_back_forward_list_item_get_uri(item)), textOf(webkit_back_forward_list_item_get_title(item)) });
    return items;
}

std::vector<web::BackForwardItem> WebKitWebEngine::forwardList() const
{
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(m_view);
    std::vector<web::BackForwardItem> items;
    for (int index = 1; WebKitBackForwardListItem* item = webkit_back_forward_list_get_nth_item(list, index); ++index)
        items.push_back({ textOf(webkit_back_forward_list_item_get_uri(item)), textOf(webkit_back_forward_list_item_get_title(item)) });
    return items;
}

std::string WebKitWebEngine::url() const
{
    return textOf(webkit_web_view_get_uri(m_view));
}

std::string WebKitWebEngine::shownPageURL() const
{
    // The history's current entry follows the page's own moves (a new fragment, a pushed state); a
    // page shown from text has none, and keeps the address it came with.
    WebKitBackForwardListItem* shown = webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(m_view));
    return shown ? textOf(webkit_back_forward_list_item_get_uri(shown)) : m_committedURL;
}

std::string WebKitWebEngine::title() const
{
    return textOf(webkit_web_view_get_title(m_view));
}

double WebKitWebEngine::estimatedProgress() const
{
    return webkit_web_view_get_estimated_load_progress(m_view);
}

bool WebKitWebEngine::isLoading() const
{
    return !m_ended && webkit_web_view_is_loading(m_view);
}

int WebKitWebEngine::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, int type, void* engine)
{
    auto* self = static_cast<WebKitWebEngine*>(engine);
    if (self->m_ended) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    switch (static_cast<WebKitPolicyDecisionType>(type)) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
        self->decide(decision, true);
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        self->decide(decision, false);
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        self->decideResponse(decision);
        return TRUE;
    }
    return FALSE;
}

void WebKitWebEngine::decide(WebKitPolicyDecision* decision, bool hasTargetFrame)
{
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    web::NavigationAction asked { { textOf(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))), {} },
        navigationTypeOf(webkit_navigation_action_get_navigation_type(action)), hasTargetFrame, {} };
    const bool redirect = webkit_navigation_action_is_redirect(action) != FALSE;

    const std::uint64_t id = ++m_lastId;
    m_pendingDecisions[id] = { WEBKIT_POLICY_DECISION(g_object_ref(decision)), asked.request.url, hasTargetFrame, redirect, {} };
    // The first navigation to the address of a load or a move through the history is the one it
    // asked for, from whoever asked for it.
    if (hasTargetFrame && !redirect && m_expected && asked.navigationType != NavigationType::linkActivated
        && sameAddress(m_expected->action.request.url, asked.request.url)) {
        auto expected = std::exchange(m_expected, nullptr);
        asked.source = expected->action.source;
        askClient(id, asked, std::move(expected));
        return;
    }
    // A server's redirect is still the navigation it redirects, asked for by whoever asked for that
    // one, as they were then: the main frame's load, which WebKit shows at its new address already,
    // or a frame's, one of those allowed since the main frame's load started. Nothing of the page as
    // it stands now counts: a frame may have changed since.
    if (redirect) {
        const bool mainFrame = hasTargetFrame && sameAddress(url(), asked.request.url);
        asked.source = mainFrame ? m_mainFrameSource : m_allowedSinceMainFrameStart.value_or(web::NavigationSource { shownPageURL(), {} });
        askClient(id, asked, nullptr);
        return;
    }
    // Any other navigation leaves the page shown now. WebKit names no frame that asked: the page is
    // looked at now, for whatever may lead out of the app, then or by a redirect of its server. What
    // loads without a server (a blank frame, a "srcdoc" one) leads nowhere.
    asked.source = { shownPageURL(), {} };
    const std::string scheme = core::Application::schemeOf(asked.request.url);
    if (asked.source.pageURL.empty() || scheme == "about" || scheme == "data" || scheme == "blob") {
        askClient(id, asked, nullptr);
        return;
    }
    findAskingFrame([this, id, asked](std::string origin) mutable {
        asked.source.frameOrigin = std::move(origin);
        askClient(id, asked, nullptr);
    });
}

void WebKitWebEngine::askClient(std::uint64_t id, const web::NavigationAction& asked, std::shared_ptr<NavigationDecision> expected)
{
    if (const auto pending = m_pendingDecisions.find(id); pending != m_pendingDecisions.end())
        pending->second.source = asked.source;
    web::NavigationDecisionHandler handler = [this, alive = std::weak_ptr<char>(m_alive), id, expected](NavigationActionPolicy policy) {
        if (expected && !expected->policy)
            expected->policy = policy;
        if (!alive.expired())
            answer(id, policy);
    };
    m_client.decidePolicyForNavigationAction(asked, std::move(handler));
}

void WebKitWebEngine::findAskingFrame(std::function<void(std::string origin)> found)
{
    // When every frame of the page is of its own origin, whichever asked is of that origin; a page
    // that holds a frame of another (an advert's) cannot tell, and neither can one that does not
    // answer in time (a page busy or on its way out): its frame stays unknown.
    auto once = std::make_shared<std::function<void(std::string)>>(std::move(found));
    const auto tell = [once](std::string origin) {
        if (auto call = std::exchange(*once, nullptr))
            call(std::move(origin));
    };
    runScript(
        askingFrameScript,
        [tell](const nlohmann::json& origin, const std::optional<web::WebError>&) {
            tell(origin.is_string() ? origin.get<std::string>() : std::string());
        },
        messageWorld);
    core::MainQueue::after(askingFrameWaitSeconds, [tell, alive = std::weak_ptr<char>(m_alive)] {
        if (!alive.expired())
            tell({});
    });
}

void WebKitWebEngine::answer(std::uint64_t id, NavigationActionPolicy policy)
{
    const auto found = m_pendingDecisions.find(id);
    if (found == m_pendingDecisions.end())
        return;
    const PendingDecision pending = found->second;
    m_pendingDecisions.erase(found);
    // A new window is the client's to open, in a web view of its own.
    if (policy == NavigationActionPolicy::allow && pending.hasTargetFrame && web::URLRequest { pending.url, {} }.opensInWebEngine()) {
        if (!pending.redirect)
            noteAllowedLoad(pending.source);
        webkit_policy_decision_use(pending.decision);
    } else {
        webkit_policy_decision_ignore(pending.decision);
    }
    g_object_unref(pending.decision);
    settleCancelledLoad();
}

void WebKitWebEngine::noteAllowedLoad(const web::NavigationSource& source)
{
    m_allowedSinceMainFrameStart = m_allowedSinceMainFrameStart ? commonSource(*m_allowedSinceMainFrameStart, source) : source;
}

void WebKitWebEngine::mainFrameLoadDidStart()
{
    // WebKit names no navigation that a load belongs to, and the view's address is still the page's
    // on screen. The load is one of those allowed since the last one started (the others were
    // frames'): when all were asked for alike, that is who asked; else nobody can be named. One that
    // was not asked about has no source.
    ++m_mainFrameStarts;
    m_mainFrameSource = std::exchange(m_allowedSinceMainFrameStart, std::nullopt).value_or(web::NavigationSource {});
    settleCancelledLoad();
}

void WebKitWebEngine::provisionalLoadWasCancelled(const web::WebError& error)
{
    // One cancelled before is told now: whatever replaced it came after it.
    if (auto earlier = std::exchange(m_cancelledLoad, std::nullopt); earlier && !m_ended) {
        // The client may let go of the engine as it hears.
        const std::weak_ptr<char> alive = m_alive;
        m_client.didFailProvisionalNavigation(earlier->error);
        if (alive.expired())
            return;
    }
    m_cancelledLoad = CancelledLoad { error, m_mainFrameStarts, false };
    // A newer navigation that replaced the load is asked about or starts as the old one ends: once a
    // script asked now has its answer, the web process has told of it, if there is one.
    runScript(
        "0",
        [this, cancelled = m_cancelledLoad->startsBefore](const nlohmann::json&, const std::optional<web::WebError>&) {
            if (m_cancelledLoad && m_cancelledLoad->startsBefore == cancelled) {
                m_cancelledLoad->heardAll = true;
                settleCancelledLoad();
            }
        },
        messageWorld);
}

void WebKitWebEngine::settleCancelledLoad()
{
    if (!m_cancelledLoad || !m_cancelledLoad->heardAll || m_ended)
        return;
    const bool replaced = m_mainFrameStarts != m_cancelledLoad->startsBefore;
    // A navigation still being decided, or allowed and not started yet, may yet replace it.
    const bool newerMayStart = m_allowedSinceMainFrameStart.has_value()
        || std::any_of(m_pendingDecisions.begin(), m_pendingDecisions.end(),
            [](const auto& pending) { return pending.second.hasTargetFrame && !pending.second.redirect; });
    if (!replaced && newerMayStart)
        return;
    const auto cancelled = std::exchange(m_cancelledLoad, std::nullopt)->error;
    m_client.didFailProvisionalNavigation(replaced ? cancelled : web::WebError::stopped());
}

void WebKitWebEngine::decideResponse(WebKitPolicyDecision* decision)
{
    auto* asked = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(asked);
    const web::NavigationResponse received { textOf(webkit_uri_response_get_uri(response)),
        static_cast<int>(webkit_uri_response_get_status_code(response)),
        webkit_response_policy_decision_is_main_frame_main_resource(asked) != FALSE };
    const std::uint64_t id = ++m_lastId;
    m_pendingResponses[id] = { WEBKIT_POLICY_DECISION(g_object_ref(decision)),
        webkit_response_policy_decision_is_mime_type_supported(asked) != FALSE };
    auto answered = std::make_shared<bool>(false);
    m_client.decidePolicyForNavigationResponse(received, [this, alive = std::weak_ptr<char>(m_alive), id, answered](web::NavigationResponsePolicy policy) {
        if (!std::exchange(*answered, true) && !alive.expired())
            answerResponse(id, policy);
    });
}

void WebKitWebEngine::answerResponse(std::uint64_t id, web::NavigationResponsePolicy policy)
{
    const auto found = m_pendingResponses.find(id);
    if (found == m_pendingResponses.end())
        return;
    const PendingResponse pending = found->second;
    m_pendingResponses.erase(found);
    // What WebKit cannot show is not shown, nor downloaded: the app has no use for files of pages.
    if (policy == web::NavigationResponsePolicy::allow && pending.showable)
        webkit_policy_decision_use(pending.decision);
    else
        webkit_policy_decision_ignore(pending.decision);
    g_object_unref(pending.decision);
}

void WebKitWebEngine::onLoadChanged(WebKitWebView*, int event, void* engine)
{
    auto* self = static_cast<WebKitWebEngine*>(engine);
    if (self->m_ended)
        return;
    switch (static_cast<WebKitLoadEvent>(event)) {
    case WEBKIT_LOAD_STARTED:
        self->mainFrameLoadDidStart();
        self->m_loadFailed = false;
        self->m_pictureOfLoadPending = false;
        self->m_client.didStartProvisionalNavigation();
        return;
    case WEBKIT_LOAD_FINISHED:
        // A failed load also finishes; it was reported as failed.
        if (self->m_loadFailed)
            return;
        {
            const std::weak_ptr<char> alive = self->m_alive;
            self->m_pictureOfLoadPending = true;
            self->m_client.didFinishNavigation();
            if (!alive.expired())
                self->pageDidChange();
        }
        return;
    case WEBKIT_LOAD_REDIRECTED:
        return;
    case WEBKIT_LOAD_COMMITTED:
        self->m_hasPage = true;
        // WebKit's address of the page is the page's own from here on.
        self->m_committedURL = self->url();
        // The new page has painted nothing yet: the old one's pictures show no more of it.
        self->m_paintedContent = false;
        ++self->m_pagesCome;
        // A page has come into the web process: from now on it answers for it.
        self->m_session->watchdog().watch(self->m_view);
        return;
    }
}

int WebKitWebEngine::onLoadFailed(WebKitWebView*, int event, char*, void* error, void* engine)
{
    auto* self = static_cast<WebKitWebEngine*>(engine);
    if (self->m_ended)
        return TRUE;
    self->m_loadFailed = true;
    const auto failure = webErrorOf(static_cast<GError*>(error));
    const auto stage = static_cast<WebKitLoadEvent>(event);
    if ((stage == WEBKIT_LOAD_STARTED || stage == WEBKIT_LOAD_REDIRECTED) && failure.code == web::WebError::cancelledCode)
        self->provisionalLoadWasCancelled(failure);
    else if (stage == WEBKIT_LOAD_STARTED || stage == WEBKIT_LOAD_REDIRECTED)
        self->m_client.didFailProvisionalNavigation(failure);
    else
        self->m_client.didFailNavigation(failure);
    // As on a phone, a failed page shows no error page of the engine's own.
    return TRUE;
}

// ---- Script messages ----

void WebKitWebEngine::syncScriptMessageNames()
{
    const auto names = m_controller->scriptMessageHandlerNames();
    const std::set<std::string> wanted(names.begin(), names.end());
    for (auto it = m_messageHandlers.begin(); it != m_messageHandlers.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        g_signal_handler_disconnect(m_contentManager, it->second);
        webkit_user_content_manager_unregister_script_message_handler_in_world(m_contentManager, it->first.c_str(), messageWorld);
        it = m_messageHandlers.erase(it);
    }
    for (const auto& name : wanted) {
        if (m_messageHandlers.contains(name))
            continue;
        const std::string signal = "script-message-received::" + name;
        auto* route = new MessageRoute { this, name };
        const auto received = +[](WebKitUserContentManager*, WebKitJavascriptResult* result, MessageRoute* to) {
            gchar* json = jsc_value_to_json(webkit_javascript_result_get_js_value(result), 0);
            to->engine->didReceiveScriptMessage(to->name, json ? json : "");
            g_free(json);
        };
        m_messageHandlers[name] = g_signal_connect_data(m_contentManager, signal.c_str(), G_CALLBACK(received), route,
            [](gpointer data, GClosure*) { delete static_cast<MessageRoute*>(data); }, GConnectFlags(0));
        webkit_user_content_manager_register_script_message_handler_in_world(m_contentManager, name.c_str(), messageWorld);
    }
}

void WebKitWebEngine::didReceiveScriptMessage(const std::string& name, const std::string& json)
{
    // What the relay of the posting frame handed on: {"origin": that frame's, "body": the body's JSON
    // text, or null for a body JSON cannot carry}.
    const auto relayed = core::SafeJson::parse(json).value_or(nullptr);
    const auto origin = web::messageField<std::string>(relayed, "origin");
    if (relayed.is_object() && relayed.contains("widened")) {
        core::Log::warning("a page's message \"" + name + "\" was dropped: its frame of " + origin + " set its domain to \""
            + web::messageField<std::string>(relayed, "widened") + "\"");
        return;
    }
    const auto bodyText = web::messageField<std::string>(relayed, "body");
    auto body = core::SafeJson::parse(bodyText);
    if (origin.empty() || bodyText.empty() || !body) {
        core::Log::warning("a page's message \"" + name + "\" was dropped: its body is not a value JSON can carry");
        return;
    }
    m_client.didReceiveScriptMessage(web::ScriptMessage { name, std::move(*body), shownPageURL(), origin });
}

// ---- JavaScript panels ----

// One open dialog's answer on its way to WebKit. The first answer counts; one that never comes (its
// completion let go of unanswered) dismisses the dialog, so a page never waits on a panel nobody
// shows. The dialog is closed on a later turn: WebKit lets go of its own reference once the signal
// that announced it returns, and a dialog closed inside that signal is gone by then.
struct WebKitWebEngine::DialogAnswer {
    std::weak_ptr<char> alive;
    WebKitWebEngine* engine;
    std::uint64_t id;
    bool given { false };

    DialogAnswer(std::weak_ptr<char> engineAlive, WebKitWebEngine* forEngine, std::uint64_t dialogId)
        : alive(std::move(engineAlive))
        , engine(forEngine)
        , id(dialogId)
    {
    }
    ~DialogAnswer() { give({}); }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

    void give(std::function<void(WebKitScriptDialog*)> answer)
    {
        if (std::exchange(given, true) || alive.expired())
            return;
        core::MainQueue::post([alive = alive, engine = engine, id = id, answer = std::move(answer)] {
            if (!alive.expired())
                engine->closeDialog(id, answer);
        });
    }
};

int WebKitWebEngine::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, void* engine)
{
    if (!static_cast<WebKitWebEngine*>(engine)->m_ended)
        static_cast<WebKitWebEngine*>(engine)->showDialog(dialog);
    return TRUE;
}

void WebKitWebEngine::showDialog(WebKitScriptDialog* dialog)
{
    const std::uint64_t id = ++m_lastId;
    m_openDialogs[id] = webkit_script_dialog_ref(dialog);
    // The page's process waits for the answer, and is not stopped meanwhile.
    m_session->watchdog().panelOpened();
    const std::string message = textOf(webkit_script_dialog_get_message(dialog));
    auto answer = std::make_shared<DialogAnswer>(m_alive, this, id);
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        m_client.runJavaScriptAlertPanel(message, [answer] { answer->give({}); });
        return;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        m_client.runJavaScriptConfirmPanel(message, [answer](bool confirmed) {
            answer->give([confirmed](WebKitScriptDialog* open) { webkit_script_dialog_confirm_set_confirmed(open, confirmed); });
        });
        return;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        m_client.runJavaScriptTextInputPanel(message, textOf(webkit_script_dialog_prompt_get_default_text(dialog)),
            [answer](std::optional<std::string> text) {
                // A dismissed prompt gives the page null; WebKit gives null for a prompt closed untouched.
                answer->give([text](WebKitScriptDialog* open) {
                    if (text)
                        webkit_script_dialog_prompt_set_text(open, text->c_str());
                });
            });
        return;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        // Leaving a page is the app's decision, not the page's.
        answer->give([](WebKitScriptDialog* open) { webkit_script_dialog_confirm_set_confirmed(open, TRUE); });
        return;
    }
}

void WebKitWebEngine::closeDialog(std::uint64_t id, const std::function<void(WebKitScriptDialog*)>& answer)
{
    const auto found = m_openDialogs.find(id);
    if (found == m_openDialogs.end())
        return;
    WebKitScriptDialog* dialog = found->second;
    m_openDialogs.erase(found);
    if (answer)
        answer(dialog);
    webkit_script_dialog_close(dialog);
    webkit_script_dialog_unref(dialog);
    m_session->watchdog().panelClosed();
}

// ---- Scripts and the user agent ----

void WebKitWebEngine::setUserAgent(const std::string& agent)
{
    WebKitSettings* settings = webkit_web_view_get_settings(m_view);
    webkit_settings_set_user_agent(settings, agent.c_str());
    if (textOf(webkit_settings_get_user_agent(settings)) != agent)
        core::Log::warning("the web engine refused the user agent \"" + agent + "\"");
}

void WebKitWebEngine::evaluateJavaScript(const std::string& script, web::JavaScriptCompletion completion)
{
    runScript(script, std::move(completion));
}

void WebKitWebEngine::runScript(const std::string& script, web::JavaScriptCompletion completion, const char* world)
{
    if (m_ended) {
        core::MainQueue::post([alive = std::weak_ptr<char>(m_alive), completion = std::move(completion)] {
            if (!alive.expired() && completion)
                completion(nullptr, web::WebError { 0, "the page's process ended" });
        });
        return;
    }
    const auto finished = [](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<ScriptCall> call(static_cast<ScriptCall*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (!call->alive.expired() && call->completion) {
            if (value)
                call->completion(jsonOf(value), std::nullopt);
            else
                call->completion(nullptr, webErrorOf(error));
        }
        if (value)
            g_object_unref(value);
        if (error)
            g_error_free(error);
    };
    webkit_web_view_evaluate_javascript(m_view, script.c_str(), static_cast<gssize>(script.size()), world, nullptr,
        m_cancellable, finished, new ScriptCall { m_alive, std::move(completion) });
}

// ---- Drawing ----

void WebKitWebEngine::setViewSize(graphics::Size points)
{
    m_size = points;
    // GTK keeps a widget at least one pixel wide and high.
    const int width = std::max(1, static_cast<int>(std::lround(points.width * m_scale)));
    const int height = std::max(1, static_cast<int>(std::lround(points.height * m_scale)));
    gtk_widget_set_size_request(GTK_WIDGET(m_view), width, height);
    gtk_window_resize(GTK_WINDOW(m_window), width, height);
}

int WebKitWebEngine::onDamage(GtkWidget*, void*, void* engine)
{
    static_cast<WebKitWebEngine*>(engine)->pageDidChange();
    return FALSE;
}

void WebKitWebEngine::pageDidChange()
{
    // Before the first page comes there is nothing to draw or read: WebKit's time goes to the load.
    if (!m_hasPage)
        return;
    m_pageChanged = true;
    if (m_onScreen)
        scheduleRefresh();
}

void WebKitWebEngine::setOnScreen(bool onScreen)
{
    if (m_onScreen == onScreen)
        return;
    m_onScreen = onScreen;
    if (onScreen) {
        gtk_widget_show(m_window);
        if (m_pageChanged)
            scheduleRefresh();
        return;
    }
    // A page no one sees is not drawn: its picture goes now, and a new one is taken when it is seen.
    // Its window is hidden, so that WebKit paints it no more and lets go of what painting it holds.
    m_snapshot.reset();
    m_pageChanged = true;
    if (m_hasPage)
        gtk_widget_hide(m_window);
}

void WebKitWebEngine::scheduleRefresh()
{
    if (m_refreshSource)
        return;
    const auto due = [](gpointer engine) -> gboolean {
        auto* self = static_cast<WebKitWebEngine*>(engine);
        self->m_refreshSource = 0;
        // Taken on the main queue, so that the window sees new work and draws again.
        core::MainQueue::post([self, alive = std::weak_ptr<char>(self->m_alive)] {
            if (!alive.expired())
                self->refresh();
        });
        return G_SOURCE_REMOVE;
    };
    // A page that has not changed for a while is taken at once (a load's first paint); one that keeps
    // changing, at most thirty times a second.
    const double sinceLast = static_cast<double>(g_get_monotonic_time() - m_lastRefreshMicroseconds) / 1e6;
    const double wait = std::clamp(refreshSeconds - sinceLast, 0.0, refreshSeconds);
    m_refreshSource = g_timeout_add(static_cast<guint>(std::lround(wait * 1000)), due, this);
}

void WebKitWebEngine::refresh()
{
    if (!m_onScreen || !m_hasPage)
        return;
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    m_refreshing = true;
    m_refreshShowsLoad = m_pictureOfLoadPending;
    m_pagesComeAtRefresh = m_pagesCome;
    m_lastRefreshMicroseconds = g_get_monotonic_time();
    // What changes from here on shows in a later picture.
    m_pageChanged = false;
    // Both asked for at once: the web process answers in the order asked, so the text is read first
    // and the picture shows the page as it is by then, and whoever reads the text next looks at a
    // picture at least as new.
    auto call = std::make_shared<PictureCall>(m_alive, this);
    runScript(pageTextScript, [call](const nlohmann::json& text, const std::optional<web::WebError>&) {
        call->text = text.is_string() ? text.get<std::string>() : std::string();
        call->finishIfWhole();
    });
    const auto taken = [](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<PictureCall>> held(static_cast<std::shared_ptr<PictureCall>*>(data));
        auto& picture = **held;
        picture.surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
        picture.finishIfWhole();
    };
    webkit_web_view_get_snapshot(m_view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, m_cancellable, taken,
        new std::shared_ptr<PictureCall>(call));
}

void WebKitWebEngine::didTakePicture(cairo_surface_t* surface, std::string text)
{
    if (m_ended)
        return;
    // The picture is kept as WebKit hands it over: a copy would hold a second screenful of pixels.
    if (!m_onScreen)
        m_snapshot.reset();
    else if (auto image = graphics::Image::sharingSurface(surface, m_scale))
        m_snapshot = std::move(image);
    else if (auto copy = graphics::Image::fromSurface(surface, m_scale))
        m_snapshot = std::move(copy);
    m_pageText = std::move(text);
    m_refreshing = false;
    if (!m_paintedContent && m_snapshot && m_pagesComeAtRefresh == m_pagesCome && !m_snapshot->isOneColour())
        m_paintedContent = true;
    if (m_refreshShowsLoad)
        m_pictureOfLoadPending = false;
    if (std::exchange(m_refreshAgain, false))
        scheduleRefresh();
    if (m_snapshot)
        m_client.pageDidDraw();
}

bool WebKitWebEngine::draw(graphics::Canvas& canvas, graphics::Rect bounds) const
{
    if (!m_snapshot)
        return false;
    // The picture keeps its own size while the view changes size; the page is drawn again soon.
    const auto size = m_snapshot->size();
    canvas.drawImage(*m_snapshot, { bounds.x(), bounds.y(), size.width, size.height }, graphics::ContentMode::scaleToFill);
    return true;
}

// ---- Input ----

void WebKitWebEngine::sendClick(graphics::Point point)
{
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(m_view));
    if (!window)
        return;
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
    for (const auto type : { GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE }) {
        GdkEvent* event = gdk_event_new(type);
        event->button.window = GDK_WINDOW(g_object_ref(window));
        event->button.send_event = TRUE;
        event->button.time = GDK_CURRENT_TIME;
        event->button.x = point.x * m_scale;
        event->button.y = point.y * m_scale;
        event->button.button = GDK_BUTTON_PRIMARY;
        event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
        gdk_event_set_device(event, pointer);
        gtk_widget_event(GTK_WIDGET(m_view), event);
        gdk_event_free(event);
    }
}

void WebKitWebEngine::sendKey(unsigned keyval)
{
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(m_view));
    if (!window)
        return;
    GdkDisplay* display = gdk_window_get_display(window);
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    guint16 keycode = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0)
        keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    for (const auto type : { GDK_KEY_PRESS, GDK_KEY_RELEASE }) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = keyval;
        event->key.hardware_keycode = keycode;
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_widget_event(GTK_WIDGET(m_view), event);
        gdk_event_free(event);
    }
}

bool WebKitWebEngine::tap(graphics::Point point)
{
    if (m_ended || point.x < 0 || point.y < 0 || point.x >= m_size.width || point.y >= m_size.height)
        return false;
    gtk_widget_grab_focus(GTK_WIDGET(m_view));
    sendClick(point);
    return true;
}

bool WebKitWebEngine::scroll(graphics::Point point, graphics::Point delta)
{
    runScript(std::string(scrollScript) + "(" + scriptNumber(point.x) + "," + scriptNumber(point.y) + ","
            + scriptNumber(delta.x) + "," + scriptNumber(delta.y) + ")",
        {});
    return !m_ended;
}

bool WebKitWebEngine::typeText(const std::string& text)
{
    // Typed as an input method commits text, so that any script (Chinese included) arrives whole.
    runScript("document.execCommand('insertText', false, " + scriptLiteral(text) + ")", {});
    return !m_ended;
}

bool WebKitWebEngine::deleteBackward()
{
    if (m_ended)
        return false;
    sendKey(GDK_KEY_BackSpace);
    return true;
}

bool WebKitWebEngine::pressReturn()
{
    if (m_ended)
        return false;
    sendKey(GDK_KEY_Return);
    return true;
}

void WebKitWebEngine::tapElementShowingText(const std::string& text, std::function<void(bool tapped)> completion)
{
    runScript(std::string(findElementScript) + "(" + scriptLiteral(text) + ")",
        [this, completion = std::move(completion)](const nlohmann::json& centre, const std::optional<web::WebError>&) {
            const bool found = centre.is_object() && centre.contains("x") && centre["x"].is_number()
                && centre.contains("y") && centre["y"].is_number();
            if (found)
                tap({ centre["x"].get<double>(), centre["y"].get<double>() });
            if (completion)
                completion(found);
        });
}

} // namespace platform::webkit

#include "platform/web/WebView.h"

#include "platform/core/MainQueue.h"
#include "platform/core/UserDefaults.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <cctype>

namespace platform::web {

namespace {

constexpr const char* builtInUserAgent
    = "Mozilla/5.0 (Linux; Mobile) PlatformWebView/1.0 (KHTML, like Gecko) Mobile Safari/604.1";
constexpr const char* userAgentDefaultsKey = "UserAgent";
constexpr const char* userAgentHeader = "User-Agent";

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// "navigator.userAgent;" and " navigator.userAgent " are the same question to an engine.
std::string trimmedScript(const std::string& script)
{
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == ';'; };
    auto begin = std::find_if_not(script.begin(), script.end(), isBlank);
    auto end = std::find_if_not(script.rbegin(), std::string::const_reverse_iterator(begin), isBlank).base();
    return { begin, end };
}

} // namespace

// One navigation action on its way to a decision.
struct WebView::Navigation {
    std::shared_ptr<NavigationDecision> decision;
    // Which request this was, to tell the newest from those it replaced; 0 for new-window actions,
    // which never load here.
    std::uint64_t serial { 0 };
    // The back-forward entry to move to (back, forward, reload), or none for a new page.
    std::optional<int> historyIndex;
    std::uint64_t historyGeneration { 0 };
};

// The load in progress, with what to go back to when nothing of it shows.
struct WebView::Load {
    std::vector<HistoryItem> historyBefore;
    int historyIndexBefore { -1 };
    std::string titleBefore;
};

WebView::WebView(ui::Rect frame, WebViewConfiguration configuration)
    : View(frame)
    , m_configuration(std::move(configuration))
    , m_defaultUserAgent(defaultUserAgent())
{
    // A page without a background of its own shows white.
    setBackgroundColor(graphics::Color::white());
}

WebView::~WebView() = default;

std::string WebView::defaultUserAgent()
{
    auto registered = core::UserDefaults::current().stringForKey(userAgentDefaultsKey);
    if (registered && !registered->empty())
        return *registered;
    return builtInUserAgent;
}

std::string WebView::userAgent() const
{
    return m_customUserAgent.empty() ? m_defaultUserAgent : m_customUserAgent;
}

// ---- Navigation ----

std::shared_ptr<const NavigationDecision> WebView::load(const URLRequest& request)
{
    if (!request.hasLoadableURL())
        return nullptr;
    return requestNavigation({ request, NavigationType::other, true }, std::nullopt);
}

std::shared_ptr<const NavigationDecision> WebView::goBack()
{
    if (!canGoBack())
        return nullptr;
    const int target = m_historyIndex - 1;
    return requestNavigation({ m_history[static_cast<std::size_t>(target)].request, NavigationType::backForward, true }, target);
}

std::shared_ptr<const NavigationDecision> WebView::goForward()
{
    if (!canGoForward())
        return nullptr;
    const int target = m_historyIndex + 1;
    return requestNavigation({ m_history[static_cast<std::size_t>(target)].request, NavigationType::backForward, true }, target);
}

std::shared_ptr<const NavigationDecision> WebView::reload()
{
    const auto* item = currentItem();
    if (!item)
        return nullptr;
    return requestNavigation({ item->request, NavigationType::reload, true }, m_historyIndex);
}

bool WebView::canGoBack() const
{
    return m_historyIndex > 0;
}

bool WebView::canGoForward() const
{
    return m_historyIndex + 1 < static_cast<int>(m_history.size());
}

std::vector<BackForwardItem> WebView::backList() const
{
    return items(0, std::max(m_historyIndex, 0));
}

std::vector<BackForwardItem> WebView::forwardList() const
{
    return items(m_historyIndex + 1, static_cast<int>(m_history.size()));
}

std::vector<BackForwardItem> WebView::items(int from, int to) const
{
    std::vector<BackForwardItem> list;
    for (int i = from; i < to; ++i) {
        const auto& item = m_history[static_cast<std::size_t>(i)];
        list.push_back({ item.request.url, item.title });
    }
    return list;
}

const WebView::HistoryItem* WebView::currentItem() const
{
    if (m_historyIndex < 0)
        return nullptr;
    return &m_history[static_cast<std::size_t>(m_historyIndex)];
}

std::string WebView::url() const
{
    const auto* item = currentItem();
    return item ? item->request.url : std::string();
}

std::shared_ptr<const NavigationDecision> WebView::requestNavigation(NavigationAction action, std::optional<int> historyIndex)
{
    auto navigation = std::make_shared<Navigation>();
    navigation->decision = std::make_shared<NavigationDecision>(NavigationDecision { std::move(action), std::nullopt });
    if (navigation->decision->action.hasTargetFrame)
        navigation->serial = ++m_newestNavigation;
    navigation->historyIndex = historyIndex;
    navigation->historyGeneration = m_historyGeneration;

    NavigationDecisionHandler handler = [this, alive = weak_from_this(), navigation](NavigationActionPolicy policy) {
        // The delegate may drop this handler while it runs; the navigation must outlive the call.
        auto keep = navigation;
        if (keep->decision->policy)
            return;
        keep->decision->policy = policy;
        if (!alive.expired())
            decide(keep, policy);
    };

    auto decision = navigation->decision;
    if (auto delegate = m_navigationDelegate.lock())
        delegate->decidePolicyForNavigationAction(*this, decision->action, std::move(handler));
    else
        handler(NavigationActionPolicy::allow);
    return decision;
}

void WebView::decide(const std::shared_ptr<Navigation>& navigation, NavigationActionPolicy policy)
{
    if (policy == NavigationActionPolicy::cancel)
        return;
    if (!navigation->decision->action.hasTargetFrame) {
        openNewWindow(navigation->decision->action);
        return;
    }
    startLoad(navigation);
}

void WebView::openNewWindow(const NavigationAction& action)
{
    auto delegate = m_uiDelegate.lock();
    if (!delegate)
        return;
    if (auto created = delegate->createWebView(*this, m_configuration, action))
        created->load(action.request);
}

void WebView::startLoad(const std::shared_ptr<Navigation>& navigation)
{
    const auto isStale = [&] {
        return navigation->serial != m_newestNavigation
            || (navigation->historyIndex && navigation->historyGeneration != m_historyGeneration);
    };
    if (isStale())
        return;
    if (m_currentLoad) {
        if (!endLoad([this](NavigationDelegate& delegate) { delegate.didFailNavigation(*this, WebError::cancelled()); }))
            return;
        // The delegate may have asked for yet another navigation while hearing of the old one.
        if (isStale())
            return;
    }

    auto load = std::make_unique<Load>();
    load->historyBefore = m_history;
    load->historyIndexBefore = m_historyIndex;
    load->titleBefore = m_title;

    if (navigation->historyIndex) {
        m_historyIndex = *navigation->historyIndex;
    } else {
        m_history.resize(static_cast<std::size_t>(m_historyIndex + 1));
        m_history.push_back({ navigation->decision->action.request, {} });
        m_historyIndex = static_cast<int>(m_history.size()) - 1;
    }
    ++m_historyGeneration;
    m_currentLoad = std::move(load);
    m_title = currentItem()->title;
    m_estimatedProgress = 0;

    URLRequest sent = currentItem()->request;
    const bool hasAgent = std::any_of(sent.headers.begin(), sent.headers.end(),
        [](const auto& header) { return equalsIgnoringCase(header.first, userAgentHeader); });
    if (!hasAgent)
        sent.headers[userAgentHeader] = userAgent();
    m_loadedRequests.push_back(std::move(sent));

    if (auto delegate = m_navigationDelegate.lock())
        delegate->didStartProvisionalNavigation(*this);
}

bool WebView::endLoad(const std::function<void(NavigationDelegate&)>& report)
{
    m_currentLoad.reset();
    m_estimatedProgress = 1;
    const auto alive = weak_from_this();
    if (auto delegate = m_navigationDelegate.lock())
        report(*delegate);
    return !alive.expired();
}

// ---- Scripts ----

void WebView::evaluateJavaScript(const std::string& script, JavaScriptCompletion completion)
{
    m_evaluatedScripts.push_back(script);
    nlohmann::json result;
    std::optional<WebError> error;
    if (auto failure = m_scriptFailures.find(script); failure != m_scriptFailures.end())
        error = failure->second;
    else if (auto scripted = m_scriptResults.find(script); scripted != m_scriptResults.end())
        result = scripted->second;
    else if (trimmedScript(script) == "navigator.userAgent")
        result = userAgent();
    if (!completion)
        return;
    core::MainQueue::post([alive = weak_from_this(), completion = std::move(completion),
                              result = std::move(result), error = std::move(error)] {
        if (!alive.expired())
            completion(result, error);
    });
}

void WebView::setScriptResult(const std::string& script, nlohmann::json result)
{
    m_scriptFailures.erase(script);
    m_scriptResults[script] = std::move(result);
}

void WebView::setScriptFailure(const std::string& script, WebError error)
{
    m_scriptResults.erase(script);
    m_scriptFailures[script] = std::move(error);
}

// ---- Description ----

std::string WebView::describe() const
{
    std::string line = View::describe() + " url=" + url();
    if (!m_title.empty())
        line += " title=\"" + m_title + "\"";
    if (isLoading())
        line += " loading";
    return line;
}

std::string WebView::visibleText() const
{
    return m_title.empty() ? url() : m_title;
}

void WebView::drawContent(graphics::Canvas& canvas) const
{
    const auto area = bounds().inset({ 16, 16, 16, 16 });
    if (area.isEmpty())
        return;
    canvas.fillRoundedRect(area, 8, graphics::CornerMask::all(), graphics::Color::fromRGB(0xf2f4f7));
    graphics::TextAttributes titleStyle;
    titleStyle.font = graphics::Font::system(17, graphics::Font::Weight::semibold);
    titleStyle.color = graphics::Color::fromRGB(0x222222);
    graphics::TextAttributes addressStyle;
    addressStyle.font = graphics::Font::system(12);
    addressStyle.color = graphics::Color::fromRGB(0x7e8494);
    graphics::TextLayout::Options options;
    options.numberOfLines = 0;
    options.lineBreakMode = graphics::LineBreakMode::charWrap;
    const auto textArea = area.inset({ 16, 16, 16, 16 });
    const graphics::AttributedString title(m_title.empty() ? std::string("(web page)") : m_title, titleStyle);
    options.maxSize = { textArea.width(), 0 };
    const auto titleSize = graphics::TextLayout::measure(title, options);
    canvas.drawText(title, { textArea.x(), textArea.y(), textArea.width(), titleSize.height }, options);
    const graphics::AttributedString address(url(), addressStyle);
    const auto addressSize = graphics::TextLayout::measure(address, options);
    canvas.drawText(address, { textArea.x(), textArea.y() + titleSize.height + 8, textArea.width(), addressSize.height },
        options);
}

// ---- Test hooks ----

bool WebView::deliverScriptMessage(const std::string& name, const nlohmann::json& body)
{
    // Held for the call: the handler may let go of this web view's configuration.
    auto controller = m_configuration.userContentController();
    return controller->deliverScriptMessage({ name, body });
}

std::shared_ptr<const NavigationDecision> WebView::simulateLinkNavigation(const std::string& url, LinkTarget target)
{
    URLRequest request { url, {} };
    if (!request.hasLoadableURL())
        return nullptr;
    return requestNavigation({ std::move(request), NavigationType::linkActivated, target == LinkTarget::thisFrame },
        std::nullopt);
}

bool WebView::finishLoad(std::optional<std::string> title)
{
    if (!m_currentLoad)
        return false;
    if (title) {
        m_title = *title;
        m_history[static_cast<std::size_t>(m_historyIndex)].title = *title;
    }
    endLoad([this](NavigationDelegate& delegate) { delegate.didFinishNavigation(*this); });
    return true;
}

bool WebView::failLoad(const WebError& error)
{
    if (!m_currentLoad)
        return false;
    endLoad([this, &error](NavigationDelegate& delegate) { delegate.didFailNavigation(*this, error); });
    return true;
}

bool WebView::failProvisionalLoad(const WebError& error)
{
    if (!m_currentLoad)
        return false;
    m_history = std::move(m_currentLoad->historyBefore);
    m_historyIndex = m_currentLoad->historyIndexBefore;
    m_title = std::move(m_currentLoad->titleBefore);
    ++m_historyGeneration;
    endLoad([this, &error](NavigationDelegate& delegate) { delegate.didFailProvisionalNavigation(*this, error); });
    return true;
}

void WebView::setPageTitle(const std::string& title)
{
    if (m_historyIndex < 0)
        return;
    m_title = title;
    m_history[static_cast<std::size_t>(m_historyIndex)].title = title;
}

std::shared_ptr<JavaScriptPanelReply> WebView::openPanel(
    const std::function<void(UIDelegate&, const std::shared_ptr<JavaScriptPanelReply>&)>& show)
{
    auto reply = std::make_shared<JavaScriptPanelReply>();
    // With nobody to ask, the base operations answer as an engine does on its own.
    UIDelegate engineDefaults;
    auto delegate = m_uiDelegate.lock();
    show(delegate ? *delegate : engineDefaults, reply);
    return reply;
}

std::shared_ptr<const JavaScriptPanelReply> WebView::runJavaScriptAlert(const std::string& message)
{
    return openPanel([&](UIDelegate& delegate, const std::shared_ptr<JavaScriptPanelReply>& reply) {
        delegate.runJavaScriptAlertPanel(*this, message, [reply] { reply->answered = true; });
    });
}

std::shared_ptr<const JavaScriptPanelReply> WebView::runJavaScriptConfirm(const std::string& message)
{
    return openPanel([&](UIDelegate& delegate, const std::shared_ptr<JavaScriptPanelReply>& reply) {
        delegate.runJavaScriptConfirmPanel(*this, message, [reply](bool confirmed) {
            if (reply->answered)
                return;
            reply->answered = true;
            reply->confirmed = confirmed;
        });
    });
}

std::shared_ptr<const JavaScriptPanelReply> WebView::runJavaScriptPrompt(const std::string& prompt, const std::string& defaultText)
{
    return openPanel([&](UIDelegate& delegate, const std::shared_ptr<JavaScriptPanelReply>& reply) {
        delegate.runJavaScriptTextInputPanel(*this, prompt, defaultText, [reply](std::optional<std::string> text) {
            if (reply->answered)
                return;
            reply->answered = true;
            reply->text = std::move(text);
        });
    });
}

} // namespace platform::web

#include "platform/web/RecordingWebEngine.h"

#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/SecretTexts.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextLayout.h"
#include "platform/net/Url.h"
#include "platform/web/UserAgentText.h"

#include <algorithm>
#include <cctype>

namespace platform::web {

namespace {

constexpr const char* userAgentHeader = "User-Agent";
constexpr const char* blankPage = "about:blank";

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

const char* const RecordingWebEngine::builtInUserAgent
    = "Mozilla/5.0 (Linux; Mobile) PlatformWebView/1.0 (KHTML, like Gecko) Mobile Safari/604.1";

// One navigation action on its way to a decision.
struct RecordingWebEngine::Navigation {
    std::shared_ptr<NavigationDecision> decision;
    // Which request this was, to tell the newest from those it replaced; 0 for new-window actions,
    // which never load here.
    std::uint64_t serial { 0 };
    // The back-forward entry to move to (back, forward, reload), or none for a new page.
    std::optional<int> historyIndex;
    std::uint64_t historyGeneration { 0 };
};

// The load in progress, with what to go back to when nothing of it shows.
struct RecordingWebEngine::Load {
    std::vector<HistoryItem> historyBefore;
    int historyIndexBefore { -1 };
    std::string titleBefore;
    bool paintedBefore { false };
};

RecordingWebEngine::RecordingWebEngine(WebEngineClient& client)
    : m_client(client)
    , m_userAgent(builtInUserAgent)
{
}

RecordingWebEngine::~RecordingWebEngine() = default;

void RecordingWebEngine::setUserAgent(const std::string& agent)
{
    if (!UserAgentText::isValid(agent)) {
        core::Log::warning("the web engine refused the user agent \"" + agent + "\"");
        return;
    }
    m_userAgent = agent;
}

// ---- Navigation ----

std::shared_ptr<const NavigationDecision> RecordingWebEngine::load(const URLRequest& request, const NavigationSource& source)
{
    return requestNavigation({ request, NavigationType::other, true, source }, std::nullopt);
}

std::shared_ptr<const NavigationDecision> RecordingWebEngine::loadHTMLString(const std::string&, const std::string& baseURL)
{
    return load({ baseURL.empty() ? std::string(blankPage) : baseURL, {} }, {});
}

std::shared_ptr<const NavigationDecision> RecordingWebEngine::goBack()
{
    if (!canGoBack())
        return nullptr;
    const int target = m_historyIndex - 1;
    return requestNavigation({ m_history[static_cast<std::size_t>(target)].request, NavigationType::backForward, true, {} }, target);
}

std::shared_ptr<const NavigationDecision> RecordingWebEngine::goForward()
{
    if (!canGoForward())
        return nullptr;
    const int target = m_historyIndex + 1;
    return requestNavigation({ m_history[static_cast<std::size_t>(target)].request, NavigationType::backForward, true, {} }, target);
}

std::shared_ptr<const NavigationDecision> RecordingWebEngine::reload()
{
    const auto* item = currentItem();
    if (!item)
        return nullptr;
    return requestNavigation({ item->request, NavigationType::reload, true, {} }, m_historyIndex);
}

void RecordingWebEngine::stopLoading()
{
    if (m_currentLoad)
        endLoad([this] { m_client.didFailNavigation(WebError::cancelled()); });
}

bool RecordingWebEngine::canGoBack() const
{
    return !m_ended && m_historyIndex > 0;
}

bool RecordingWebEngine::canGoForward() const
{
    return !m_ended && m_historyIndex + 1 < static_cast<int>(m_history.size());
}

std::vector<BackForwardItem> RecordingWebEngine::backList() const
{
    return items(0, std::max(m_historyIndex, 0));
}

std::vector<BackForwardItem> RecordingWebEngine::forwardList() const
{
    return items(m_historyIndex + 1, static_cast<int>(m_history.size()));
}

std::vector<BackForwardItem> RecordingWebEngine::items(int from, int to) const
{
    std::vector<BackForwardItem> list;
    for (int i = from; i < to; ++i) {
        const auto& item = m_history[static_cast<std::size_t>(i)];
        list.push_back({ item.request.url, item.title });
    }
    return list;
}

const RecordingWebEngine::HistoryItem* RecordingWebEngine::currentItem() const
{
    if (m_historyIndex < 0)
        return nullptr;
    return &m_history[static_cast<std::size_t>(m_historyIndex)];
}

std::string RecordingWebEngine::url() const
{
    const auto* item = currentItem();
    return item ? item->request.url : std::string();
}

std::shared_ptr<const NavigationDecision> RecordingWebEngine::requestNavigation(NavigationAction action,
    std::optional<int> historyIndex)
{
    if (m_ended)
        return nullptr;
    auto navigation = std::make_shared<Navigation>();
    navigation->decision = std::make_shared<NavigationDecision>(NavigationDecision { std::move(action), std::nullopt });
    if (navigation->decision->action.hasTargetFrame)
        navigation->serial = ++m_newestNavigation;
    navigation->historyIndex = historyIndex;
    navigation->historyGeneration = m_historyGeneration;

    NavigationDecisionHandler handler = [this, alive = std::weak_ptr<char>(m_alive), navigation](NavigationActionPolicy policy) {
        // The client may drop this handler while it runs; the navigation must outlive the call.
        auto keep = navigation;
        if (keep->decision->policy)
            return;
        keep->decision->policy = policy;
        // A new window opens in another web view, which its client makes; nothing loads here. Nor
        // does an address that is no page (a phone number, another app's scheme), as in a real engine.
        const auto& asked = keep->decision->action;
        if (!alive.expired() && policy == NavigationActionPolicy::allow && asked.hasTargetFrame && asked.request.opensInWebEngine())
            startLoad(keep);
    };

    auto decision = navigation->decision;
    m_client.decidePolicyForNavigationAction(decision->action, std::move(handler));
    return decision;
}

void RecordingWebEngine::startLoad(const std::shared_ptr<Navigation>& navigation)
{
    const auto isStale = [&] {
        return navigation->serial != m_newestNavigation
            || (navigation->historyIndex && navigation->historyGeneration != m_historyGeneration);
    };
    if (isStale())
        return;
    if (m_currentLoad) {
        if (!endLoad([this] { m_client.didFailNavigation(WebError::cancelled()); }))
            return;
        // The client may have asked for yet another navigation while hearing of the old one.
        if (isStale())
            return;
    }

    auto load = std::make_unique<Load>();
    load->historyBefore = m_history;
    load->historyIndexBefore = m_historyIndex;
    load->titleBefore = m_title;
    load->paintedBefore = m_paintedContent;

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
    m_paintedContent = false;

    URLRequest sent = currentItem()->request;
    const bool hasAgent = std::any_of(sent.headers.begin(), sent.headers.end(),
        [](const auto& header) { return equalsIgnoringCase(header.first, userAgentHeader); });
    if (!hasAgent)
        sent.headers[userAgentHeader] = m_userAgent;
    m_loadedRequests.push_back(std::move(sent));

    const std::weak_ptr<char> alive = m_alive;
    m_client.didStartProvisionalNavigation();
    if (!alive.expired())
        pageDidChange();
}

bool RecordingWebEngine::endLoad(const std::function<void()>& report)
{
    m_currentLoad.reset();
    m_estimatedProgress = 1;
    const std::weak_ptr<char> alive = m_alive;
    report();
    if (!alive.expired())
        pageDidChange();
    return !alive.expired();
}

void RecordingWebEngine::pageDidChange()
{
    // The panel drawn for the page shows its title and address.
    const std::weak_ptr<char> alive = m_alive;
    m_client.pageStateDidChange();
    if (!alive.expired())
        m_client.pageDidDraw();
}

// ---- Scripts ----

void RecordingWebEngine::evaluateJavaScript(const std::string& script, JavaScriptCompletion completion)
{
    m_evaluatedScripts.push_back(script);
    nlohmann::json result;
    std::optional<WebError> error;
    if (m_ended)
        error = WebError { 0, "the page's process ended" };
    else if (auto failure = m_scriptFailures.find(script); failure != m_scriptFailures.end())
        error = failure->second;
    else if (auto scripted = m_scriptResults.find(script); scripted != m_scriptResults.end())
        result = scripted->second;
    else if (trimmedScript(script) == "navigator.userAgent")
        result = m_userAgent;
    if (!completion)
        return;
    core::MainQueue::post([alive = std::weak_ptr<char>(m_alive), completion = std::move(completion),
                              result = std::move(result), error = std::move(error)] {
        if (!alive.expired())
            completion(result, error);
    });
}

void RecordingWebEngine::setScriptResult(const std::string& script, nlohmann::json result)
{
    m_scriptFailures.erase(script);
    m_scriptResults[script] = std::move(result);
}

void RecordingWebEngine::setScriptFailure(const std::string& script, WebError error)
{
    m_scriptResults.erase(script);
    m_scriptFailures[script] = std::move(error);
}

void RecordingWebEngine::tapElementShowingText(const std::string&, std::function<void(bool tapped)> completion)
{
    core::MainQueue::post([alive = std::weak_ptr<char>(m_alive), completion = std::move(completion)] {
        if (!alive.expired() && completion)
            completion(false);
    });
}

// ---- Drawing ----

bool RecordingWebEngine::draw(graphics::Canvas& canvas, graphics::Rect bounds) const
{
    // The page went with its process.
    if (m_ended)
        return false;
    const auto area = bounds.inset({ 16, 16, 16, 16 });
    if (area.isEmpty())
        return true;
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
    const graphics::AttributedString title(m_title.empty() ? std::string("(web page)") : core::SecretTexts::maskedIfInstalled(m_title), titleStyle);
    options.maxSize = { textArea.width(), 0 };
    const auto titleSize = graphics::TextLayout::measure(title, options);
    canvas.drawText(title, { textArea.x(), textArea.y(), textArea.width(), titleSize.height }, options);
    const graphics::AttributedString address(core::SecretTexts::maskedIfInstalled(url()), addressStyle);
    const auto addressSize = graphics::TextLayout::measure(address, options);
    canvas.drawText(address, { textArea.x(), textArea.y() + titleSize.height + 8, textArea.width(), addressSize.height },
        options);
    return true;
}

// ---- The page's side ----

std::shared_ptr<const NavigationDecision> RecordingWebEngine::simulateLinkNavigation(const std::string& url, LinkTarget target,
    std::optional<std::string> frameOrigin)
{
    URLRequest request { url, {} };
    if (!request.hasLoadableURL())
        return nullptr;
    const std::string page = this->url();
    NavigationSource source { page, frameOrigin ? std::move(*frameOrigin) : net::Url::origin(page) };
    return requestNavigation({ std::move(request), NavigationType::linkActivated, target == LinkTarget::thisFrame, std::move(source) },
        std::nullopt);
}

bool RecordingWebEngine::finishLoad(std::optional<std::string> title, PageContent content)
{
    if (!m_currentLoad)
        return false;
    if (title) {
        m_title = *title;
        m_history[static_cast<std::size_t>(m_historyIndex)].title = *title;
    }
    m_paintedContent = content == PageContent::painted;
    endLoad([this] { m_client.didFinishNavigation(); });
    return true;
}

bool RecordingWebEngine::failLoad(const WebError& error)
{
    if (!m_currentLoad)
        return false;
    m_paintedContent = true;
    endLoad([this, &error] { m_client.didFailNavigation(error); });
    return true;
}

bool RecordingWebEngine::failProvisionalLoad(const WebError& error)
{
    if (!m_currentLoad)
        return false;
    m_history = std::move(m_currentLoad->historyBefore);
    m_historyIndex = m_currentLoad->historyIndexBefore;
    m_title = std::move(m_currentLoad->titleBefore);
    m_paintedContent = m_currentLoad->paintedBefore;
    ++m_historyGeneration;
    endLoad([this, &error] { m_client.didFailProvisionalNavigation(error); });
    return true;
}

bool RecordingWebEngine::receiveResponse(int statusCode)
{
    if (!m_currentLoad)
        return false;
    // Every load changes the history's generation: an answer that comes once another load started
    // changes nothing.
    const std::uint64_t generation = m_historyGeneration;
    NavigationResponseDecisionHandler handler = [this, alive = std::weak_ptr<char>(m_alive), generation,
                                                    answered = std::make_shared<bool>(false)](NavigationResponsePolicy policy) {
        if (std::exchange(*answered, true) || alive.expired() || !m_currentLoad || m_historyGeneration != generation)
            return;
        if (policy == NavigationResponsePolicy::cancel)
            failProvisionalLoad(WebError::interruptedByPolicy());
    };
    m_client.decidePolicyForNavigationResponse({ url(), statusCode, true }, std::move(handler));
    return true;
}

void RecordingWebEngine::terminateWebContentProcess()
{
    if (std::exchange(m_ended, true))
        return;
    m_currentLoad.reset();
    m_paintedContent = false;
    m_client.webContentProcessDidTerminate();
}

void RecordingWebEngine::setPageTitle(const std::string& title)
{
    if (m_historyIndex < 0)
        return;
    m_title = title;
    m_history[static_cast<std::size_t>(m_historyIndex)].title = title;
    pageDidChange();
}

void RecordingWebEngine::paintContent()
{
    if (m_ended || m_historyIndex < 0 || std::exchange(m_paintedContent, true))
        return;
    pageDidChange();
}

} // namespace platform::web

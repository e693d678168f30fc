/*
 * Runs a web view's page through another process: calls go out as JSON messages marked with the
 * view's id, and receive() turns what comes back into client calls, answers and a stored copy of
 * the page's state. Navigations, scripts and element taps take their numbers from one counter, and
 * the number in a reply finds the map entry waiting for it. Callbacks that can outlive the engine
 * hold a weak pointer to m_alive and do nothing once it has expired. Ending happens once, in
 * end(), and from then on send() drops what is still asked.
 */
#include "platform/web/RemoteWebEngine.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/SharedPicture.h"
#include "platform/web/WebEngineHostConnection.h"

namespace platform::web {

namespace {

// How many decisions on loads are followed at once: an older one can only still be pending when
// newer loads replaced it, and then it never fills in.
constexpr std::size_t decisionsAwaited = 16;

// Given both to a script asked of an ended engine and to one still waiting when the engine ended,
// so callers see one error for the two cases.
const WebError hostEnded { -1, "the web engine's process ended" };

} // namespace

// Keeps the names offered to pages equal to the controller's.
class RemoteWebEngine::NamesObserver final : public UserContentController::Observer {
public:
    explicit NamesObserver(RemoteWebEngine& engine)
        : m_engine(engine)
    {
    }
    void scriptMessageHandlerNamesDidChange() override { m_engine.sendNames(); }

private:
    RemoteWebEngine& m_engine;
};

// One panel's answer on its way to the page. The first answer counts; one that never comes (the
// completion let go of unanswered) dismisses the panel, so that a page never waits on a panel nobody
// shows.
class RemoteWebEngine::PanelAnswer {
public:
    PanelAnswer(std::weak_ptr<char> alive, RemoteWebEngine& engine, std::uint64_t id)
        : m_alive(std::move(alive))
        , m_engine(engine)
        , m_id(id)
    {
    }
    // Runs when the last copy of the client's completion is let go. After a real answer m_given is
    // already set, so give() returns without sending.
    ~PanelAnswer() { give({ { "dismissed", true } }); }
    // A copy would have its own m_given, and its destructor would send a dismissal beside the real
    // answer. The completions share one object through a shared_ptr instead.
    PanelAnswer(const PanelAnswer&) = delete;
    PanelAnswer& operator=(const PanelAnswer&) = delete;

    void give(nlohmann::json answer)
    {
        // The engine may be gone by the time a person answers, so m_alive is tested before
        // m_engine is touched.
        if (std::exchange(m_given, true) || m_alive.expired())
            return;
        // An alert's answer arrives here as a JSON null, which turns into an object when the first
        // key is set.
        answer["op"] = "answered";
        answer["id"] = m_id;
        m_engine.send(std::move(answer));
    }

private:
    std::weak_ptr<char> m_alive;
    RemoteWebEngine& m_engine;
    std::uint64_t m_id;
    bool m_given { false };
};

RemoteWebEngine::RemoteWebEngine(WebEngineClient& client, const WebViewConfiguration& configuration, double scale,
    std::shared_ptr<WebEngineHostConnection> host, std::string platformUserAgent)
    : m_client(client)
    , m_host(std::move(host))
    , m_controller(configuration.userContentController())
    , m_platformUserAgent(std::move(platformUserAgent))
{
    // The host gives the id that the messages of this view carry, so this comes before "make".
    m_id = m_host->add(*this);
    // A scale of zero or less goes out as 1; a scale of 2 stays 2. The names sent here are the
    // starting list.
    m_host->send({ { "op", "make" }, { "view", m_id }, { "scale", scale > 0 ? scale : 1 },
        { "inlineMedia", configuration.allowsInlineMediaPlayback() },
        { "mediaNeedsAction", static_cast<int>(configuration.mediaTypesRequiringUserActionForPlayback()) },
        { "names", m_controller->scriptMessageHandlerNames() } });
    // Added after "make", so that a "names" message cannot go out for a view the other side has
    // not been told to make.
    m_namesObserver = std::make_shared<NamesObserver>(*this);
    m_controller->addObserver(m_namesObserver);
}

RemoteWebEngine::~RemoteWebEngine()
{
    // Expires first, so that what is let go of later in the teardown, such as the picture with its
    // release callback, sends nothing for a destroyed view.
    m_alive.reset();
    // An engine that ended has already been taken off the host by end().
    if (!m_ended) {
        m_host->remove(m_id);
        m_host->send({ { "op", "destroy" }, { "view", m_id } });
    }
}


// Callers may send without testing m_ended, unless they owe someone an answer. end() itself must
// use m_host directly for its "destroy", because m_ended is set by then.
void RemoteWebEngine::send(nlohmann::json message)
{
    if (m_ended)
        return;
    message["view"] = m_id;
    m_host->send(message);
}

void RemoteWebEngine::sendNames()
{
    send({ { "op", "names" }, { "names", m_controller->scriptMessageHandlerNames() } });
}

// ---- Navigation ----

std::shared_ptr<const NavigationDecision> RemoteWebEngine::navigate(nlohmann::json message, NavigationAction action)
{
    // The caller and m_awaitedDecisions share this object. Its policy stays empty until "settled"
    // comes, and for good if the engine has ended.
    auto decision = std::make_shared<NavigationDecision>(NavigationDecision { std::move(action), std::nullopt });
    if (m_ended)
        return decision;
    const std::uint64_t token = ++m_lastId;
    // receive() compares this with the count in a told state, to know whether that state is older
    // than this request.
    m_newestNavigation = token;
    // As an engine shows the address it was asked for, loading, at once; the other side tells what
    // came of it.
    m_state.url = decision->action.request.url;
    m_state.loading = true;
    // Filed before the message goes out, so that the reply finds it.
    m_awaitedDecisions[token] = decision;
    // The map is ordered by token and tokens only grow, so begin() is the oldest: a 17th entry
    // pushes out the lowest. A "settled" for a dropped token finds nothing and is ignored.
    if (m_awaitedDecisions.size() > decisionsAwaited)
        m_awaitedDecisions.erase(m_awaitedDecisions.begin());
    message["token"] = token;
    send(std::move(message));
    return decision;
}

std::shared_ptr<const NavigationDecision> RemoteWebEngine::load(const URLRequest& request, const NavigationSource& source)
{
    return navigate({ { "op", "load" }, { "request", request }, { "source", source } }, { request, NavigationType::other, true, source });
}

std::shared_ptr<const NavigationDecision> RemoteWebEngine::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    return navigate({ { "op", "loadHTML" }, { "html", html }, { "baseURL", baseURL } },
        { { baseURL.empty() ? std::string("about:blank") : baseURL, {} }, NavigationType::other, true, {} });
}

std::shared_ptr<const NavigationDecision> RemoteWebEngine::goBack()
{
    // The list is tested as well as the flag, since back() on an empty vector is undefined. Null
    // means that nothing was asked.
    if (!m_state.canGoBack || m_state.backList.empty())
        return nullptr;
    // The back list ends with the nearest page: with A then B in it, the action names B. The
    // forward list starts with the nearest, so goForward() takes its front.
    return navigate({ { "op", "goBack" } }, { { m_state.backList.back().url, {} }, NavigationType::backForward, true, {} });
}

std::shared_ptr<const NavigationDecision> RemoteWebEngine::goForward()
{
    if (!m_state.canGoForward || m_state.forwardList.empty())
        return nullptr;
    return navigate({ { "op", "goForward" } }, { { m_state.forwardList.front().url, {} }, NavigationType::backForward, true, {} });
}

std::shared_ptr<const NavigationDecision> RemoteWebEngine::reload()
{
    if (m_state.url.empty())
        return nullptr;
    return navigate({ { "op", "reload" } }, { { m_state.url, {} }, NavigationType::reload, true, {} });
}

void RemoteWebEngine::stopLoading()
{
    // m_state.loading is left as it is; it changes when the other side tells a new state.
    send({ { "op", "stop" } });
}

std::function<void(bool allow)> RemoteWebEngine::answerOnce(std::uint64_t id)
{
    // A std::function can be copied, so the flag lives behind a shared_ptr: whichever copy answers
    // first, the others then do nothing.
    return [this, alive = std::weak_ptr<char>(m_alive), id, answered = std::make_shared<bool>(false)](bool allow) {
        if (std::exchange(*answered, true) || alive.expired())
            return;
        send({ { "op", "decided" }, { "id", id }, { "policy", allow ? "allow" : "cancel" } });
    };
}

void RemoteWebEngine::decide(std::uint64_t id, const NavigationAction& action)
{
    // The client may answer during this call or much later. Unlike a panel's answer, a decision
    // let go of unanswered sends nothing.
    m_client.decidePolicyForNavigationAction(action,
        [answer = answerOnce(id)](NavigationActionPolicy policy) { answer(policy == NavigationActionPolicy::allow); });
}

void RemoteWebEngine::decideResponse(std::uint64_t id, const NavigationResponse& response)
{
    m_client.decidePolicyForNavigationResponse(response,
        [answer = answerOnce(id)](NavigationResponsePolicy policy) { answer(policy == NavigationResponsePolicy::allow); });
}

// ---- Scripts and the user agent ----

void RemoteWebEngine::setUserAgent(const std::string& agent)
{
    send({ { "op", "userAgent" }, { "agent", agent } });
}

void RemoteWebEngine::evaluateJavaScript(const std::string& script, JavaScriptCompletion completion)
{
    // Answered on the spot, before this call returns. Filed in m_scripts instead, the completion
    // would wait for a reply that cannot come.
    if (m_ended) {
        if (completion)
            completion(nullptr, hostEnded);
        return;
    }
    const std::uint64_t id = ++m_lastId;
    m_scripts[id] = std::move(completion);
    send({ { "op", "evaluate" }, { "id", id }, { "script", script } });
}

void RemoteWebEngine::finishScript(std::uint64_t id, const nlohmann::json& message)
{
    const auto found = m_scripts.find(id);
    if (found == m_scripts.end())
        return;
    // Taken out of the map before it runs, because the completion may evaluate another script,
    // which changes the map, or end the web view and this engine with it.
    auto completion = std::move(found->second);
    m_scripts.erase(found);
    if (!completion)
        return;
    std::optional<WebError> error;
    // Only an error that is a JSON object counts as a failure; a missing or null one leaves the
    // error empty.
    if (const auto failure = message.find("error"); failure != message.end() && failure->is_object())
        error = failure->get<WebError>();
    completion(messageField<nlohmann::json>(message, "result"), error);
}

// ---- Drawing ----

void RemoteWebEngine::setViewSize(graphics::Size points)
{
    // Kept here too because tap() tests its point against it.
    m_size = points;
    send({ { "op", "size" }, { "width", points.width }, { "height", points.height } });
}

void RemoteWebEngine::setOnScreen(bool onScreen)
{
    if (m_onScreen == onScreen)
        return;
    // Set before the picture goes, and read by showPicture(), which drops a picture that was
    // already on its way when the page left the screen.
    m_onScreen = onScreen;
    // A page no one sees is not drawn: its picture goes now, and a new one comes when it is seen.
    if (!onScreen)
        m_picture.reset();
    send({ { "op", "onScreen" }, { "on", onScreen } });
}

bool RemoteWebEngine::draw(graphics::Canvas& canvas, graphics::Rect bounds) const
{
    if (!m_picture)
        return false;
    // The picture keeps its own size while the view changes size; the page is drawn again soon.
    const auto size = m_picture->size();
    // Drawn from the top left corner at its own size: a picture 300 wide in bounds 400 wide leaves
    // the right 100 uncovered until a new one comes.
    canvas.drawImage(*m_picture, { bounds.x(), bounds.y(), size.width, size.height }, graphics::ContentMode::scaleToFill);
    return true;
}

void RemoteWebEngine::showPicture(const nlohmann::json& message, const core::UniqueDescriptor& descriptor)
{
    if (!m_onScreen)
        return;
    // Once this picture is gone, the other side may draw the next one into its memory.
    const auto released = [this, alive = std::weak_ptr<char>(m_alive), buffer = messageField<std::uint64_t>(message, "buffer")] {
        if (!alive.expired())
            send({ { "op", "released" }, { "buffer", buffer } });
    };
    // The new picture is opened before the old one is let go; the old one's own callback then
    // names its buffer as released.
    m_picture = graphics::SharedPicture::open(descriptor,
        { messageField<int>(message, "width"), messageField<int>(message, "height"), messageField<int>(message, "stride"),
            messageField<double>(message, "scale", 1.0) },
        released);
}

// ---- Input ----

bool RemoteWebEngine::tap(graphics::Point point)
{
    // The left and top edges count as inside, the right and bottom ones do not: in a view 320
    // wide, x 319.5 is sent and x 320 is refused.
    if (m_ended || point.x < 0 || point.y < 0 || point.x >= m_size.width || point.y >= m_size.height)
        return false;
    send({ { "op", "tap" }, { "x", point.x }, { "y", point.y } });
    return true;
}

// True says that the engine was there to send the message, not that the page moved. typeText(),
// deleteBackward() and pressReturn() answer the same way.
bool RemoteWebEngine::scroll(graphics::Point point, graphics::Point delta)
{
    send({ { "op", "scroll" }, { "x", point.x }, { "y", point.y }, { "dx", delta.x }, { "dy", delta.y } });
    return !m_ended;
}

bool RemoteWebEngine::typeText(const std::string& typed)
{
    send({ { "op", "type" }, { "text", typed } });
    return !m_ended;
}

bool RemoteWebEngine::deleteBackward()
{
    send({ { "op", "deleteBackward" } });
    return !m_ended;
}

bool RemoteWebEngine::pressReturn()
{
    send({ { "op", "pressReturn" } });
    return !m_ended;
}

void RemoteWebEngine::tapElementShowingText(const std::string& shown, std::function<void(bool tapped)> completion)
{
    // As with scripts, an ended engine answers at once, here that nothing was tapped.
    if (m_ended) {
        if (completion)
            completion(false);
        return;
    }
    const std::uint64_t id = ++m_lastId;
    m_elementTaps[id] = std::move(completion);
    send({ { "op", "tapText" }, { "id", id }, { "text", shown } });
}

void RemoteWebEngine::finishElementTap(std::uint64_t id, bool tapped)
{
    const auto found = m_elementTaps.find(id);
    if (found == m_elementTaps.end())
        return;
    // Moved out and erased first, for the same reason as in finishScript().
    auto completion = std::move(found->second);
    m_elementTaps.erase(found);
    if (completion)
        completion(tapped);
}

// ---- What the other process says ----

void RemoteWebEngine::openPanel(const std::string& kind, std::uint64_t id, const nlohmann::json& message)
{
    // The client's completion holds the other reference. If the client drops it without answering
    // during the call, the dismissal goes out as this function returns.
    auto answer = std::make_shared<PanelAnswer>(m_alive, *this, id);
    const std::string shown = messageField<std::string>(message, "message");
    if (kind == "alert") {
        m_client.runJavaScriptAlertPanel(shown, [answer] { answer->give({}); });
    } else if (kind == "confirm") {
        m_client.runJavaScriptConfirmPanel(shown, [answer](bool confirmed) { answer->give({ { "confirmed", confirmed } }); });
    } else {
        // Only "prompt" gets here, as receive() passes on just three kinds.
        m_client.runJavaScriptTextInputPanel(shown, messageField<std::string>(message, "default"), [answer](std::optional<std::string> typed) {
            // An empty text is still sent as "text", while no text at all sends an answer without
            // that field, so the two can be told apart.
            answer->give(typed ? nlohmann::json { { "text", *typed } } : nlohmann::json::object());
        });
    }
}

void RemoteWebEngine::receive(const nlohmann::json& message, core::UniqueDescriptor descriptor)
{
    // Any message may carry a state, and it is stored before the op is looked at, so a client
    // called below reads the page as it is now.
    if (const auto state = message.find("state"); state != message.end()) {
        auto told = state->get<WebPageState>();
        // Read before the other side heard of the newest navigation: the address asked for stands.
        if (told.navigationsTold < m_newestNavigation) {
            told.url = m_state.url;
            told.loading = m_state.loading;
        }
        m_state = std::move(told);
    }
    const std::string op = messageField<std::string>(message, "op");
    // The client may end the web view, and this engine with it, as it hears any of these: nothing
    // here goes on after one.
    if (op == "state") {
        m_client.pageStateDidChange();
    } else if (op == "picture") {
        // Stored before the client is told, since the client may draw at once.
        showPicture(message, descriptor);
        m_client.pageDidDraw();
    } else if (op == "decide") {
        decide(messageField<std::uint64_t>(message, "id"), messageField<NavigationAction>(message, "action"));
    } else if (op == "decideResponse") {
        decideResponse(messageField<std::uint64_t>(message, "id"), messageField<NavigationResponse>(message, "response"));
    } else if (op == "settled") {
        const auto found = m_awaitedDecisions.find(messageField<std::uint64_t>(message, "token"));
        if (found != m_awaitedDecisions.end()) {
            // Whoever holds the decision sees the policy appear in it; no callback is made. Any
            // word but "allow" counts as a cancel.
            found->second->policy = messageField<std::string>(message, "policy") == "allow" ? NavigationActionPolicy::allow : NavigationActionPolicy::cancel;
            m_awaitedDecisions.erase(found);
        }
    } else if (op == "started") {
        m_client.didStartProvisionalNavigation();
    } else if (op == "finished") {
        m_client.didFinishNavigation();
    } else if (op == "failed") {
        m_client.didFailNavigation(messageField<WebError>(message, "error"));
    } else if (op == "failedProvisional") {
        m_client.didFailProvisionalNavigation(messageField<WebError>(message, "error"));
    } else if (op == "message") {
        m_client.didReceiveScriptMessage({ messageField<std::string>(message, "name"), messageField<nlohmann::json>(message, "body"),
            messageField<std::string>(message, "pageURL"), messageField<std::string>(message, "frameOrigin") });
    } else if (op == "alert" || op == "confirm" || op == "prompt") {
        openPanel(op, messageField<std::uint64_t>(message, "id"), message);
    } else if (op == "evaluated") {
        finishScript(messageField<std::uint64_t>(message, "id"), message);
    } else if (op == "tappedText") {
        finishElementTap(messageField<std::uint64_t>(message, "id"), messageField<bool>(message, "tapped"));
    } else if (op == "terminated" || op == "unavailable") {
        // The same path as hostDidEnd(), so a page that ends alone and a whole process that ends
        // look alike to the client.
        end();
    }
}

void RemoteWebEngine::end()
{
    // The page's end and the host's end may both be told; the second does nothing. Setting the
    // flag first also makes calls from the completions below take their ended paths.
    if (std::exchange(m_ended, true))
        return;
    m_host->remove(m_id);
    // What the other side kept of the page is of no more use.
    if (m_host->isOpen())
        m_host->send({ { "op", "destroy" }, { "view", m_id } });
    // The page went, and its history with it: only the address it showed stays, for a reload.
    m_picture.reset();
    WebPageState left;
    // The title is kept beside the address; the other fields go back to those of a fresh
    // WebPageState.
    left.url = std::move(m_state.url);
    left.title = std::move(m_state.title);
    m_state = std::move(left);
    // Whoever waits for an answer gets one; each may end this engine as it hears.
    const std::weak_ptr<char> alive = m_alive;
    // Moved into locals, because a completion that destroys the engine would otherwise destroy the
    // map this loop is walking.
    auto scripts = std::move(m_scripts);
    auto elementTaps = std::move(m_elementTaps);
    for (auto& [id, completion] : scripts) {
        // Tested through the local weak pointer, as m_alive itself is gone with the engine.
        // Completions not yet reached are then let go uncalled.
        if (alive.expired())
            return;
        if (completion)
            completion(nullptr, hostEnded);
    }
    for (auto& [id, completion] : elementTaps) {
        if (alive.expired())
            return;
        if (completion)
            completion(false);
    }
    // Comes last because the client may destroy the engine here, and no member is touched
    // afterwards.
    if (!alive.expired())
        m_client.webContentProcessDidTerminate();
}

} // namespace platform::web

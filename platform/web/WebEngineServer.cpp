#include "platform/web/WebEngineServer.h"

#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/graphics/SharedPicture.h"
#include "platform/web/ScriptMessageHandler.h"
#include "platform/web/WebEngineMessages.h"
#include "platform/web/WebViewConfiguration.h"

#include <fcntl.h>

#include <algorithm>

namespace platform::web {

namespace {

// The other process keeps the handlers: here a name only needs to be taken, so that pages may post
// under it.
class NameHolder final : public ScriptMessageHandler {
public:
    void didReceiveScriptMessage(UserContentController&, const ScriptMessage&) override { }
};

// How many decisions on loads the other side asked for are followed at once: an older one can only
// still be pending when newer loads replaced it.
constexpr std::size_t decisionsFollowed = 16;

const char* policyName(NavigationActionPolicy policy)
{
    return policy == NavigationActionPolicy::allow ? "allow" : "cancel";
}

} // namespace

// One web view of the other process: its engine here, and everything the engine asks and tells on
// its way there.
class WebEngineServer::ServedView final : public WebEngineClient {
public:
    ServedView(std::uint64_t id, core::MessageChannel& channel, core::UniqueDescriptor& spareBuffer)
        : m_id(id)
        , m_channel(channel)
        , m_spareBuffer(spareBuffer)
    {
    }

    ~ServedView() override
    {
        m_alive.reset();
        m_engine.reset();
    }

    // Whether the factory made an engine.
    bool start(WebEngineFactory& factory, const nlohmann::json& message)
    {
        WebViewConfiguration configuration;
        configuration.setAllowsInlineMediaPlayback(messageField<bool>(message, "inlineMedia"));
        configuration.setMediaTypesRequiringUserActionForPlayback(static_cast<MediaTypes>(messageField<int>(message, "mediaNeedsAction")));
        m_controller = configuration.userContentController();
        takeNames(message);
        m_scale = messageField<double>(message, "scale");
        m_engine = factory.makeEngine(*this, configuration, m_scale);
        return m_engine != nullptr;
    }

    void receive(const std::string& op, const nlohmann::json& message)
    {
        if (op == "load")
            follow(message, m_engine->load(messageField<URLRequest>(message, "request"), messageField<NavigationSource>(message, "source")));
        else if (op == "loadHTML")
            follow(message, m_engine->loadHTMLString(messageField<std::string>(message, "html"), messageField<std::string>(message, "baseURL")));
        else if (op == "goBack")
            follow(message, m_engine->goBack());
        else if (op == "goForward")
            follow(message, m_engine->goForward());
        else if (op == "reload")
            follow(message, m_engine->reload());
        else if (op == "stop")
            m_engine->stopLoading();
        else if (op == "userAgent")
            m_engine->setUserAgent(messageField<std::string>(message, "agent"));
        else if (op == "names")
            takeNames(message);
        else if (op == "evaluate")
            evaluate(messageField<std::uint64_t>(message, "id"), messageField<std::string>(message, "script"));
        else if (op == "size")
            resize({ messageField<double>(message, "width"), messageField<double>(message, "height") });
        else if (op == "onScreen")
            setOnScreen(messageField<bool>(message, "on"));
        else if (op == "tap")
            m_engine->tap({ messageField<double>(message, "x"), messageField<double>(message, "y") });
        else if (op == "scroll")
            m_engine->scroll({ messageField<double>(message, "x"), messageField<double>(message, "y") }, { messageField<double>(message, "dx"), messageField<double>(message, "dy") });
        else if (op == "type")
            m_engine->typeText(messageField<std::string>(message, "text"));
        else if (op == "deleteBackward")
            m_engine->deleteBackward();
        else if (op == "pressReturn")
            m_engine->pressReturn();
        else if (op == "tapText")
            tapText(messageField<std::uint64_t>(message, "id"), messageField<std::string>(message, "text"));
        else if (op == "decided")
            decided(messageField<std::uint64_t>(message, "id"), messageField<std::string>(message, "policy") == "allow" ? NavigationActionPolicy::allow : NavigationActionPolicy::cancel);
        else if (op == "answered")
            answered(messageField<std::uint64_t>(message, "id"), message);
        else if (op == "released")
            released(messageField<std::uint64_t>(message, "buffer"));
        else
            core::Log::warning("the web engine's host was asked an unknown \"" + op + "\"");
        syncState();
    }

    // ---- What the engine asks and tells ----

    void decidePolicyForNavigationAction(const NavigationAction& action, NavigationDecisionHandler decisionHandler) override
    {
        const std::uint64_t id = ++m_lastId;
        m_decisions[id] = std::move(decisionHandler);
        send({ { "op", "decide" }, { "id", id }, { "action", action } });
    }
    void decidePolicyForNavigationResponse(const NavigationResponse& response, NavigationResponseDecisionHandler decisionHandler) override
    {
        const std::uint64_t id = ++m_lastId;
        m_decisions[id] = [decisionHandler = std::move(decisionHandler)](NavigationActionPolicy policy) {
            decisionHandler(policy == NavigationActionPolicy::allow ? NavigationResponsePolicy::allow : NavigationResponsePolicy::cancel);
        };
        send({ { "op", "decideResponse" }, { "id", id }, { "response", response } });
    }
    void didStartProvisionalNavigation() override { send({ { "op", "started" } }); }
    void didFinishNavigation() override { send({ { "op", "finished" } }); }
    void didFailNavigation(const WebError& error) override { send({ { "op", "failed" }, { "error", error } }); }
    void didFailProvisionalNavigation(const WebError& error) override
    {
        send({ { "op", "failedProvisional" }, { "error", error } });
    }
    void didReceiveScriptMessage(const ScriptMessage& message) override
    {
        send({ { "op", "message" }, { "name", message.name }, { "body", message.body }, { "pageURL", message.pageURL },
            { "frameOrigin", message.frameOrigin } });
    }
    void webContentProcessDidTerminate() override { send({ { "op", "terminated" } }); }
    void pageStateDidChange() override { syncState(); }
    void pageDidDraw() override { schedulePicture(); }

    void runJavaScriptAlertPanel(const std::string& message, std::function<void()> completion) override
    {
        openPanel("alert", message, {}, [completion = std::move(completion)](const nlohmann::json&) { completion(); });
    }
    void runJavaScriptConfirmPanel(const std::string& message, std::function<void(bool)> completion) override
    {
        openPanel("confirm", message, {}, [completion = std::move(completion)](const nlohmann::json& answer) {
            completion(messageField<bool>(answer, "confirmed"));
        });
    }
    void runJavaScriptTextInputPanel(const std::string& prompt, const std::string& defaultText,
        std::function<void(std::optional<std::string>)> completion) override
    {
        openPanel("prompt", prompt, defaultText, [completion = std::move(completion)](const nlohmann::json& answer) {
            const auto given = answer.find("text");
            completion(given != answer.end() && given->is_string() ? std::optional(given->get<std::string>()) : std::nullopt);
        });
    }

private:
    using PanelAnswer = std::function<void(const nlohmann::json& answer)>;

    // Sends what the view says, with the page's state first when it changed.
    void send(nlohmann::json message, core::UniqueDescriptor descriptor = {})
    {
        message["view"] = m_id;
        if (m_engine) {
            auto state = currentState();
            if (state != m_sentState) {
                message["state"] = state;
                m_sentState = std::move(state);
            }
        }
        m_channel.send(message, std::move(descriptor));
    }

    WebPageState currentState() const
    {
        auto state = WebPageState::of(*m_engine);
        // A picture drawn and not yet sent is still awaited on the other side.
        state.picturePending = state.picturePending || m_pictureScheduled;
        state.navigationsTold = m_navigationsTold;
        return state;
    }

    void syncState()
    {
        if (m_engine && currentState() != m_sentState)
            send({ { "op", "state" } });
    }

    void takeNames(const nlohmann::json& message)
    {
        m_controller->removeAllScriptMessageHandlers();
        const auto names = message.find("names");
        if (names == message.end() || !names->is_array())
            return;
        for (const auto& name : *names) {
            if (name.is_string())
                m_controller->addScriptMessageHandler(m_nameHolder, name.get<std::string>());
        }
    }

    // Follows the decision on a load that the other side asked for, to tell it once it is made.
    void follow(const nlohmann::json& message, std::shared_ptr<const NavigationDecision> decision)
    {
        const std::uint64_t token = messageField<std::uint64_t>(message, "token");
        m_navigationsTold = std::max(m_navigationsTold, token);
        if (!decision || !token)
            return;
        m_followed[token] = std::move(decision);
        if (m_followed.size() > decisionsFollowed)
            m_followed.erase(m_followed.begin());
        tellSettledDecisions();
    }

    void tellSettledDecisions()
    {
        for (auto it = m_followed.begin(); it != m_followed.end();) {
            if (it->second->isPending()) {
                ++it;
                continue;
            }
            send({ { "op", "settled" }, { "token", it->first }, { "policy", policyName(*it->second->policy) } });
            it = m_followed.erase(it);
        }
    }

    void decided(std::uint64_t id, NavigationActionPolicy policy)
    {
        const auto found = m_decisions.find(id);
        if (found == m_decisions.end())
            return;
        auto handler = std::move(found->second);
        m_decisions.erase(found);
        const std::weak_ptr<char> alive = m_alive;
        handler(policy);
        if (!alive.expired())
            tellSettledDecisions();
    }

    void openPanel(const char* kind, const std::string& message, const std::string& defaultText, PanelAnswer answer)
    {
        const std::uint64_t id = ++m_lastId;
        m_panels[id] = std::move(answer);
        send({ { "op", kind }, { "id", id }, { "message", message }, { "default", defaultText } });
    }

    // A dismissed panel's answer is let go of unanswered: the engine then closes it as dismissed.
    void answered(std::uint64_t id, const nlohmann::json& message)
    {
        const auto found = m_panels.find(id);
        if (found == m_panels.end())
            return;
        auto answer = std::move(found->second);
        m_panels.erase(found);
        if (!messageField<bool>(message, "dismissed"))
            answer(message);
    }

    void evaluate(std::uint64_t id, const std::string& script)
    {
        m_engine->evaluateJavaScript(script, [this, id](const nlohmann::json& result, const std::optional<WebError>& error) {
            nlohmann::json message { { "op", "evaluated" }, { "id", id }, { "result", result } };
            if (error)
                message["error"] = *error;
            send(std::move(message));
        });
    }

    void tapText(std::uint64_t id, const std::string& shown)
    {
        m_engine->tapElementShowingText(shown, [this, id](bool tapped) {
            send({ { "op", "tappedText" }, { "id", id }, { "tapped", tapped } });
        });
    }

    // The engine says when the page's picture changed, as it comes on screen or changes size too.
    void resize(graphics::Size size)
    {
        m_size = size;
        m_engine->setViewSize(size);
    }

    // The other side no longer shows the picture of `buffer`: its memory takes the next picture of
    // any page.
    void released(std::uint64_t buffer)
    {
        const auto found = m_shownBuffers.find(buffer);
        if (found == m_shownBuffers.end())
            return;
        m_spareBuffer = std::move(found->second);
        m_shownBuffers.erase(found);
    }

    void setOnScreen(bool onScreen)
    {
        m_onScreen = onScreen;
        m_engine->setOnScreen(onScreen);
    }

    // Draws the page for the other side on a later turn, once for all the changes until then.
    void schedulePicture()
    {
        if (!m_onScreen || m_pictureScheduled)
            return;
        m_pictureScheduled = true;
        core::MainQueue::post([this, alive = std::weak_ptr<char>(m_alive)] {
            if (alive.expired())
                return;
            m_pictureScheduled = false;
            sendPicture();
        });
    }

    void sendPicture()
    {
        if (!m_onScreen)
            return;
        graphics::SharedPicture::Layout layout;
        // The engine's own picture is copied as it is; an engine that keeps none draws the page. Into
        // the memory of a picture the other side let go of, when there is one.
        const auto picture = m_engine->picture();
        auto spare = std::move(m_spareBuffer);
        auto pixels = picture ? graphics::SharedPicture::copy(*picture, layout, std::move(spare))
                              : graphics::SharedPicture::draw(m_size, m_scale,
                                    [this](graphics::Canvas& canvas) { return m_engine->draw(canvas, { 0, 0, m_size.width, m_size.height }); },
                                    layout, std::move(spare));
        // Nothing to draw yet: the other side keeps what it shows until there is.
        if (!pixels) {
            syncState();
            return;
        }
        core::UniqueDescriptor sent(::fcntl(pixels.get(), F_DUPFD_CLOEXEC, 0));
        if (!sent)
            return;
        const std::uint64_t buffer = ++m_lastBuffer;
        m_shownBuffers[buffer] = std::move(pixels);
        send({ { "op", "picture" }, { "buffer", buffer }, { "width", layout.width }, { "height", layout.height },
                 { "stride", layout.stride }, { "scale", layout.scale } },
            std::move(sent));
        // Drawn where it is shown: the engine need not keep a copy until the page changes.
        m_engine->pictureWasShown();
    }

    std::uint64_t m_id;
    core::MessageChannel& m_channel;
    std::shared_ptr<UserContentController> m_controller;
    std::shared_ptr<NameHolder> m_nameHolder = std::make_shared<NameHolder>();
    double m_scale { 1 };
    graphics::Size m_size;
    bool m_onScreen { false };
    bool m_pictureScheduled { false };
    // The memory of each picture the other side may still show, and of one it let go of, which all
    // pages share: a page's first picture is as quick as its next ones.
    std::map<std::uint64_t, core::UniqueDescriptor> m_shownBuffers;
    core::UniqueDescriptor& m_spareBuffer;
    std::uint64_t m_lastBuffer { 0 };
    WebPageState m_sentState;
    std::uint64_t m_navigationsTold { 0 };
    std::uint64_t m_lastId { 0 };
    std::map<std::uint64_t, NavigationDecisionHandler> m_decisions;
    std::map<std::uint64_t, PanelAnswer> m_panels;
    std::map<std::uint64_t, std::shared_ptr<const NavigationDecision>> m_followed;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    // Last, so that it goes first: nothing it calls back finds the rest gone.
    std::unique_ptr<WebEngine> m_engine;
};

WebEngineServer::WebEngineServer(std::shared_ptr<core::MessageChannel> channel, std::shared_ptr<WebEngineFactory> factory,
    std::function<void()> onClose)
    : m_channel(std::move(channel))
    , m_factory(std::move(factory))
{
    m_channel->setReceiver([this](core::MessageChannel::Message message) { receive(message.body); }, std::move(onClose));
    m_channel->send({ { "op", "hello" }, { "userAgent", m_factory->platformUserAgent() } });
}

WebEngineServer::~WebEngineServer()
{
    m_channel->setReceiver({}, {});
    m_views.clear();
}

void WebEngineServer::receive(const nlohmann::json& message)
{
    const std::string op = messageField<std::string>(message, "op");
    if (op == "ping") {
        // The other side takes a process that leaves this unanswered for stopped, and ends it.
        m_channel->send({ { "op", "pong" }, { "id", message.value("id", nlohmann::json()) } });
        return;
    }
    if (op == "prepare") {
        m_factory->prepare();
        return;
    }
    if (op == "removeWebsiteData") {
        m_factory->removeAllWebsiteData();
        return;
    }
    const std::uint64_t id = messageField<std::uint64_t>(message, "view");
    if (op == "make") {
        auto view = std::make_unique<ServedView>(id, *m_channel, m_spareBuffer);
        if (!view->start(*m_factory, message)) {
            m_channel->send({ { "op", "unavailable" }, { "view", id } });
            return;
        }
        m_views[id] = std::move(view);
        return;
    }
    const auto found = m_views.find(id);
    if (found == m_views.end())
        return;
    if (op == "destroy") {
        // Out of the list first: whatever the engine says as it goes finds no view to speak for.
        auto ending = std::move(found->second);
        m_views.erase(found);
        return;
    }
    found->second->receive(op, message);
}

} // namespace platform::web

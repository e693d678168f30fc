#pragma once

#include "platform/core/UniqueDescriptor.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebEngineMessages.h"
#include "platform/web/WebViewConfiguration.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform::graphics {
class Image;
}

namespace platform::web {

class WebEngineHostConnection;

// A web view's engine that runs in another process (see WebEngineServer): what the web view asks
// goes there, and what the page asks and tells comes back to the client. The page's state (address,
// title, progress, history, text) is the one last told, and the page is drawn from the last picture
// told, in shared memory, while the web view is in a window. A decision that a load asked for fills
// in once the other side has it too. When the other process ends, or the process there that runs the
// page does, the engine ends: what waits for an answer gets one (scripts fail, element taps find
// nothing), the page shows nothing, input goes nowhere, and the client hears of it last.
// Main thread only.
class RemoteWebEngine final : public WebEngine {
public:
    RemoteWebEngine(WebEngineClient& client, const WebViewConfiguration& configuration, double scale,
        std::shared_ptr<WebEngineHostConnection> host, std::string platformUserAgent);
    ~RemoteWebEngine() override;
    RemoteWebEngine(const RemoteWebEngine&) = delete;
    RemoteWebEngine& operator=(const RemoteWebEngine&) = delete;

    bool hasEnded() const override { return m_ended; }

    std::shared_ptr<const NavigationDecision> load(const URLRequest& request, const NavigationSource& source) override;
    std::shared_ptr<const NavigationDecision> loadHTMLString(const std::string& html, const std::string& baseURL) override;
    std::shared_ptr<const NavigationDecision> goBack() override;
    std::shared_ptr<const NavigationDecision> goForward() override;
    std::shared_ptr<const NavigationDecision> reload() override;
    void stopLoading() override;
    bool canGoBack() const override { return m_state.canGoBack; }
    bool canGoForward() const override { return m_state.canGoForward; }
    std::vector<BackForwardItem> backList() const override { return m_state.backList; }
    std::vector<BackForwardItem> forwardList() const override { return m_state.forwardList; }

    std::string url() const override { return m_state.url; }
    std::string title() const override { return m_state.title; }
    double estimatedProgress() const override { return m_state.estimatedProgress; }
    bool isLoading() const override { return m_state.loading; }
    bool isPicturePending() const override { return m_onScreen && m_state.picturePending; }
    bool hasPaintedContent() const override { return !m_ended && m_state.paintedContent; }

    std::string platformUserAgent() const override { return m_platformUserAgent; }
    void setUserAgent(const std::string& agent) override;

    void evaluateJavaScript(const std::string& script, JavaScriptCompletion completion) override;

    void setViewSize(graphics::Size points) override;
    bool draw(graphics::Canvas& canvas, graphics::Rect bounds) const override;
    bool canDraw() const override { return m_picture != nullptr; }
    std::string pageText() const override { return m_state.pageText; }
    void setOnScreen(bool onScreen) override;

    bool tap(graphics::Point point) override;
    bool scroll(graphics::Point point, graphics::Point delta) override;
    bool typeText(const std::string& text) override;
    bool deleteBackward() override;
    bool pressReturn() override;
    void tapElementShowingText(const std::string& text, std::function<void(bool tapped)> completion) override;

    // What the other process says of this engine's page; `descriptor` carries a picture's pixels.
    void receive(const nlohmann::json& message, core::UniqueDescriptor descriptor);
    // The other process ended.
    void hostDidEnd() { end(); }

private:
    class NamesObserver;
    class PanelAnswer;

    void send(nlohmann::json message);
    // Asks for a navigation with `message`, returning the decision that fills in when it is made.
    std::shared_ptr<const NavigationDecision> navigate(nlohmann::json message, NavigationAction action);
    void sendNames();
    // Sends the client's answer to the other side's question `id`, the first time only.
    std::function<void(bool allow)> answerOnce(std::uint64_t id);
    void decide(std::uint64_t id, const NavigationAction& action);
    void decideResponse(std::uint64_t id, const NavigationResponse& response);
    // The page's process, or the other process, ended: so has this engine.
    void end();
    void showPicture(const nlohmann::json& message, const core::UniqueDescriptor& descriptor);
    void openPanel(const std::string& kind, std::uint64_t id, const nlohmann::json& message);
    void finishScript(std::uint64_t id, const nlohmann::json& message);
    void finishElementTap(std::uint64_t id, bool tapped);

    WebEngineClient& m_client;
    std::shared_ptr<WebEngineHostConnection> m_host;
    std::uint64_t m_id { 0 };
    std::shared_ptr<UserContentController> m_controller;
    std::shared_ptr<NamesObserver> m_namesObserver;
    std::string m_platformUserAgent;
    graphics::Size m_size;
    bool m_onScreen { false };
    bool m_ended { false };

    WebPageState m_state;
    std::shared_ptr<const graphics::Image> m_picture;
    std::uint64_t m_lastId { 0 };
    std::uint64_t m_newestNavigation { 0 };
    std::map<std::uint64_t, std::shared_ptr<NavigationDecision>> m_awaitedDecisions;
    std::map<std::uint64_t, JavaScriptCompletion> m_scripts;
    std::map<std::uint64_t, std::function<void(bool)>> m_elementTaps;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace platform::web

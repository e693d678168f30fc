#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/web/NavigationAction.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/NavigationResponse.h"
#include "platform/web/ScriptMessage.h"
#include "platform/web/URLRequest.h"
#include "platform/web/WebError.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::graphics {
class Canvas;
class Image;
}

namespace platform::web {

// One entry of the back-forward list.
struct BackForwardItem {
    std::string url;
    std::string title;

    bool operator==(const BackForwardItem&) const = default;
};

using JavaScriptCompletion = std::function<void(const nlohmann::json& result, const std::optional<WebError>& error)>;

// What an engine asks and tells the web view it works for; the web view answers through its
// delegates. Any of these calls may end the web view and its engine: an engine checks that it is
// still there before it goes on after one. Main thread only.
class WebEngineClient {
public:
    virtual ~WebEngineClient() = default;

    // Asked before anything of a navigation loads; the handler may be called later, and counts once.
    virtual void decidePolicyForNavigationAction(const NavigationAction& action, NavigationDecisionHandler decisionHandler) = 0;
    // Asked once a navigation's response has come, before its page shows; allowed when not asked.
    virtual void decidePolicyForNavigationResponse(const NavigationResponse&, NavigationResponseDecisionHandler decisionHandler)
    {
        decisionHandler(NavigationResponsePolicy::allow);
    }
    virtual void didStartProvisionalNavigation() = 0;
    virtual void didFinishNavigation() = 0;
    virtual void didFailNavigation(const WebError& error) = 0;
    virtual void didFailProvisionalNavigation(const WebError& error) = 0;

    // A page posted a message under a name its content controller registered.
    virtual void didReceiveScriptMessage(const ScriptMessage& message) = 0;

    // What the page's state (address, title, progress, history, text) changed without one of the
    // calls here saying so; and that its picture changed. A client that shows the page elsewhere
    // passes them on; a web view draws again.
    virtual void pageStateDidChange() { }
    virtual void pageDidDraw() { }

    // The process that ran the page ended (it crashed, was killed, or stopped answering and was
    // ended): the engine has ended with it, and what was under way ended unreported.
    virtual void webContentProcessDidTerminate() { }

    // The page waits for each panel's answer.
    virtual void runJavaScriptAlertPanel(const std::string& message, std::function<void()> completion) = 0;
    virtual void runJavaScriptConfirmPanel(const std::string& message, std::function<void(bool)> completion) = 0;
    virtual void runJavaScriptTextInputPanel(const std::string& prompt, const std::string& defaultText,
        std::function<void(std::optional<std::string>)> completion) = 0;
};

// The engine behind one web view: it loads and shows pages, runs their scripts and takes a person's
// input, asking its client whatever the web view's delegates decide. Each web view owns its engine;
// an engine calls nothing back once it is destroyed. An engine whose process ended has ended for
// good: it loads nothing, shows nothing and answers every question at once, and its web view makes
// a new one for its next load. Main thread only.
class WebEngine {
public:
    virtual ~WebEngine() = default;

    // Whether the process that ran the engine's page ended, and the engine with it.
    virtual bool hasEnded() const { return false; }

    // Loading. Each answers the decision on the navigation it asked for (filled in when the client
    // answers), or null when there was nothing to ask. A load is asked about as coming from
    // `source`: the app's own (empty), or the page and frame it is made on behalf of.
    virtual std::shared_ptr<const NavigationDecision> load(const URLRequest& request, const NavigationSource& source) = 0;
    virtual std::shared_ptr<const NavigationDecision> loadHTMLString(const std::string& html, const std::string& baseURL) = 0;
    virtual std::shared_ptr<const NavigationDecision> goBack() = 0;
    virtual std::shared_ptr<const NavigationDecision> goForward() = 0;
    virtual std::shared_ptr<const NavigationDecision> reload() = 0;
    virtual void stopLoading() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    // In the order visited: the back list ends next to the current page, the forward list starts there.
    virtual std::vector<BackForwardItem> backList() const = 0;
    virtual std::vector<BackForwardItem> forwardList() const = 0;

    virtual std::string url() const = 0;
    virtual std::string title() const = 0;
    virtual double estimatedProgress() const = 0;
    virtual bool isLoading() const = 0;
    // Whether the page that last finished loading has yet to be drawn (an engine that draws later
    // than it loads says so until it has).
    virtual bool isPicturePending() const { return false; }
    // Whether the page shown has painted anything a person can see beyond a plain background (text,
    // a picture, a drawing): not from when a new page takes the old one's place until its first such
    // paint, nor once the process ended. An engine that draws the page tells only while its web view
    // is in a window; one that cannot tell takes a page that came for painted.
    virtual bool hasPaintedContent() const { return !hasEnded() && !isLoading() && !url().empty(); }

    // The engine's own agent, which a web view uses when neither it nor the defaults name one.
    virtual std::string platformUserAgent() const = 0;
    // The agent pages see from now on, in scripts and requests.
    virtual void setUserAgent(const std::string& agent) = 0;

    virtual void evaluateJavaScript(const std::string& script, JavaScriptCompletion completion) = 0;

    // What the page shows: drawn into `bounds` of the web view (false when nothing of it can be drawn
    // yet), and its text as a person reads it ("" when the engine cannot tell).
    virtual void setViewSize(graphics::Size points) = 0;
    virtual bool draw(graphics::Canvas& canvas, graphics::Rect bounds) const = 0;
    // Whether draw() has something of the page to draw now.
    virtual bool canDraw() const = 0;
    virtual std::string pageText() const = 0;
    // Whether the web view is in a window, where it can be seen: an engine keeps what drawing and
    // reading the page need only while it is, and takes them again when it comes back.
    virtual void setOnScreen(bool onScreen) = 0;
    // The page's picture as the engine keeps it, at the device's scale, for whoever shows it
    // elsewhere; null when it keeps none (draw() then draws the page).
    virtual std::shared_ptr<const graphics::Image> picture() const { return nullptr; }
    // The page's picture, as drawn last, is kept where it is shown until the page changes: the
    // engine may let go of its own until then.
    virtual void pictureWasShown() { }

    // A person's input, in the web view's points. Each answers whether the page took it.
    virtual bool tap(graphics::Point point) = 0;
    virtual bool scroll(graphics::Point point, graphics::Point delta) = 0;
    virtual bool typeText(const std::string& text) = 0;
    virtual bool deleteBackward() = 0;
    virtual bool pressReturn() = 0;
    // Taps the page's element that shows `text` as a finger would; the completion says whether one
    // was found.
    virtual void tapElementShowingText(const std::string& text, std::function<void(bool tapped)> completion) = 0;
};

} // namespace platform::web

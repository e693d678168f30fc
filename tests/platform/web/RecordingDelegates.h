#pragma once

#include "platform/web/NavigationDelegate.h"
#include "platform/web/UIDelegate.h"
#include "platform/web/WebView.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace platform::web {

// How a failing test names who asked for a navigation.
inline void PrintTo(const NavigationSource& source, std::ostream* out)
{
    *out << "{ page \"" << source.pageURL << "\", frame \"" << source.frameOrigin << "\" }";
}

} // namespace platform::web

namespace webtest {

using namespace platform::web;

inline std::string describeType(NavigationType type)
{
    switch (type) {
    case NavigationType::linkActivated:
        return "link";
    case NavigationType::formSubmitted:
        return "form";
    case NavigationType::backForward:
        return "backForward";
    case NavigationType::reload:
        return "reload";
    case NavigationType::formResubmitted:
        return "formAgain";
    case NavigationType::other:
        return "other";
    }
    return "?";
}

// Writes down what the web view asks and tells, and answers each decision at once with `answer`
// or keeps the handler for the test when `answer` is empty.
class RecordingNavigationDelegate : public NavigationDelegate {
public:
    std::optional<NavigationActionPolicy> answer = NavigationActionPolicy::allow;
    std::vector<std::string> events;
    std::vector<NavigationAction> actions;
    std::vector<NavigationDecisionHandler> pending;
    // Runs inside decidePolicy before the answer, as a host that acts on the action would.
    std::function<void(WebView&, const NavigationAction&)> onDecide;
    std::function<void(WebView&)> onStart;
    std::function<void(WebView&)> onFinish;
    // How each response is answered, and the responses asked about.
    NavigationResponsePolicy responseAnswer = NavigationResponsePolicy::allow;
    std::vector<NavigationResponse> responses;

    void decidePolicyForNavigationAction(WebView& webView, const NavigationAction& action,
        NavigationDecisionHandler decisionHandler) override
    {
        events.push_back("decide " + describeType(action.navigationType) + " " + action.request.url
            + (action.hasTargetFrame ? "" : " newWindow"));
        actions.push_back(action);
        if (onDecide)
            onDecide(webView, action);
        if (answer)
            decisionHandler(*answer);
        else
            pending.push_back(std::move(decisionHandler));
    }
    void decidePolicyForNavigationResponse(WebView&, const NavigationResponse& response,
        NavigationResponseDecisionHandler decisionHandler) override
    {
        responses.push_back(response);
        decisionHandler(responseAnswer);
    }
    void didStartProvisionalNavigation(WebView& webView) override
    {
        events.push_back("start " + webView.url());
        if (onStart)
            onStart(webView);
    }
    void didFinishNavigation(WebView& webView) override
    {
        events.push_back("finish " + webView.url());
        if (onFinish)
            onFinish(webView);
    }
    void didFailNavigation(WebView& webView, const WebError& error) override
    {
        events.push_back("fail " + webView.url() + " " + std::to_string(error.code));
    }
    void didFailProvisionalNavigation(WebView& webView, const WebError& error) override
    {
        events.push_back("failProvisional " + webView.url() + " " + std::to_string(error.code));
    }
    void webContentProcessDidTerminate(WebView& webView) override { events.push_back("terminated " + webView.url()); }

    // Whether an event that starts with `kind` came since the first `since` events.
    bool heard(const std::string& kind, std::size_t since = 0) const
    {
        return std::any_of(events.begin() + static_cast<long>(std::min(since, events.size())), events.end(),
            [&](const std::string& event) { return event.starts_with(kind); });
    }
};

// Shows panels by writing them down; answers at once when told how, else keeps the completion.
class RecordingUIDelegate : public UIDelegate {
public:
    std::vector<std::string> panels;
    bool answerAtOnce = true;
    bool confirmAnswer = true;
    std::optional<std::string> promptAnswer = std::string("typed");
    std::function<void()> pendingAlert;
    std::function<void(bool)> pendingConfirm;
    std::function<void(std::optional<std::string>)> pendingPrompt;
    std::vector<NavigationAction> newWindowActions;
    std::shared_ptr<WebView> windowToOpen;

    std::shared_ptr<WebView> createWebView(WebView&, const WebViewConfiguration&, const NavigationAction& action) override
    {
        newWindowActions.push_back(action);
        return windowToOpen;
    }
    void runJavaScriptAlertPanel(WebView&, const std::string& message, std::function<void()> completion) override
    {
        panels.push_back("alert " + message);
        if (answerAtOnce)
            completion();
        else
            pendingAlert = std::move(completion);
    }
    void runJavaScriptConfirmPanel(WebView&, const std::string& message, std::function<void(bool)> completion) override
    {
        panels.push_back("confirm " + message);
        if (answerAtOnce)
            completion(confirmAnswer);
        else
            pendingConfirm = std::move(completion);
    }
    void runJavaScriptTextInputPanel(WebView&, const std::string& prompt, const std::string& defaultText,
        std::function<void(std::optional<std::string>)> completion) override
    {
        panels.push_back("prompt " + prompt + " [" + defaultText + "]");
        if (answerAtOnce)
            completion(promptAnswer);
        else
            pendingPrompt = std::move(completion);
    }
};

} // namespace webtest

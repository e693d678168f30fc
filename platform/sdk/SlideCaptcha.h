#pragma once

#include "platform/sdk/SlideCaptchaDelegate.h"
#include "platform/sdk/SlideCaptchaView.h"
#include "platform/sdk/SlideCaptchaViewDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::sdk {

// Stands in for the slide-captcha service's client. It is made with the app's two endpoints: the
// first hands out a challenge (registration), the second may check a solved one. Registering sends
// the first endpoint's request through the environment's transport, after the delegate may replace
// it, and keeps the challenge of a JSON reply {"success": 1, "challenge": "..."}. Starting lays the
// captcha's view over the key window; the slider solves the held challenge (waiting for one when none
// has come yet) and the delegate gets the result. A challenge serves one result: the next start
// registers anew.
//
// It records what it was asked, and tests solve, fail or close it as a person or the service would.
// Main thread only; delegates are held weakly.
class SlideCaptcha : public std::enable_shared_from_this<SlideCaptcha> {
public:
    static std::shared_ptr<SlideCaptcha> make(std::string firstEndpoint, std::string secondEndpoint, double timeoutSeconds);
    SlideCaptcha(std::string firstEndpoint, std::string secondEndpoint, double timeoutSeconds);
    ~SlideCaptcha();
    SlideCaptcha(const SlideCaptcha&) = delete;
    SlideCaptcha& operator=(const SlideCaptcha&) = delete;

    void setDelegate(std::weak_ptr<SlideCaptchaDelegate> delegate) { m_delegate = std::move(delegate); }
    void setViewDelegate(std::weak_ptr<SlideCaptchaViewDelegate> delegate) { m_viewDelegate = std::move(delegate); }
    void setBackdrop(CaptchaBackdrop backdrop) { m_backdrop = backdrop; }

    // Asks the first endpoint for a challenge, unless one is held or already asked for.
    void registerCaptcha();
    // Shows the captcha over the key window (fading in when animated) and registers when no challenge
    // is held. A captcha already shown stays as it is.
    void start(bool animated);

    // What a person or the service does.
    // The slider dragged to its end.
    void solve();
    // "关闭".
    void close();
    // The service gives up with an error: the view goes and the delegate hears of it.
    void fail(SlideCaptchaError error);

    // What it was asked and holds.
    const std::string& firstEndpoint() const { return m_firstEndpoint; }
    const std::string& secondEndpoint() const { return m_secondEndpoint; }
    double timeoutSeconds() const { return m_timeout; }
    CaptchaBackdrop backdrop() const { return m_backdrop; }
    int startCount() const { return m_starts; }
    bool lastStartAnimated() const { return m_lastStartAnimated; }
    bool isShown() const { return m_view != nullptr; }
    const std::shared_ptr<SlideCaptchaView>& view() const { return m_view; }
    // The challenge held for the next result; empty while none is.
    const std::string& challenge() const { return m_challenge; }

private:
    void send(net::HttpRequest request);
    void receiveChallenge(const net::HttpResponse& response);
    void deliverResult();
    void validateOnSecondEndpoint(const nlohmann::json& result);
    void removeView();
    std::shared_ptr<SlideCaptchaDelegate> delegate() const { return m_delegate.lock(); }

    std::string m_firstEndpoint;
    std::string m_secondEndpoint;
    double m_timeout;
    std::weak_ptr<SlideCaptchaDelegate> m_delegate;
    std::weak_ptr<SlideCaptchaViewDelegate> m_viewDelegate;
    CaptchaBackdrop m_backdrop { CaptchaBackdrop::light };
    std::shared_ptr<SlideCaptchaView> m_view;
    std::string m_challenge;
    bool m_registering { false };
    bool m_solveWhenRegistered { false };
    int m_starts { 0 };
    bool m_lastStartAnimated { false };
};

} // namespace platform::sdk

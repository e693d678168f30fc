#pragma once

#include "platform/net/HttpTransport.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace platform::sdk {

// What went wrong in the slide captcha: the first endpoint gave no challenge, the exchange failed,
// or the view could not be shown.
struct SlideCaptchaError {
    int code { 0 };
    std::string message;
};

// The app's answer to a secondary validation.
enum class SecondaryDecision { accept = 0, reject = 1 };

// What the slide captcha asks and tells its client's owner. Called on the main thread.
class SlideCaptchaDelegate {
public:
    virtual ~SlideCaptchaDelegate() = default;

    // The first endpoint's request is about to go out; `replace` takes the request to send in its
    // place, at once or later. Unless answered, the request goes out as it is.
    virtual void captchaWillSendFirstRequest(const net::HttpRequest& request, std::function<void(net::HttpRequest)> replace)
    {
        replace(request);
    }
    // Whether the service itself posts a solved captcha's values to the second endpoint and asks
    // the app to judge the answer (captchaDidReceiveSecondaryValidation).
    virtual bool captchaShouldUseDefaultSecondaryValidation() { return true; }

    // A solved captcha: the result code ("1"), the values ("geetest_challenge", "geetest_validate",
    // "geetest_seccode") and a message.
    virtual void captchaDidReceiveResult(const std::string& code, const nlohmann::json& result, const std::string& message) = 0;
    // The second endpoint's answer to a default validation: its body, the whole response, and the
    // error when the exchange failed. `decide` takes whether the captcha counts as passed.
    virtual void captchaDidReceiveSecondaryValidation(const std::string& data, const net::HttpResponse& response,
        const std::optional<SlideCaptchaError>& error, std::function<void(SecondaryDecision)> decide)
    {
        (void)data;
        (void)response;
        decide(error ? SecondaryDecision::reject : SecondaryDecision::accept);
    }
    virtual void captchaDidFail(const SlideCaptchaError& error) = 0;
};

} // namespace platform::sdk

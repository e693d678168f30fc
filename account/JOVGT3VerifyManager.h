#pragma once

#include "foundation/net/RequestTypes.h"
#include "platform/sdk/SlideCaptchaDelegate.h"
#include "platform/sdk/SlideCaptchaViewDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::sdk {
class SlideCaptcha;
}

// The captcha step before the password, SMS-code and guest logins and before registration. A screen
// hands it a completion; with the server's switch on ("1") the slide captcha is shown and the
// completion runs once it is solved, otherwise at once. The switch is the server's, from
// "user/thirdparty" (LoginWaysRequest): until a reply has set it in this run, the step waits for the
// request on its way (or asks, when none is), so that nothing goes out without a captcha that the
// server would have asked for. The values of the last solved captcha stay for the screens to send as
// "geetest_challenge", "geetest_validate" and "geetest_seccode".
//
// One per environment, made on first use; its captcha client registers at once, so that a challenge
// is ready before any screen needs it. Main thread only.
class JOVGT3VerifyManager : public platform::sdk::SlideCaptchaDelegate,
                            public platform::sdk::SlideCaptchaViewDelegate,
                            public std::enable_shared_from_this<JOVGT3VerifyManager> {
public:
    using Completion = std::function<void(bool)>;

    static std::shared_ptr<JOVGT3VerifyManager> sharedInstance();

    // Keeps `callback` in place of any earlier one, then runs it at once (with true) unless the
    // switch is "1", in which case the captcha shows and a solved one runs it. It runs at most once:
    // a closed or failed captcha never runs it, and a late or repeated result finds it gone. Before
    // the server's switch is known it waits for it; a request for it that fails says so and runs
    // nothing, and the next start asks again.
    void startGT3Captcha(Completion callback);

    // The last solved captcha's values; "" before the first.
    std::string gt3Challenge() const { return geetest_challenge.value_or(""); }
    std::string gt3Validate() const { return geetest_validate.value_or(""); }
    std::string gt3Seccode() const { return geetest_seccode.value_or(""); }
    // `fields` with those values as "geetest_challenge", "geetest_validate" and "geetest_seccode".
    RequestParameters withCaptchaValues(RequestParameters fields) const;

    // The server's captcha switch: "0" until a reply of "user/thirdparty" sets it.
    const std::string& isOpenGT3() const { return m_isOpenGT3; }
    // The server's switch, as a reply named it.
    void setIsOpenGT3(std::string isOpenGT3);
    // A successful "user/thirdparty" reply came with this "smart_verify_switch": an empty one keeps
    // the switch as it is, now known to be the server's.
    void serverSwitchArrived(const std::string& smartVerifySwitch);
    // Whether a reply has told the switch in this run.
    bool hasServerSwitch() const { return m_hasServerSwitch; }

    // The captcha service's client.
    platform::sdk::SlideCaptcha& manager() const { return *m_manager; }

    // The service's questions and notices.
    void captchaWillSendFirstRequest(const platform::net::HttpRequest& request,
        std::function<void(platform::net::HttpRequest)> replace) override;
    bool captchaShouldUseDefaultSecondaryValidation() override { return false; }
    void captchaDidReceiveResult(const std::string& code, const nlohmann::json& result, const std::string& message) override;
    // A secondary validation, were one asked for, would be judged as the service's default does:
    // rejected exactly when the exchange failed.
    // A start that the service cannot serve says so (serviceFailureMessage) and runs nothing; the
    // user may simply try again. A failure with no start waiting (the early registration) says nothing.
    void captchaDidFail(const platform::sdk::SlideCaptchaError& error) override;
    // Nothing shows and nothing runs: the user may simply try again.
    void captchaUserDidClose() override { }

    static constexpr double timeoutSeconds = 5.0;
    static constexpr char serviceFailureMessage[] = "验证服务暂不可用，请稍后再试";

private:
    void init();
    // Runs the waiting completion as the known switch says.
    void runStep();
    void awaitServerSwitch();

    std::shared_ptr<platform::sdk::SlideCaptcha> m_manager;
    Completion m_callback;
    std::optional<std::string> geetest_challenge;
    std::optional<std::string> geetest_seccode;
    std::optional<std::string> geetest_validate;
    std::string m_isOpenGT3 { "0" };
    bool m_hasServerSwitch { false };
    bool m_awaitingSwitch { false };
};

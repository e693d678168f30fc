#pragma once

#include "foundation/net/RequestTypes.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

// The last step of every registration screen: the captcha step, then "user/register" with the
// screen's fields and the values of the captcha solved for this very request. A success stores the
// login, says "注册成功" and a second later runs the screen's close; a refusal, or a success without a
// token, shows why and leaves the screen as it was, to try again. A closed or failed captcha sends
// nothing, and while one registration is out another is not sent.
//
// A registration whose answer was lost may have made the account: the login that follows tells. After
// a captcha step of its own, the name and password just sent log in ("user/login"), and nothing is
// told before that login's answer. A login is the registration made, and goes on as its success would;
// a refusal of the name or password says the account was not made, and the lost answer's failure is
// told; anything else leaves it open, the user hears that the account may exist, and the next tap
// checks again rather than registering a second time.
//
// Owned by its screen. stop() (the screen left its stack) or its end drops a pending close; a reply
// that comes after still stores the login, as the account exists by then. Main thread only.
class RegistrationSender {
public:
    static constexpr char path[] = "user/register";
    static constexpr double closeDelaySeconds = 1.0;
    // What the user hears when that login could not tell either.
    static constexpr char maybeRegistered[] = "网络异常，账号可能已注册，请稍后登录或再试";

    explicit RegistrationSender(std::function<void()> close);
    ~RegistrationSender();
    RegistrationSender(const RegistrationSender&) = delete;
    RegistrationSender& operator=(const RegistrationSender&) = delete;

    void send(RequestParameters fields);
    void stop();
    // A success waits out the second before the close.
    bool isClosing() const;
    // A registration whose answer was lost has not been settled yet: the next send checks it.
    bool isUnsettled() const;

private:
    struct State;
    static void registered(const std::shared_ptr<State>& state, const nlohmann::json& login);
    static void settle(const std::weak_ptr<State>& weak);
    std::shared_ptr<State> m_state;
};

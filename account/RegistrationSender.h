#pragma once

#include "foundation/net/RequestTypes.h"

#include <functional>
#include <memory>

// The last step of every registration screen: the captcha step, then "user/register" with the
// screen's fields and the values of the captcha solved for this very request. A success stores the
// login, says "注册成功" and a second later runs the screen's close; a refusal, or a success without a
// token, shows why and leaves the screen as it was, to try again. A closed or failed captcha sends
// nothing, and while one registration is out another is not sent.
//
// Owned by its screen. stop() (the screen left its stack) or its end drops a pending close; a reply
// that comes after still stores the login, as the account exists by then. Main thread only.
class RegistrationSender {
public:
    static constexpr char path[] = "user/register";
    static constexpr double closeDelaySeconds = 1.0;

    explicit RegistrationSender(std::function<void()> close);
    ~RegistrationSender();
    RegistrationSender(const RegistrationSender&) = delete;
    RegistrationSender& operator=(const RegistrationSender&) = delete;

    void send(RequestParameters fields);
    void stop();
    // A success waits out the second before the close.
    bool isClosing() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

#pragma once

#include "platform/core/NotificationCenter.h"

#include <functional>
#include <string>

// What a screen that shows a login's data holds to follow the login: it remembers the login the screen
// shows (the stored token when it was made, "" for nobody) and, after each notice of a login change
// that left another login stored than that one (a login, a log-out, another account, a renewed token),
// takes the stored one as shown and runs `changed`. A notice that left the stored login as it was
// runs nothing, so a screen never asks again, or empties itself, for a change that did not happen.
//
// Main thread only; `changed` never runs once the follower is gone.
class LoginChangeFollower {
public:
    // Follows the first notice of the pair that a login change posts, or `notice`, the second.
    explicit LoginChangeFollower(std::function<void()> changed, const char* notice = nullptr);
    LoginChangeFollower(const LoginChangeFollower&) = delete;
    LoginChangeFollower& operator=(const LoginChangeFollower&) = delete;

    // The token of the login shown, "" for nobody.
    const std::string& shownLogin() const { return m_shown; }
    bool showsALogin() const { return !m_shown.empty(); }

    // What a notice of the change does, for an owner that learns of the stored login another way too
    // (a saved user record): runs `changed` when the stored login is another than the one shown.
    void follow();

private:
    std::function<void()> m_changed;
    std::string m_shown;
    platform::core::NotificationCenter::Observation m_observation;
};

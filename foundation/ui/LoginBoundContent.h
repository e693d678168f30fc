#pragma once

#include "foundation/store/LoginChangeFollower.h"

#include <functional>

// What a screen that shows a login's data holds to follow every change of login: a user's own list
// (bills, gifts, games, messages, balances) or the login's marks on what anyone may see (the codes of
// a game's gifts, claimed coupons, liked videos). On a change of the stored login (a login, a log-out,
// another account), `forget` drops at once what the screen shows of the login that went, and `ask`
// asks the server again: under the new login, or, for what anyone may see, as nobody too. A user's
// own list is not asked for while nobody is logged in. A notice that left the login as it was changes
// nothing.
//
// Until the answer for the new login is in (answered()), a list that lost its rows so shows no row at
// all rather than calling itself empty; with nobody logged in a user's own list stays so.
//
// Main thread only.
class LoginBoundContent {
public:
    enum class Whose {
        // Only a login has it: nothing is asked with nobody logged in.
        theLogins,
        // Anyone may see it, with the marks of whoever is logged in.
        anyones,
    };

    LoginBoundContent(Whose whose, std::function<void()> forget, std::function<void()> ask);
    LoginBoundContent(const LoginBoundContent&) = delete;
    LoginBoundContent& operator=(const LoginBoundContent&) = delete;

    // An answer for the login now stored came in: an empty list may say so again.
    void answered() { m_lost = false; }
    // Whether a list without rows may show its empty row.
    bool mayShowEmpty() const { return !m_lost; }
    // What a saved user record tells, for a screen that hears it: the login may have changed meanwhile.
    void follow() { m_login.follow(); }

private:
    void changed();

    Whose m_whose;
    std::function<void()> m_forget;
    std::function<void()> m_ask;
    bool m_lost { false };
    LoginChangeFollower m_login;
};

#pragma once

#include "server/areas/DemoAccount.h"
#include "server/areas/DemoArea.h"
#include "server/areas/DemoVerification.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace demo {

struct ApiCall;

// Accounts and logins: the demo accounts, password, code and other logins, the captcha, registration,
// recovery, binding and real-name verification.
//
// The accounts come from fixtures/accounts.json and live in one store under this area's lock; other
// areas look an account up (or change one) through server().area<AccountArea>(). The captcha's first
// endpoint hands out challenges; while "user/thirdparty" switches the captcha on
// ("smart_verify_switch" "1"), a login must carry one of them, and each serves one login.
//
// The other ways in: QQ (by open id) and WeChat (by code) each make a demo account on first use; a
// guest login without an account makes a new guest "yk" + six digits with a random password, and
// with one logs that guest in; the one-tap login logs in the account of the demo phone. An SMS code
// goes to a phone once the picture captcha, served at /app/user/imageVerify and tied to the client's
// cookie, is answered; the code is written to the server's log, as a phone would receive it.
//
// Registration: by a phone number proven by the last code sent to it (a registration code goes only
// to a phone without an account), or by an account name under "phone"; both pass the captcha as a
// login does. A new account lives until the server stops and is logged in at once; a real name and ID
// number sent with it are kept.
//
// Recovery: an account found by its name, phone or e-mail gives its user id; a recovery code goes
// only to the phone or e-mail address bound to the named account (any picture characters pass), and
// the new password, sent with that code and the user id, replaces the old one for the next login.
class AccountArea : public DemoArea {
public:
    // The device's own number, as the carrier confirms it for the one-tap login.
    static constexpr char oneTapPhone[] = "13800138000";

    explicit AccountArea(DemoServer& server);

    void attach(httplib::Server& server) override;

    // A copy of the account with this user id, if there is one.
    std::optional<DemoAccount> account(const std::string& userId) const;
    // Changes the account with this user id under the store's lock; false when there is none.
    bool update(const std::string& userId, const std::function<void(DemoAccount&)>& change);

    // Whether the request may go on past the captcha: always while the captcha is off, else when its
    // "geetest_challenge" is one this server issued and no request used yet (this one uses it up).
    bool passesCaptcha(const ApiCall& call);

    bool hasAccountWithPhone(const std::string& phone) const { return accountWithPhone(phone).has_value(); }
    bool hasAccountWithEmail(const std::string& email) const;
    // The picture captchas and the codes sent, shared with the areas that send codes too.
    DemoVerification& verification() { return m_verification; }

private:
    nlohmann::json login(const ApiCall& call);
    nlohmann::json oauthLogin(const ApiCall& call);
    nlohmann::json guestLogin(const ApiCall& call);
    nlohmann::json editGuestAccount(const ApiCall& call, const std::string& userId);
    nlohmann::json oneClickLogin(const ApiCall& call);
    nlohmann::json sendSms(const ApiCall& call);
    nlohmann::json phoneLogin(const ApiCall& call);
    nlohmann::json checkPhoneCode(const ApiCall& call);
    nlohmann::json registerAccount(const ApiCall& call);
    nlohmann::json forgetAccount(const ApiCall& call);
    nlohmann::json sendRecoveryCode(const ApiCall& call);
    nlohmann::json forgetPassword(const ApiCall& call);
    // A fresh session for the account, as every login answers.
    nlohmann::json loginData(const DemoAccount& account);
    // Makes an account named `prefix` + six digits, unused so far.
    DemoAccount addAccount(const std::string& prefix, const std::string& password, const std::string& nickname);
    // Keeps `made` under the next user id, unless its name is taken; the caller holds the lock.
    std::optional<DemoAccount> keepNewAccount(DemoAccount made);
    nlohmann::json issueChallenge(const ApiCall& call);
    nlohmann::json checkSolvedCaptcha(const ApiCall& call);
    bool isCaptchaOn(const std::string& baseURL) const;
    std::optional<DemoAccount> accountNamed(const std::string& name) const;
    std::optional<DemoAccount> accountWithPhone(const std::string& phone) const;

    mutable std::mutex m_mutex;
    std::vector<DemoAccount> m_accounts;
    // Issued and not yet used, oldest first; a few hundred at most.
    std::deque<std::string> m_challenges;
    // The user id of each QQ open id ("qq:...") and WeChat code ("wx:...") seen so far.
    std::map<std::string, std::string> m_thirdPartyUsers;
    std::set<std::string> m_guests;
    DemoVerification m_verification;
};

} // namespace demo

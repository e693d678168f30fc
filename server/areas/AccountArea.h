#pragma once

#include "server/areas/AccountStore.h"
#include "server/areas/DemoAccount.h"
#include "server/areas/DemoArea.h"
#include "server/areas/DemoVerification.h"
#include "server/areas/LoginGuard.h"
#include "server/areas/RateLimit.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace demo {

struct ApiCall;

// Accounts and logins: the demo accounts, password and code logins, the captcha, registration and
// recovery; the other ways in are OtherLoginArea's and binding is BindingArea's, over this store.
//
// The accounts come from fixtures/accounts.json and live in one store under this area's lock; other
// areas look an account up (or change one) through server().area<AccountArea>(). The captcha's first
// endpoint hands out challenges; while "user/thirdparty" switches the captcha on ("smart_verify_switch"
// "1"), a login or registration must carry one of them with the validate value and seccode that the
// captcha service gives for it, and each challenge serves one request.
//
// Guessing is bounded by what a client cannot choose, whatever device it names: an account's password
// as LoginGuard says (strangers together get a few tries an hour; the account's own devices and live
// logins have counts of their own), and a code as DemoVerification says (a few wrong tries in all from
// strangers; the one that asked for it and the account's owners have their own). No stranger's
// failure refuses the owner's right password for longer than a minute after its own last mistake,
// nor a code sent to the owner's phone that the owner asked for or holds the account of.
//
// An SMS code goes to a phone for one answer of the picture captcha, served at /app/user/imageVerify
// and tied to the client's cookie, and only for the purposes that the app asks codes for; the code is
// written to the server's log, as a phone would receive it. The purposes of a logged-in user's own
// numbers need a live login: without one the answer is the login-expiry code.
//
// Registration: by a phone number proven by its registration code (which goes only to a phone
// without an account, behind the picture whose answer the registration carries again) or by the SMS
// login's code, or by an account name under "phone" with the answer of the picture on screen; all
// pass the captcha as a login does. While the feature switch "real_register" is "1", a real name and a
// national ID number as the app checks them are required and kept. A new account lives until the
// server stops and is logged in at once.
//
// Recovery: an account found by its name, phone or e-mail gives its user id (an address may look up
// only so many names a minute); a recovery code goes only to the phone or e-mail address bound to the
// named account, for the picture's answer, and the new password, sent with that code and the
// account's user id, replaces the old one for the next login.
class AccountArea : public DemoArea {
public:
    explicit AccountArea(DemoServer& server);

    void attach(httplib::Server& server) override;

    // A copy of the account with this user id, if there is one.
    std::optional<DemoAccount> account(const std::string& userId) const;
    // Changes the account with this user id under the store's lock; false when there is none.
    bool update(const std::string& userId, const std::function<void(DemoAccount&)>& change);
    std::optional<DemoAccount> accountNamed(const std::string& name) const;
    std::optional<DemoAccount> accountWithPhone(const std::string& phone) const;
    // How many accounts there are, the demo's own and those made since.
    std::size_t accountCount() const;
    bool hasAccountWithPhone(const std::string& phone) const { return accountWithPhone(phone).has_value(); }
    bool hasAccountWithEmail(const std::string& email) const;
    // Keeps `made` under the next user id, unless its name or phone is taken.
    std::optional<DemoAccount> addAccount(DemoAccount made);
    // Makes an account named `prefix` and digits drawn at random, unused so far.
    DemoAccount addAccount(const std::string& prefix, const std::string& password, const std::string& nickname);
    // Whether the call's address may make one more account now, by whatever way; one it may make
    // is counted. An address makes only so many an hour, however many devices its clients name.
    bool mayMakeAccount(const ApiCall& call);
    // Gives the account a new name and password, unless another account has that name: what the
    // user is told then.
    std::optional<std::string> rename(const std::string& userId, const std::string& name, const std::string& password);
    // A fresh session for the account, as every login answers; the call's device is one of the
    // account's from now on (LoginGuard).
    nlohmann::json loginData(const ApiCall& call, const DemoAccount& account);

    // Whether the request may go on past the captcha: always while the captcha is off, else when its
    // "geetest_challenge" is one this server issued and no request used yet (this one uses it up)
    // and its "geetest_validate" and "geetest_seccode" are the service's for that challenge.
    bool passesCaptcha(const ApiCall& call);

    // Who may try a secret now, for every way in.
    LoginGuard& guard() { return m_guard; }
    // The picture captchas and the codes sent, shared with the areas that send codes too.
    DemoVerification& verification() { return m_verification; }
    // Who the call is as it tries a code sent for the account of `userId` ("" for none): its picture
    // session, and whether it is that account's owner.
    DemoVerification::Trier trierOf(const ApiCall& call, const std::string& userId) const;
    // Sends a new code as `code` says, asked for by the call, written to the log after `what`
    // as the phone or mailbox would receive it; or, when the target had its codes for the hour, what
    // the user is told instead.
    std::optional<std::string> sendCode(const ApiCall& call, const DemoVerification::Code& code, const std::string& what);

private:
    nlohmann::json login(const ApiCall& call);
    nlohmann::json sendSms(const ApiCall& call);
    nlohmann::json phoneLogin(const ApiCall& call);
    nlohmann::json checkPhoneCode(const ApiCall& call);
    nlohmann::json registerAccount(const ApiCall& call);
    nlohmann::json forgetAccount(const ApiCall& call);
    nlohmann::json sendRecoveryCode(const ApiCall& call);
    nlohmann::json forgetPassword(const ApiCall& call);
    nlohmann::json issueChallenge(const ApiCall& call);
    nlohmann::json checkSolvedCaptcha(const ApiCall& call);
    bool isCaptchaOn(const std::string& baseURL) const;
    bool isRealNameRequired(const std::string& baseURL) const;
    // The refusal of a registration's name, password, real name and proof, or nothing.
    std::optional<std::string> registrationRefusal(const ApiCall& call);
    // The key of the attempts on the account with this name, phone or e-mail; the name itself
    // when no account has it.
    std::string attemptKeyOf(const std::string& name) const;

    mutable std::mutex m_mutex;
    AccountStore m_accounts;
    // Issued and not yet used, each with its place in the order of their issue, oldest first.
    std::unordered_map<std::string, std::list<std::string>::iterator> m_challenges;
    std::list<std::string> m_challengeOrder;
    DemoVerification m_verification;
    LoginGuard m_guard;
    RateLimit m_lookUpsByAddress;
    RateLimit m_newAccountsByAddress;
};

} // namespace demo

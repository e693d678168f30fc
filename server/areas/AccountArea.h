#pragma once

#include "server/areas/DemoAccount.h"
#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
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
class AccountArea : public DemoArea {
public:
    explicit AccountArea(DemoServer& server);

    // A copy of the account with this user id, if there is one.
    std::optional<DemoAccount> account(const std::string& userId) const;
    // Changes the account with this user id under the store's lock; false when there is none.
    bool update(const std::string& userId, const std::function<void(DemoAccount&)>& change);

    // Whether the request may go on past the captcha: always while the captcha is off, else when its
    // "geetest_challenge" is one this server issued and no request used yet (this one uses it up).
    bool passesCaptcha(const ApiCall& call);

private:
    nlohmann::json login(const ApiCall& call);
    nlohmann::json issueChallenge(const ApiCall& call);
    nlohmann::json checkSolvedCaptcha(const ApiCall& call);
    bool isCaptchaOn(const std::string& baseURL) const;
    std::optional<DemoAccount> accountNamed(const std::string& name) const;

    mutable std::mutex m_mutex;
    std::vector<DemoAccount> m_accounts;
    // Issued and not yet used, oldest first; a few hundred at most.
    std::deque<std::string> m_challenges;
};

} // namespace demo

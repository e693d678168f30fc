#include "server/areas/SecurityArea.h"

#include "server/DemoServer.h"
#include "server/ClientText.h"
#include "server/areas/AccountArea.h"
#include "server/areas/RealNameRule.h"

namespace demo {

SecurityArea::SecurityArea(DemoServer& server)
    : DemoArea(server)
{
    server.route("user/user_update_data", "code_type", "pwd", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return changePassword(call, userId); });
    server.route("user/realauth", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return verifyRealName(call, userId); });
}

// The session that asked ends; the app goes on with the token of the answer. The current password
// is guarded as a login's: the live login that asks is the account's owner (LoginGuard), whose
// mistakes slow it down.
nlohmann::json SecurityArea::changePassword(const ApiCall& call, const std::string& userId)
{
    auto& accounts = server().area<AccountArea>();
    const std::string oldPassword = field(call.fields, "old_password");
    const std::string password = field(call.fields, "password");
    if (!isLettersOrDigits6To15(password))
        return envelope(kFailure, "密码由6-15位字母或数字组合");
    const std::string attemptKey = LoginGuard::keyOfUser(userId);
    if (const auto refusal = accounts.guard().refusal(call, attemptKey))
        return envelope(kFailure, *refusal);
    bool matched = false;
    accounts.update(userId, [&](DemoAccount& account) {
        matched = !oldPassword.empty() && account.password == oldPassword;
        if (matched)
            account.password = password;
    });
    if (!matched) {
        accounts.guard().failed(call, attemptKey);
        return envelope(kFailure, "原密码错误");
    }
    accounts.guard().succeeded(call, attemptKey);
    server().expireToken(field(call.fields, "token"));
    return envelope(kSuccess, "修改成功", { { "token", server().issueToken(userId) } });
}

// The name and number pass the app's own checks, with its messages.
nlohmann::json SecurityArea::verifyRealName(const ApiCall& call, const std::string& userId)
{
    const std::string name = field(call.fields, "real_name");
    const std::string idCard = field(call.fields, "idcard");
    if (const auto refusal = RealNameRule::refusal(name, idCard))
        return envelope(kFailure, *refusal);
    bool already = false;
    const bool found = server().area<AccountArea>().update(userId, [&](DemoAccount& account) {
        already = !account.realName.empty() && !account.idCard.empty();
        if (!already) {
            account.realName = name;
            account.idCard = ClientText::trimmed(idCard);
        }
    });
    if (!found)
        return envelope(kFailure, "账户不存在");
    if (already)
        return envelope(kFailure, "您已实名认证");
    return envelope(kSuccess, "认证成功");
}

} // namespace demo

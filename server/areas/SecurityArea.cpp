#include "server/areas/SecurityArea.h"

#include "server/DemoServer.h"
#include "server/areas/AccountArea.h"

#include <algorithm>
#include <cctype>

namespace demo {

namespace {

// 15 digits, or 17 digits and a digit or "X" (either case); the app checks the rest of the rule.
bool looksLikeIdNumber(const std::string& text)
{
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    };
    if (text.size() == 15)
        return digits(text);
    return text.size() == 18 && digits(std::string_view(text).substr(0, 17))
        && (std::isdigit(static_cast<unsigned char>(text.back())) || text.back() == 'x' || text.back() == 'X');
}

} // namespace

SecurityArea::SecurityArea(DemoServer& server)
    : DemoArea(server)
{
    server.route("user/user_update_data", "code_type", "pwd", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return changePassword(call, userId); });
    server.route("user/realauth", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return verifyRealName(call, userId); });
}

// The session that asked ends; the app goes on with the token of the answer.
nlohmann::json SecurityArea::changePassword(const ApiCall& call, const std::string& userId)
{
    const std::string oldPassword = field(call.fields, "old_password");
    const std::string password = field(call.fields, "password");
    if (!isLettersOrDigits6To15(password))
        return envelope(kFailure, "密码由6-15位字母或数字组合");
    bool matched = false;
    server().area<AccountArea>().update(userId, [&](DemoAccount& account) {
        matched = !oldPassword.empty() && account.password == oldPassword;
        if (matched)
            account.password = password;
    });
    if (!matched)
        return envelope(kFailure, "原密码错误");
    server().expireToken(field(call.fields, "token"));
    return envelope(kSuccess, "修改成功", { { "token", server().issueToken(userId) } });
}

nlohmann::json SecurityArea::verifyRealName(const ApiCall& call, const std::string& userId)
{
    const std::string name = field(call.fields, "real_name");
    const std::string idCard = field(call.fields, "idcard");
    if (name.empty() || !looksLikeIdNumber(idCard))
        return envelope(kFailure, "姓名或身份证号码有误");
    bool already = false;
    const bool found = server().area<AccountArea>().update(userId, [&](DemoAccount& account) {
        already = !account.realName.empty() && !account.idCard.empty();
        if (!already) {
            account.realName = name;
            account.idCard = idCard;
        }
    });
    if (!found)
        return envelope(kFailure, "账户不存在");
    if (already)
        return envelope(kFailure, "您已实名认证");
    return envelope(kSuccess, "认证成功");
}

} // namespace demo

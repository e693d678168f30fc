#include "server/areas/OtherLoginArea.h"

#include "platform/sdk/CarrierLoginService.h"
#include "platform/sdk/QQConnectService.h"
#include "platform/sdk/WechatOAuthService.h"
#include "server/DemoServer.h"
#include "server/areas/AccountArea.h"

#include <algorithm>

namespace demo {

namespace {

constexpr char kPasswordAlphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
constexpr char kOneTapRefused[] = "一键登录失败，请使用其他方式登录";
constexpr char kAuthorisationRefused[] = "授权信息有误";
constexpr char kTooManyAccounts[] = "操作过于频繁，请稍后再试";

} // namespace

OtherLoginArea::OtherLoginArea(DemoServer& server)
    : DemoArea(server)
{
    using Access = DemoServer::Access;
    server.route("user/oauth_login", Access::Anyone, [this](const ApiCall& call, const std::string&) { return oauthLogin(call); });
    server.route("user/one_click_login", Access::Anyone, [this](const ApiCall& call, const std::string&) { return oneClickLogin(call); });
    server.route("user/edit_account_pwd", Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return editGuestAccount(call, userId); });
}

bool OtherLoginArea::spend(const std::string& proofId, std::int64_t expiresAt)
{
    const std::int64_t now = server().calendarTime();
    std::lock_guard lock(m_mutex);
    std::erase_if(m_spentProofs, [&](const auto& spent) { return spent.second <= now; });
    return m_spentProofs.emplace(proofId, expiresAt).second;
}

// A service's proof is its user's: no one's guessing at the account's password refuses it.
nlohmann::json OtherLoginArea::logIn(const ApiCall& call, const std::string& userId)
{
    auto& accounts = server().area<AccountArea>();
    const auto account = accounts.account(userId);
    if (!account)
        return envelope(kFailure, "账户不存在");
    return envelope(kSuccess, "登录成功", accounts.loginData(call, *account));
}

nlohmann::json OtherLoginArea::oauthLogin(const ApiCall& call)
{
    const std::string type = field(call.fields, "login_type");
    if (type == "yk")
        return guestLogin(call);
    if (type == "qq" || type == "wx")
        return thirdPartyLogin(call, type);
    return envelope(kFailure, kAuthorisationRefused);
}

// QQ's access token must be one QQ handed to the open id it comes with; WeChat's code names its
// user's open id. The same user always reaches the same demo account. A proof is signed by its
// service, so forging one is no guess that a count of failures would need to slow down.
nlohmann::json OtherLoginArea::thirdPartyLogin(const ApiCall& call, const std::string& type)
{
    const std::int64_t now = server().calendarTime();
    const auto vouched = type == "qq" ? platform::sdk::QQConnectService::check(field(call.fields, "accessToken"), field(call.fields, "openid"), now)
                                      : platform::sdk::WechatOAuthService::check(field(call.fields, "code"), now);
    if (!vouched || !spend(vouched->id, vouched->expiresAt))
        return envelope(kFailure, kAuthorisationRefused);
    const auto userId = userOfThirdParty(call, type + ":" + vouched->subject, type);
    if (!userId)
        return envelope(kFailure, kTooManyAccounts);
    return logIn(call, *userId);
}

std::optional<std::string> OtherLoginArea::userOfThirdParty(const ApiCall& call, const std::string& key, const std::string& type)
{
    {
        std::lock_guard lock(m_mutex);
        if (const auto known = m_thirdPartyUsers.find(key); known != m_thirdPartyUsers.end())
            return known->second;
    }
    if (!server().area<AccountArea>().mayMakeAccount(call))
        return std::nullopt;
    const auto made = server().area<AccountArea>().addAccount(type, randomText(10, kPasswordAlphabet), type == "qq" ? "QQ玩家" : "微信玩家");
    std::lock_guard lock(m_mutex);
    // Two first logins at once keep the account of the first.
    return m_thirdPartyUsers.emplace(key, made.userId).first->second;
}

// The carrier's two tokens name the device's number: its account logs in, or a new one is made for it.
nlohmann::json OtherLoginArea::oneClickLogin(const ApiCall& call)
{
    auto& accounts = server().area<AccountArea>();
    const auto vouched = platform::sdk::CarrierLoginService::check(field(call.fields, "yidun_token"), field(call.fields, "accessToken"),
        server().calendarTime());
    if (!vouched || !spend(vouched->tokenId, vouched->expiresAt) || !spend(vouched->accessTokenId, vouched->expiresAt))
        return envelope(kFailure, kOneTapRefused);
    const std::string& phone = vouched->phoneNumber;
    // The service vouches for whatever number it was given: one that is no phone number is no one's.
    if (!isPhoneNumber(phone))
        return envelope(kFailure, kOneTapRefused);
    auto found = accounts.accountWithPhone(phone);
    if (!found) {
        if (!accounts.mayMakeAccount(call))
            return envelope(kFailure, kTooManyAccounts);
        DemoAccount made;
        made.account = phone;
        made.phone = phone;
        made.password = randomText(10, kPasswordAlphabet);
        made.nickname = "玩家" + phone.substr(phone.size() - 4);
        found = accounts.addAccount(made);
        if (found)
            server().note("registered " + found->account + " as user " + found->userId);
        else
            found = accounts.accountWithPhone(phone); // made at the same moment by another login
    }
    if (!found)
        return envelope(kFailure, kOneTapRefused);
    return logIn(call, found->userId);
}

// Without an account a new guest, whose password the reply carries so the user can keep it; with one,
// that guest again, from the device that made it.
nlohmann::json OtherLoginArea::guestLogin(const ApiCall& call)
{
    auto& accounts = server().area<AccountArea>();
    if (!accounts.passesCaptcha(call))
        return envelope(kFailure, "请完成安全验证");
    const std::string name = field(call.fields, "account");
    if (name.empty())
        return newGuest(call);
    // The device is the guest's secret: strangers naming others are guarded as at a password, and
    // the guest's own device is the account's owner, whom they never refuse.
    const auto found = accounts.accountNamed(name);
    const std::string attemptKey = found ? LoginGuard::keyOfUser(found->userId) : "guest:" + name;
    if (const auto refusal = accounts.guard().refusal(call, attemptKey))
        return envelope(kFailure, *refusal);
    const bool isGuest = found && [&] {
        std::lock_guard lock(m_mutex);
        const auto guest = m_guests.find(found->userId);
        return guest != m_guests.end() && guest->second.device == field(call.fields, "equipment_num");
    }();
    if (!isGuest) {
        accounts.guard().failed(call, attemptKey);
        return envelope(kFailure, "游客账号不存在");
    }
    accounts.guard().succeeded(call, attemptKey);
    return logIn(call, found->userId);
}

nlohmann::json OtherLoginArea::newGuest(const ApiCall& call)
{
    auto& accounts = server().area<AccountArea>();
    if (!accounts.mayMakeAccount(call))
        return envelope(kFailure, "游客账号创建过于频繁，请稍后再试");
    const std::string password = randomText(8, kPasswordAlphabet);
    const auto guest = accounts.addAccount("yk", password, "游客");
    {
        std::lock_guard lock(m_mutex);
        m_guests[guest.userId] = { field(call.fields, "equipment_num"), false };
    }
    auto data = accounts.loginData(call, guest);
    data["password"] = password;
    return envelope(kSuccess, "登录成功", data);
}

// A new guest names its account and sets its password, once; the session goes on under a new token.
nlohmann::json OtherLoginArea::editGuestAccount(const ApiCall& call, const std::string& userId)
{
    const std::string name = field(call.fields, "account");
    const std::string password = field(call.fields, "password");
    std::lock_guard lock(m_mutex);
    const auto guest = m_guests.find(userId);
    if (guest == m_guests.end() || guest->second.renamed)
        return envelope(kFailure, "该账号不能修改账号和密码");
    if (!isLettersOrDigits6To15(name))
        return envelope(kFailure, "账号需为6-15位字母或数字");
    if (!isLettersOrDigits6To15(password))
        return envelope(kFailure, "密码需为6-15位字母或数字");
    if (auto refusal = server().area<AccountArea>().rename(userId, name, password))
        return envelope(kFailure, *refusal);
    guest->second.renamed = true;
    server().expireToken(field(call.fields, "token"));
    return envelope(kSuccess, "修改成功", { { "token", server().issueToken(userId) } });
}

} // namespace demo

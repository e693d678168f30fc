#include "server/areas/AccountArea.h"

#include "server/ApiSignature.h"
#include "server/DemoServer.h"
#include "server/areas/BindingArea.h"

#include <httplib.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace demo {

namespace {

constexpr std::size_t kChallengesKept = 256;
constexpr char kSmsLoginReg[] = "5";
constexpr char kRegisterReg[] = "1";
constexpr char kBoundPhoneProofReg[] = "8";
// "type" of a registration by account name; any other is one by phone.
constexpr char kAccountNameRegistration[] = "2";

// `count` random characters of `alphabet`.
std::string randomText(std::size_t count, std::string_view alphabet)
{
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random bytes for an account");
    for (char& c : bytes)
        c = alphabet[static_cast<unsigned char>(c) % alphabet.size()];
    return bytes;
}

bool isPhoneNumber(const std::string& text)
{
    return text.size() == 11 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::vector<DemoAccount> accountsFrom(const std::filesystem::path& fixtures)
{
    std::vector<DemoAccount> accounts;
    const auto parsed = nlohmann::json::parse(readFile(fixtures / "accounts.json"), nullptr, false);
    if (!parsed.is_object() || !parsed["accounts"].is_array())
        return accounts;
    for (const auto& entry : parsed["accounts"]) {
        if (auto account = DemoAccount::fromJson(entry))
            accounts.push_back(std::move(*account));
    }
    return accounts;
}

} // namespace

AccountArea::AccountArea(DemoServer& server)
    : DemoArea(server)
    , m_accounts(accountsFrom(server.fixturesFolder()))
    , m_verification(server.fixturesFolder(), server.options().fixedCodes)
{
    server.route("user/login", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) { return login(call); });
    server.route("user/oauth_login", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) { return oauthLogin(call); });
    server.route("user/edit_account_pwd", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return editGuestAccount(call, userId); });
    server.route("user/one_click_login", DemoServer::Access::Anyone,
        [this](const ApiCall& call, const std::string&) { return oneClickLogin(call); });
    server.route("user/send_sms", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) { return sendSms(call); });
    server.route("user/phone_login", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) { return phoneLogin(call); });
    server.route("user/checkphonecode", DemoServer::Access::Anyone,
        [this](const ApiCall& call, const std::string&) { return checkPhoneCode(call); });
    server.route("user/register", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) { return registerAccount(call); });
    server.route("user/forget_account", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) { return forgetAccount(call); });
    server.route("user/sendCode", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) { return sendRecoveryCode(call); });
    server.route("user/forget_password", DemoServer::Access::Anyone,
        [this](const ApiCall& call, const std::string&) { return forgetPassword(call); });
    server.route("Gt/init", DemoServer::Access::Unsigned, [this](const ApiCall& call, const std::string&) { return issueChallenge(call); });
    server.route("User/user_login", DemoServer::Access::Unsigned,
        [this](const ApiCall& call, const std::string&) { return checkSolvedCaptcha(call); });
}

std::optional<DemoAccount> AccountArea::account(const std::string& userId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(), [&](const DemoAccount& each) { return each.userId == userId; });
    return found == m_accounts.end() ? std::nullopt : std::optional(*found);
}

bool AccountArea::update(const std::string& userId, const std::function<void(DemoAccount&)>& change)
{
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(), [&](const DemoAccount& each) { return each.userId == userId; });
    if (found == m_accounts.end())
        return false;
    change(*found);
    return true;
}

std::optional<DemoAccount> AccountArea::accountNamed(const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(), [&](const DemoAccount& each) { return each.isNamed(name); });
    return found == m_accounts.end() ? std::nullopt : std::optional(*found);
}

std::optional<DemoAccount> AccountArea::accountWithPhone(const std::string& phone) const
{
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(), [&](const DemoAccount& each) {
        return !phone.empty() && each.phone == phone;
    });
    return found == m_accounts.end() ? std::nullopt : std::optional(*found);
}

bool AccountArea::hasAccountWithEmail(const std::string& email) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_accounts.begin(), m_accounts.end(), [&](const DemoAccount& each) { return !email.empty() && each.email == email; });
}

DemoAccount AccountArea::addAccount(const std::string& prefix, const std::string& password, const std::string& nickname)
{
    std::lock_guard lock(m_mutex);
    DemoAccount made;
    made.password = password;
    made.nickname = nickname;
    std::optional<DemoAccount> kept;
    while (!kept) {
        made.account = prefix + randomText(6, "0123456789");
        kept = keepNewAccount(made);
    }
    return *kept;
}

std::optional<DemoAccount> AccountArea::keepNewAccount(DemoAccount made)
{
    const auto taken = [&](const std::string& name) {
        return std::any_of(m_accounts.begin(), m_accounts.end(), [&](const DemoAccount& each) { return each.isNamed(name); });
    };
    if (taken(made.account) || taken(made.phone))
        return std::nullopt;
    long highest = 0;
    for (const auto& each : m_accounts)
        highest = std::max(highest, std::strtol(each.userId.c_str(), nullptr, 10));
    made.userId = std::to_string(highest + 1);
    made.vipLevel = "0";
    m_accounts.push_back(made);
    return made;
}

nlohmann::json AccountArea::loginData(const DemoAccount& account)
{
    return { { "token", server().issueToken(account.userId) }, { "user_id", account.userId }, { "account", account.account },
        { "nickname", account.nickname } };
}

bool AccountArea::isCaptchaOn(const std::string& baseURL) const
{
    const auto ways = server().fixture("user/thirdparty", baseURL);
    return ways.contains("data") && ways["data"].is_object() && ways["data"].value("smart_verify_switch", "") == "1";
}

bool AccountArea::passesCaptcha(const ApiCall& call)
{
    if (!isCaptchaOn(call.baseURL))
        return true;
    const std::string challenge = field(call.fields, "geetest_challenge");
    std::lock_guard lock(m_mutex);
    const auto issued = std::find(m_challenges.begin(), m_challenges.end(), challenge);
    if (challenge.empty() || issued == m_challenges.end())
        return false;
    m_challenges.erase(issued);
    return true;
}

nlohmann::json AccountArea::login(const ApiCall& call)
{
    if (!passesCaptcha(call))
        return envelope(kFailure, "请完成安全验证");
    const auto found = accountNamed(field(call.fields, "account"));
    if (!found || found->password != field(call.fields, "password"))
        return envelope(kFailure, "账号或密码错误");
    return envelope(kSuccess, "登录成功", loginData(*found));
}

// QQ by its open id, WeChat by its code: the same one always reaches the same demo account.
nlohmann::json AccountArea::oauthLogin(const ApiCall& call)
{
    const std::string type = field(call.fields, "login_type");
    if (type == "yk")
        return guestLogin(call);
    const std::string key = type == "qq" ? field(call.fields, "openid") : type == "wx" ? field(call.fields, "code") : std::string();
    if ((type != "qq" && type != "wx") || key.empty())
        return envelope(kFailure, "授权信息有误");
    std::string userId;
    {
        std::lock_guard lock(m_mutex);
        if (const auto known = m_thirdPartyUsers.find(type + ":" + key); known != m_thirdPartyUsers.end())
            userId = known->second;
    }
    std::optional<DemoAccount> found = userId.empty() ? std::nullopt : account(userId);
    if (!found) {
        found = addAccount(type, randomText(10, "abcdefghijkmnpqrstuvwxyz23456789"), type == "qq" ? "QQ玩家" : "微信玩家");
        std::lock_guard lock(m_mutex);
        m_thirdPartyUsers[type + ":" + key] = found->userId;
    }
    return envelope(kSuccess, "登录成功", loginData(*found));
}

// Without an account a new guest, whose password the reply carries so the user can keep it.
nlohmann::json AccountArea::guestLogin(const ApiCall& call)
{
    if (!passesCaptcha(call))
        return envelope(kFailure, "请完成安全验证");
    const std::string name = field(call.fields, "account");
    if (name.empty()) {
        const std::string password = randomText(8, "abcdefghijkmnpqrstuvwxyz23456789");
        const auto guest = addAccount("yk", password, "游客");
        {
            std::lock_guard lock(m_mutex);
            m_guests.insert(guest.userId);
        }
        auto data = loginData(guest);
        data["password"] = password;
        return envelope(kSuccess, "登录成功", data);
    }
    const auto found = accountNamed(name);
    const bool isGuest = found && [&] {
        std::lock_guard lock(m_mutex);
        return m_guests.contains(found->userId);
    }();
    if (!isGuest)
        return envelope(kFailure, "游客账号不存在");
    return envelope(kSuccess, "登录成功", loginData(*found));
}

// A guest names its account and sets its password; the session goes on under a new token.
nlohmann::json AccountArea::editGuestAccount(const ApiCall& call, const std::string& userId)
{
    const std::string name = field(call.fields, "account");
    const std::string password = field(call.fields, "password");
    if (!isLettersOrDigits6To15(name))
        return envelope(kFailure, "账号需为6-15位字母或数字");
    if (!isLettersOrDigits6To15(password))
        return envelope(kFailure, "密码需为6-15位字母或数字");
    if (const auto holder = accountNamed(name); holder && holder->userId != userId)
        return envelope(kFailure, "该账号已被注册");
    if (!update(userId, [&](DemoAccount& account) {
            account.account = name;
            account.password = password;
        }))
        return envelope(kFailure, "账号不存在");
    server().expireToken(field(call.fields, "token"));
    return envelope(kSuccess, "修改成功", { { "token", server().issueToken(userId) } });
}

// The carrier confirmed the device's number: both of its tokens must come.
nlohmann::json AccountArea::oneClickLogin(const ApiCall& call)
{
    if (field(call.fields, "yidun_token").empty() || field(call.fields, "accessToken").empty())
        return envelope(kFailure, "一键登录失败，请使用其他方式登录");
    const auto found = accountWithPhone(oneTapPhone);
    if (!found)
        return envelope(kFailure, "本机号码未注册");
    return envelope(kSuccess, "登录成功", loginData(*found));
}

nlohmann::json AccountArea::sendSms(const ApiCall& call)
{
    const std::string phone = field(call.fields, "phone");
    if (!isPhoneNumber(phone))
        return envelope(kFailure, "请输入11位手机号码");
    const std::string reg = field(call.fields, "reg");
    // The proof of the account's own phone comes from a logged-in user and has no picture.
    if (reg != kBoundPhoneProofReg && !m_verification.answersPicture(call.cookie, field(call.fields, "img_verify_code")))
        return envelope(kFailure, "图片验证码错误");
    if (auto refusal = server().area<BindingArea>().refusesCodeTarget(call, reg, phone, true))
        return envelope(kFailure, *refusal);
    if (reg == kRegisterReg && accountWithPhone(phone))
        return envelope(kFailure, "该手机号已注册");
    const std::string code = server().newCode();
    m_verification.keepCode(reg, phone, code);
    server().note("SMS code " + code + " to " + phone + " (reg " + reg + ")");
    return envelope(kSuccess, "发送成功");
}

// A phone without an account keeps its code for the registration that follows.
nlohmann::json AccountArea::phoneLogin(const ApiCall& call)
{
    if (!passesCaptcha(call))
        return envelope(kFailure, "请完成安全验证");
    const std::string phone = field(call.fields, "phone");
    const std::string code = field(call.fields, "code");
    const auto found = accountWithPhone(phone);
    if (!m_verification.checkCode(kSmsLoginReg, phone, code, found.has_value()))
        return envelope(kFailure, "验证码错误");
    if (!found)
        return envelope(kSuccess, "该手机号未注册", { { "is_register", "1" } });
    auto data = loginData(*found);
    data["is_register"] = "0";
    return envelope(kSuccess, "登录成功", data);
}

// Whether the code is the last one sent to the phone; it stays for the registration that follows.
nlohmann::json AccountArea::checkPhoneCode(const ApiCall& call)
{
    if (!m_verification.checkLastCode(field(call.fields, "phone"), field(call.fields, "code"), false))
        return envelope(kFailure, "验证码错误");
    return envelope(kSuccess, "验证成功");
}

// The name and password follow the app's own rules; a phone must bring the last code sent to it,
// which the registration uses up. A real name and ID number, when sent, are taken as they come.
nlohmann::json AccountArea::registerAccount(const ApiCall& call)
{
    if (!passesCaptcha(call))
        return envelope(kFailure, "请完成安全验证");
    const bool byPhone = field(call.fields, "type") != kAccountNameRegistration;
    const std::string name = field(call.fields, "phone");
    const std::string password = field(call.fields, "password");
    const std::string code = field(call.fields, "code");
    if (byPhone && !isPhoneNumber(name))
        return envelope(kFailure, "请输入11位手机号码");
    if (!byPhone && !isLettersOrDigits6To15(name))
        return envelope(kFailure, "账号为6-15位字母或数字组合");
    if (!isLettersOrDigits6To15(password))
        return envelope(kFailure, "密码为6-15位字母或数字组合");
    if (byPhone && !m_verification.checkLastCode(name, code, false))
        return envelope(kFailure, "验证码错误");
    DemoAccount made;
    made.account = name;
    made.phone = byPhone ? name : std::string();
    made.password = password;
    made.nickname = byPhone ? "玩家" + name.substr(name.size() - 4) : name;
    made.realName = field(call.fields, "real_name");
    made.idCard = field(call.fields, "idcard");
    std::optional<DemoAccount> kept;
    {
        std::lock_guard lock(m_mutex);
        kept = keepNewAccount(made);
    }
    if (!kept)
        return envelope(kFailure, "该账号已被注册");
    if (byPhone)
        m_verification.checkLastCode(name, code, true);
    server().note("registered " + kept->account + " as user " + kept->userId);
    return envelope(kSuccess, "注册成功", loginData(*kept));
}

nlohmann::json AccountArea::forgetAccount(const ApiCall& call)
{
    const auto found = accountNamed(field(call.fields, "account"));
    if (!found)
        return envelope(kFailure, "账号不存在");
    return envelope(kSuccess, "查询成功", { { "user_id", found->userId } });
}

// The code goes to the phone or e-mail address bound to the account, and nowhere else.
nlohmann::json AccountArea::sendRecoveryCode(const ApiCall& call)
{
    const std::string target = field(call.fields, "phone");
    const auto found = accountNamed(field(call.fields, "account"));
    if (!found)
        return envelope(kFailure, "账号不存在");
    if (field(call.fields, "img_verify_code").empty())
        return envelope(kFailure, "图片验证码不能为空");
    if (target.empty() || (target != found->phone && target != found->email))
        return envelope(kFailure, "该手机号或邮箱未绑定此账号");
    const std::string reg = field(call.fields, "reg");
    const std::string code = server().newCode();
    m_verification.keepCode(reg, target, code);
    server().note("recovery code " + code + " to " + target + " (reg " + reg + ")");
    return envelope(kSuccess, "发送成功");
}

// The proven phone or e-mail must be the account's; the code is used up by the reset.
nlohmann::json AccountArea::forgetPassword(const ApiCall& call)
{
    const std::string target = field(call.fields, "phone");
    const std::string userId = field(call.fields, "user_id");
    const std::string password = field(call.fields, "password");
    const auto found = account(userId);
    if (!found || target.empty() || (target != found->phone && target != found->email))
        return envelope(kFailure, "账号数据有误");
    if (!isLettersOrDigits6To15(password))
        return envelope(kFailure, "密码为6-15位字母或数字组合");
    if (!m_verification.checkLastCode(target, field(call.fields, "code"), true))
        return envelope(kFailure, "验证码错误");
    update(userId, [&](DemoAccount& account) { account.password = password; });
    server().note("password reset for user " + userId);
    return envelope(kSuccess, "密码重置成功");
}

void AccountArea::attach(httplib::Server& server)
{
    server.Get("/app/user/imageVerify", [this](const httplib::Request& request, httplib::Response& response) {
        const auto picture = m_verification.newPicture(request.get_header_value("Cookie"));
        if (!picture) {
            response.status = 404;
            return;
        }
        if (!picture->newCookie.empty())
            response.set_header("Set-Cookie", std::string(DemoVerification::cookieName) + "=" + picture->newCookie + "; Path=/");
        response.set_header("Cache-Control", "no-store");
        response.set_content(picture->png, "image/png");
    });
}

// The captcha's first endpoint is signed by its body alone: the bare signature of no fields. Its
// answer is the captcha service's own, not an envelope.
nlohmann::json AccountArea::issueChallenge(const ApiCall& call)
{
    if (call.body != ApiSignature::expected({}))
        return envelope(kBadSignature, "签名错误");
    const std::string challenge = randomHex(16);
    std::lock_guard lock(m_mutex);
    m_challenges.push_back(challenge);
    if (m_challenges.size() > kChallengesKept)
        m_challenges.pop_front();
    return { { "success", 1 }, { "challenge", challenge }, { "new_captcha", true } };
}

// The service's own check of a solved captcha, should a client ask for it: the challenge must be
// one still held. It uses nothing up; the login does.
nlohmann::json AccountArea::checkSolvedCaptcha(const ApiCall& call)
{
    const std::string challenge = field(call.fields, "geetest_challenge");
    const bool solved = !field(call.fields, "geetest_validate").empty() && !field(call.fields, "geetest_seccode").empty();
    std::lock_guard lock(m_mutex);
    const bool held = std::find(m_challenges.begin(), m_challenges.end(), challenge) != m_challenges.end();
    return solved && held ? envelope(kSuccess, "验证通过") : envelope(kFailure, "验证未通过");
}

} // namespace demo

#include "server/areas/AccountArea.h"

#include "account/PasswordLogin.h"
#include "platform/sdk/SlideCaptchaService.h"
#include "server/ApiSignature.h"
#include "server/ClientText.h"
#include "server/DemoServer.h"
#include "server/areas/BindingArea.h"
#include "server/areas/RealNameRule.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace demo {

namespace {

// Challenges handed out and not yet used: many, so that the challenges strangers ask for meanwhile
// never push out the one on an owner's screen (a few megabytes at most).
constexpr std::size_t kChallengesKept = 65536;
constexpr char kSmsLoginReg[] = "5";
constexpr char kRegisterReg[] = "1";
constexpr char kRecoveryReg[] = "2";
constexpr char kBoundPhoneProofReg[] = "8";
// The purposes of "user/send_sms": a phone registration, the SMS login, the account's own phone and a
// new one (binding), the payment password, the withdrawal's identity check and the proof of the bound
// phone before an e-mail address is bound. The last five are a logged-in user's own.
const std::set<std::string> kSmsRegs { "1", "3", "4", "5", "6", "7", "8" };
// What "user/checkphonecode" checks ahead of the request that uses the code: a registration, a reset,
// the binding of an e-mail address.
const std::vector<std::string> kCheckedAheadRegs { kRegisterReg, kRecoveryReg, kBoundPhoneProofReg };
// "type" of a registration: by a phone and its registration code, by an account name; none, by a
// phone and the SMS login's code.
constexpr char kPhoneRegistration[] = "1";
constexpr char kAccountNameRegistration[] = "2";
// Account look-ups ("user/forget_account"), which tell whether a name exists, from an address that
// many clients may share (a client's device is whatever it names).
constexpr std::size_t kLookUpsPerAddress = 60;
constexpr std::chrono::minutes kLookUpWindow { 1 };
// New accounts, by every way that makes one, from an address.
constexpr std::size_t kNewAccountsPerAddress = 60;
constexpr std::chrono::hours kNewAccountWindow { 1 };
// Codes that prove a logged-in user's own numbers, or a new one for that user: each is that
// user's alone.
bool isSessionCode(const std::string& reg)
{
    return reg == "3" || reg == "4" || reg == "6" || reg == "7" || reg == "8";
}

std::string upperCased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

AccountStore accountsFrom(const std::filesystem::path& fixtures)
{
    std::vector<DemoAccount> accounts;
    const auto parsed = nlohmann::json::parse(readFile(fixtures / "accounts.json"), nullptr, false);
    if (parsed.is_object() && parsed["accounts"].is_array()) {
        for (const auto& entry : parsed["accounts"]) {
            if (auto account = DemoAccount::fromJson(entry))
                accounts.push_back(std::move(*account));
        }
    }
    return AccountStore(std::move(accounts));
}

} // namespace

AccountArea::AccountArea(DemoServer& server)
    : DemoArea(server)
    , m_accounts(accountsFrom(server.fixturesFolder()))
    , m_verification(server.fixturesFolder(), server.options().fixedCodes, [&server] { return server.now(); })
    , m_guard([&server] { return server.now(); }, [&server](const Fields& fields) { return server.loggedInUser(fields); })
    , m_lookUpsByAddress(kLookUpsPerAddress, kLookUpWindow, [&server] { return server.now(); })
    , m_newAccountsByAddress(kNewAccountsPerAddress, kNewAccountWindow, [&server] { return server.now(); })
{
    server.route(PasswordLogin::path, DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) { return login(call); });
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
    const auto* found = m_accounts.withUserId(userId);
    return found ? std::optional(*found) : std::nullopt;
}

bool AccountArea::update(const std::string& userId, const std::function<void(DemoAccount&)>& change)
{
    std::lock_guard lock(m_mutex);
    return m_accounts.update(userId, change);
}

std::optional<DemoAccount> AccountArea::accountNamed(const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    const auto* found = m_accounts.named(name);
    return found ? std::optional(*found) : std::nullopt;
}

std::optional<DemoAccount> AccountArea::accountWithPhone(const std::string& phone) const
{
    std::lock_guard lock(m_mutex);
    const auto* found = m_accounts.withPhone(phone);
    return found ? std::optional(*found) : std::nullopt;
}

std::size_t AccountArea::accountCount() const
{
    std::lock_guard lock(m_mutex);
    return m_accounts.size();
}

bool AccountArea::hasAccountWithEmail(const std::string& email) const
{
    std::lock_guard lock(m_mutex);
    return m_accounts.withEmail(email) != nullptr;
}

DemoAccount AccountArea::addAccount(const std::string& prefix, const std::string& password, const std::string& nickname)
{
    std::lock_guard lock(m_mutex);
    DemoAccount made;
    made.account = m_accounts.unusedName(prefix);
    made.password = password;
    made.nickname = nickname;
    return *m_accounts.add(std::move(made));
}

std::optional<DemoAccount> AccountArea::addAccount(DemoAccount made)
{
    std::lock_guard lock(m_mutex);
    return m_accounts.add(std::move(made));
}

bool AccountArea::mayMakeAccount(const ApiCall& call)
{
    return m_newAccountsByAddress.take(call.clientAddress);
}

std::optional<std::string> AccountArea::rename(const std::string& userId, const std::string& name, const std::string& password)
{
    std::lock_guard lock(m_mutex);
    const auto* holder = m_accounts.named(name);
    if (holder && holder->userId != userId)
        return "该账号已被注册";
    const bool renamed = m_accounts.update(userId, [&](DemoAccount& account) {
        account.account = name;
        account.password = password;
    });
    return renamed ? std::nullopt : std::optional<std::string>("账户不存在");
}

nlohmann::json AccountArea::loginData(const ApiCall& call, const DemoAccount& account)
{
    m_guard.admit(call, LoginGuard::keyOfUser(account.userId));
    return { { "token", server().issueToken(account.userId) }, { "user_id", account.userId }, { "account", account.account },
        { "nickname", account.nickname } };
}

bool AccountArea::isCaptchaOn(const std::string& baseURL) const
{
    const auto ways = server().fixture("user/thirdparty", baseURL);
    return ways.contains("data") && ways["data"].is_object() && ways["data"].value("smart_verify_switch", "") == "1";
}

bool AccountArea::isRealNameRequired(const std::string& baseURL) const
{
    const auto switches = server().fixture("game/getModel", baseURL);
    return switches.contains("data") && switches["data"].is_object() && switches["data"].value("real_register", "") == "1";
}

bool AccountArea::passesCaptcha(const ApiCall& call)
{
    if (!isCaptchaOn(call.baseURL))
        return true;
    const std::string challenge = field(call.fields, "geetest_challenge");
    std::lock_guard lock(m_mutex);
    const auto issued = m_challenges.find(challenge);
    if (challenge.empty() || issued == m_challenges.end())
        return false;
    // A challenge serves one request, whatever it carries.
    m_challengeOrder.erase(issued->second);
    m_challenges.erase(issued);
    return field(call.fields, "geetest_validate") == platform::sdk::SlideCaptchaService::validateFor(challenge)
        && field(call.fields, "geetest_seccode") == platform::sdk::SlideCaptchaService::seccodeFor(challenge);
}

DemoVerification::Trier AccountArea::trierOf(const ApiCall& call, const std::string& userId) const
{
    // The owners of an account (its devices and its logins, which a client makes anew at will) share
    // one count of wrong tries at a code, so that no new login buys more guesses.
    const bool owner = !userId.empty() && !m_guard.ownerOf(call, LoginGuard::keyOfUser(userId)).empty();
    return { call.cookie, owner ? LoginGuard::keyOfUser(userId) : std::string() };
}

std::string AccountArea::attemptKeyOf(const std::string& name) const
{
    const auto found = accountNamed(name);
    return found ? LoginGuard::keyOfUser(found->userId) : "name:" + name;
}

nlohmann::json AccountArea::login(const ApiCall& call)
{
    if (!passesCaptcha(call))
        return envelope(kFailure, "请完成安全验证");
    const std::string name = field(call.fields, "account");
    const std::string attemptKey = attemptKeyOf(name);
    if (const auto refusal = m_guard.refusal(call, attemptKey))
        return envelope(kFailure, *refusal);
    const auto found = accountNamed(name);
    if (!found || found->password != field(call.fields, "password")) {
        m_guard.failed(call, attemptKey);
        return envelope(kFailure, PasswordLogin::wrongAccountOrPassword);
    }
    m_guard.succeeded(call, attemptKey);
    return envelope(kSuccess, "登录成功", loginData(call, *found));
}

std::optional<std::string> AccountArea::sendCode(const ApiCall& call, const DemoVerification::Code& code, const std::string& what)
{
    if (!m_verification.maySend(code.target, call.clientAddress))
        return "验证码发送过于频繁，请稍后再试";
    const std::string value = server().newCode();
    m_verification.keep(code, value, call.cookie, call.clientAddress);
    // A request's purposes are numbers ("reg 5"); an area's own are named ("closure").
    const bool isReg = std::all_of(code.purpose.begin(), code.purpose.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    server().note(what + " " + value + " to " + code.target + " (" + (isReg ? "reg " : "") + code.purpose + ")");
    return std::nullopt;
}

// A picture's answer sends one code. The proof of the account's own phone before an e-mail address is
// bound comes from a logged-in user and shows no picture.
nlohmann::json AccountArea::sendSms(const ApiCall& call)
{
    const std::string phone = field(call.fields, "phone");
    if (!isPhoneNumber(phone))
        return envelope(kFailure, "请输入11位手机号码");
    const std::string reg = field(call.fields, "reg");
    if (!kSmsRegs.contains(reg))
        return envelope(kFailure, "参数错误");
    if (isSessionCode(reg) && !server().loggedInUser(call.fields))
        return envelope(kLoginExpired, "登录已过期，请重新登录");
    const std::string picture = field(call.fields, "img_verify_code");
    if (reg != kBoundPhoneProofReg && !m_verification.checkPicture(call.cookie, picture, true))
        return envelope(kFailure, "图片验证码错误");
    if (auto refusal = server().area<BindingArea>().refusesCodeTarget(call, reg, phone, true))
        return envelope(kFailure, *refusal);
    if (reg == kRegisterReg && accountWithPhone(phone))
        return envelope(kFailure, "该手机号已注册");
    const std::string holder = isSessionCode(reg) ? server().loggedInUser(call.fields).value_or("") : std::string();
    if (auto refusal = sendCode(call, { reg, phone, holder, reg == kBoundPhoneProofReg ? std::string() : picture }, "SMS code"))
        return envelope(kFailure, *refusal);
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
    const auto check = m_verification.check(kSmsLoginReg, phone, "", code, trierOf(call, found ? found->userId : std::string()), found.has_value());
    if (check != DemoVerification::Check::accepted)
        return envelope(kFailure, DemoVerification::refusal(check));
    if (!found)
        return envelope(kSuccess, "该手机号未注册", { { "is_register", "1" } });
    auto data = loginData(call, *found);
    data["is_register"] = "0";
    return envelope(kSuccess, "登录成功", data);
}

// Whether the code is a live one sent to the phone or address for a step that checks it ahead; it
// stays for the request that uses it (a registration, a reset, a binding).
nlohmann::json AccountArea::checkPhoneCode(const ApiCall& call)
{
    const std::string target = field(call.fields, "phone");
    std::optional<DemoAccount> holder = accountWithPhone(target);
    if (!holder) {
        std::lock_guard lock(m_mutex);
        if (const auto* withEmail = m_accounts.withEmail(target))
            holder = *withEmail;
    }
    const auto check = m_verification.checkAny(kCheckedAheadRegs, target, field(call.fields, "code"), trierOf(call, holder ? holder->userId : std::string()));
    if (check != DemoVerification::Check::accepted)
        return envelope(kFailure, DemoVerification::refusal(check));
    return envelope(kSuccess, "验证成功");
}

std::optional<std::string> AccountArea::registrationRefusal(const ApiCall& call)
{
    const std::string type = field(call.fields, "type");
    if (!type.empty() && type != kPhoneRegistration && type != kAccountNameRegistration)
        return "参数错误";
    const bool byPhone = type != kAccountNameRegistration;
    const std::string name = field(call.fields, "phone");
    if (byPhone && !isPhoneNumber(name))
        return "请输入11位手机号码";
    if (!byPhone && !isLettersOrDigits6To15(name))
        return "账号为6-15位字母或数字组合";
    if (!isLettersOrDigits6To15(field(call.fields, "password")))
        return "密码为6-15位字母或数字组合";
    if (isRealNameRequired(call.baseURL)) {
        if (auto refusal = RealNameRule::refusal(field(call.fields, "real_name"), field(call.fields, "idcard")))
            return refusal;
    }
    const std::string picture = field(call.fields, "img_verify_code");
    if (!byPhone)
        return m_verification.checkPicture(call.cookie, picture, false) ? std::nullopt : std::optional<std::string>("图片验证码错误");
    // The phone form's code went out for the picture whose answer it carries again.
    const std::string purpose = type == kPhoneRegistration ? kRegisterReg : kSmsLoginReg;
    if (type == kPhoneRegistration && picture.empty())
        return "图片验证码错误";
    const std::string code = field(call.fields, "code");
    const auto check = m_verification.check(purpose, name, "", code, trierOf(call, {}), false);
    if (check != DemoVerification::Check::accepted)
        return DemoVerification::refusal(check);
    if (type == kPhoneRegistration && upperCased(picture) != upperCased(m_verification.pictureBehind(purpose, name, code))
        && !m_verification.checkPicture(call.cookie, picture, false))
        return "图片验证码错误";
    return std::nullopt;
}

// The name and password follow the app's own rules; a phone brings its code and an account name the
// picture's answer, which the registration uses up.
nlohmann::json AccountArea::registerAccount(const ApiCall& call)
{
    if (!passesCaptcha(call))
        return envelope(kFailure, "请完成安全验证");
    if (auto refusal = registrationRefusal(call))
        return envelope(kFailure, *refusal);
    const std::string type = field(call.fields, "type");
    const bool byPhone = type != kAccountNameRegistration;
    const std::string name = field(call.fields, "phone");
    DemoAccount made;
    made.account = name;
    made.phone = byPhone ? name : std::string();
    made.password = field(call.fields, "password");
    made.nickname = byPhone ? "玩家" + name.substr(name.size() - 4) : name;
    if (isRealNameRequired(call.baseURL)) {
        made.realName = field(call.fields, "real_name");
        made.idCard = ClientText::trimmed(field(call.fields, "idcard"));
    }
    if (!mayMakeAccount(call))
        return envelope(kFailure, "注册过于频繁，请稍后再试");
    const auto kept = addAccount(made);
    if (!kept)
        return envelope(kFailure, "该账号已被注册");
    if (byPhone)
        m_verification.check(type == kPhoneRegistration ? kRegisterReg : kSmsLoginReg, name, "", field(call.fields, "code"), trierOf(call, {}), true);
    else
        m_verification.checkPicture(call.cookie, field(call.fields, "img_verify_code"), true);
    server().note("registered " + kept->account + " as user " + kept->userId);
    return envelope(kSuccess, "注册成功", loginData(call, *kept));
}

// A look-up tells whether a name exists: so many a minute from an address, whatever devices it names, so
// that names cannot be listed by trying them.
nlohmann::json AccountArea::forgetAccount(const ApiCall& call)
{
    if (!m_lookUpsByAddress.take(call.clientAddress))
        return envelope(kFailure, "操作过于频繁，请稍后再试");
    const auto found = accountNamed(field(call.fields, "account"));
    if (!found)
        return envelope(kFailure, "账号不存在");
    return envelope(kSuccess, "查询成功", { { "user_id", found->userId } });
}

// The code goes to the phone or e-mail address bound to the account, and nowhere else, for the
// picture's answer; it is that account's.
nlohmann::json AccountArea::sendRecoveryCode(const ApiCall& call)
{
    const std::string target = field(call.fields, "phone");
    // The picture first: what the request tells of the account costs the answer of one.
    const std::string picture = field(call.fields, "img_verify_code");
    if (picture.empty())
        return envelope(kFailure, "图片验证码不能为空");
    if (!m_verification.checkPicture(call.cookie, picture, true))
        return envelope(kFailure, "图片验证码错误");
    const auto found = accountNamed(field(call.fields, "account"));
    if (!found)
        return envelope(kFailure, "账号不存在");
    if (target.empty() || (target != found->phone && target != found->email))
        return envelope(kFailure, "该手机号或邮箱未绑定此账号");
    if (auto refusal = sendCode(call, { kRecoveryReg, target, found->userId, picture }, "recovery code"))
        return envelope(kFailure, *refusal);
    return envelope(kSuccess, "发送成功");
}

// The proven phone or e-mail must be the account's, and the code the one sent for that account; the
// reset uses it up.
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
    const auto check = m_verification.check(kRecoveryReg, target, userId, field(call.fields, "code"), trierOf(call, userId), true);
    if (check != DemoVerification::Check::accepted)
        return envelope(kFailure, DemoVerification::refusal(check));
    // The device proved the account's phone or address: the new password works from it at once,
    // whatever strangers do meanwhile.
    m_guard.admit(call, LoginGuard::keyOfUser(userId));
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
    m_challenges.emplace(challenge, m_challengeOrder.insert(m_challengeOrder.end(), challenge));
    if (m_challenges.size() > kChallengesKept) {
        m_challenges.erase(m_challengeOrder.front());
        m_challengeOrder.pop_front();
    }
    return { { "success", 1 }, { "challenge", challenge }, { "new_captcha", true } };
}

// The service's own check of a solved captcha, should a client ask for it: the challenge must be
// one still held, with the service's values for it. It uses nothing up; the login does.
nlohmann::json AccountArea::checkSolvedCaptcha(const ApiCall& call)
{
    const std::string challenge = field(call.fields, "geetest_challenge");
    const bool solved = field(call.fields, "geetest_validate") == platform::sdk::SlideCaptchaService::validateFor(challenge)
        && field(call.fields, "geetest_seccode") == platform::sdk::SlideCaptchaService::seccodeFor(challenge);
    std::lock_guard lock(m_mutex);
    const bool held = !challenge.empty() && m_challenges.contains(challenge);
    return solved && held ? envelope(kSuccess, "验证通过") : envelope(kFailure, "验证未通过");
}

} // namespace demo

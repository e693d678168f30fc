/*
 * Decides where binding codes may go, sends the e-mail ones, and binds or unbinds a phone or an
 * address once its code is accepted. A change takes two requests: a code is sent under a reg for a
 * number and a user, then `bindPhone` or `bindEmail` checks it against the same three. Accounts
 * and codes both belong to the account area, so this class keeps no state of its own. The bind
 * handlers repeat the ownership checks made at sending, as the account may have changed in
 * between.
 */
#include "server/areas/BindingArea.h"

#include "server/DemoReplies.h"
#include "server/DemoServer.h"
#include "server/areas/AccountArea.h"
#include "server/areas/WalletArea.h"

#include <regex>

namespace demo {

namespace {

constexpr char kOwnNumberReg[] = "3";
constexpr char kNewNumberReg[] = "4";
constexpr char kPhoneProofReg[] = "8";
// Shared by `refusesCodeTarget` and `bindPhone`, so that both steps give the same reason.
constexpr char kUnbindFirst[] = "请先解绑原手机号";

bool isEmailAddress(const std::string& text)
{
    static const std::regex pattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
    return std::regex_match(text, pattern);
}

} // namespace

BindingArea::BindingArea(DemoServer& server)
    : DemoArea(server)
{
    // The handlers hold `this`, so the area must live as long as the server may call them.
    server.route("user/send_email", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return sendEmail(call, userId); });
    server.route("user/phone", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return bindPhone(call, userId); });
    server.route("user/email", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return bindEmail(call, userId); });
}

std::optional<std::string> BindingArea::refusesCodeTarget(const ApiCall& call, const std::string& reg, const std::string& number,
    bool isPhone) const
{
    // The withdrawal's regs are its own only on their channel: "5" by SMS is the SMS login's. The
    // payment password's code goes by SMS only.
    const bool wallet = reg == (isPhone ? WalletArea::kWithdrawPhoneReg : WalletArea::kWithdrawEmailReg)
        || (isPhone && reg == WalletArea::kPayPasswordReg);
    // Nothing here means no objection rather than approval, which is why `sendEmail` checks the
    // reg itself before asking.
    if (reg != kOwnNumberReg && reg != kNewNumberReg && reg != kPhoneProofReg && !wallet)
        return std::nullopt;
    const auto userId = server().loggedInUser(call.fields);
    const auto account = userId ? server().area<AccountArea>().account(*userId) : std::nullopt;
    // The caller has checked the login; one that ended since finds no account.
    if (!account)
        return "账户不存在";
    const std::string& own = isPhone ? account->phone : account->email;
    // Every purpose handled here but "4" goes to the account's own number. An account with nothing
    // bound holds an empty text, which no real number equals.
    if (reg != kNewNumberReg)
        return own == number ? std::nullopt : std::optional<std::string>(isPhone ? "该手机号不是您绑定的手机号" : "该邮箱不是您绑定的邮箱");
    // A new phone replaces a bound one only after the bound one's proof, which its unbinding is.
    if (isPhone && !own.empty())
        return kUnbindFirst;
    // An e-mail address gets here even when the account has one already; only a phone has to be
    // unbound first.
    const bool taken = isPhone ? server().area<AccountArea>().hasAccountWithPhone(number)
                               : server().area<AccountArea>().hasAccountWithEmail(number);
    if (taken)
        return isPhone ? "该手机号已被绑定" : "该邮箱已被绑定";
    return std::nullopt;
}

nlohmann::json BindingArea::sendEmail(const ApiCall& call, const std::string& userId)
{
    auto& accounts = server().area<AccountArea>();
    const std::string email = field(call.fields, "email");
    if (!isEmailAddress(email))
        return envelope(kFailure, "请输入正确的邮箱地址");
    const std::string reg = field(call.fields, "reg");
    // The withdrawal's identity check shows no picture for the e-mail path.
    const bool withdrawal = reg == WalletArea::kWithdrawEmailReg;
    const std::string picture = field(call.fields, "img_verify_code");
    // The picture is used up by this check even if a later step refuses, so the next try needs a
    // new one. The address is checked before it, so a mistyped address costs no picture.
    if (!withdrawal && !accounts.verification().checkPicture(call.cookie, picture, true))
        return envelope(kFailure, "图片验证码错误");
    // "8" is refused too: the phone's proof does not go out by e-mail.
    if (reg != kOwnNumberReg && reg != kNewNumberReg && !withdrawal)
        return envelope(kFailure, "参数错误");
    if (auto refusal = refusesCodeTarget(call, reg, email, false))
        return envelope(kFailure, *refusal);
    // The reg, address and user given here are what `bindEmail` checks the code against. A
    // withdrawal passes no picture, since none was checked.
    if (auto refusal = accounts.sendCode(call, { reg, email, userId, withdrawal ? std::string() : picture }, "E-mail code"))
        return envelope(kFailure, *refusal);
    return envelope(kSuccess, "发送成功");
}

nlohmann::json BindingArea::bindPhone(const ApiCall& call, const std::string& userId)
{
    auto& accounts = server().area<AccountArea>();
    const auto account = accounts.account(userId);
    if (!account)
        return envelope(kFailure, "账户不存在");
    const std::string phone = field(call.fields, "phone");
    // Any value but "1" means unbinding.
    const bool binding = field(call.fields, "is_bind") == "1";
    // For an account without a phone an empty number gets past this line; the code check then
    // refuses it, as an empty target matches no code.
    if (!binding && phone != account->phone)
        return envelope(kFailure, "该手机号不是您绑定的手机号");
    if (binding && !account->phone.empty())
        return envelope(kFailure, kUnbindFirst);
    if (binding && accounts.hasAccountWithPhone(phone))
        return envelope(kFailure, "该手机号已被绑定");
    // Comes after the other refusals because an accepted code is used up here: a number refused
    // above leaves its code usable.
    const auto check = accounts.verification().check(binding ? kNewNumberReg : kOwnNumberReg, phone, userId, field(call.fields, "code"), accounts.trierOf(call, userId), true);
    if (check != DemoVerification::Check::accepted)
        return envelope(kFailure, DemoVerification::refusal(check));
    // An empty text is what the other checks read as no phone bound.
    accounts.update(userId, [&](DemoAccount& changed) { changed.phone = binding ? phone : std::string(); });
    return envelope(kSuccess, binding ? "绑定成功" : "解绑成功");
}

// Binding an address needs the bound phone's proof as well as the address's own code.
nlohmann::json BindingArea::bindEmail(const ApiCall& call, const std::string& userId)
{
    auto& accounts = server().area<AccountArea>();
    auto& verification = accounts.verification();
    const auto account = accounts.account(userId);
    if (!account)
        return envelope(kFailure, "账户不存在");
    const std::string email = field(call.fields, "email");
    const bool binding = field(call.fields, "is_bind") == "1";
    if (!binding && email != account->email)
        return envelope(kFailure, "该邮箱不是您绑定的邮箱");
    const std::string proof = field(call.fields, "verify_code");
    // Tried without using it up, so a wrong address code further down leaves the proof good for
    // another try, though a wrong proof still counts. An account without a phone is refused here,
    // since an empty target matches no code.
    if (binding && verification.check(kPhoneProofReg, account->phone, userId, proof, accounts.trierOf(call, userId), false) != DemoVerification::Check::accepted)
        return envelope(kFailure, "请先验证手机");
    if (binding && accounts.hasAccountWithEmail(email))
        return envelope(kFailure, "该邮箱已被绑定");
    // The same regs that `sendEmail` sends under: "4" for a new address, "3" for the account's
    // own.
    const auto check = verification.check(binding ? kNewNumberReg : kOwnNumberReg, email, userId, field(call.fields, "code"), accounts.trierOf(call, userId), true);
    if (check != DemoVerification::Check::accepted)
        return envelope(kFailure, DemoVerification::refusal(check));
    // Marks the phone's proof used now that the address's own code has passed; marking it earlier
    // would cost the user a new SMS for each mistyped e-mail code.
    if (binding)
        verification.check(kPhoneProofReg, account->phone, userId, proof, accounts.trierOf(call, userId), true);
    accounts.update(userId, [&](DemoAccount& changed) { changed.email = binding ? email : std::string(); });
    return envelope(kSuccess, binding ? "绑定成功" : "解绑成功");
}

} // namespace demo

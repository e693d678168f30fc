#include "server/areas/AccountArea.h"

#include "server/ApiSignature.h"
#include "server/DemoServer.h"

#include <algorithm>

namespace demo {

namespace {

constexpr std::size_t kChallengesKept = 256;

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
{
    server.route("user/login", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) { return login(call); });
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
    return envelope(kSuccess, "登录成功",
        { { "token", server().issueToken(found->userId) }, { "user_id", found->userId }, { "account", found->account },
            { "nickname", found->nickname } });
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

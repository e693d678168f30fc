#include "server/areas/AccountArea.h"
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

using namespace demo_test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The demo server over HTTP with fixtures and options of the test's choosing.
struct AccountServer {
    explicit AccountServer(const std::filesystem::path& folder = fixtures, demo::DemoServer::Options options = {})
        : demo(folder, options)
    {
        demo.attach(loopback.server());
    }

    nlohmann::json post(const std::string& path, const demo::Fields& fields)
    {
        auto result = client.Post("/app/" + path, httplib::Params(fields.begin(), fields.end()));
        EXPECT_TRUE(result) << path;
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }

    // The captcha's first endpoint as the app asks it: a time in the query, the bare signature of no
    // fields as the whole body.
    nlohmann::json askChallenge(const std::string& body = demo::ApiSignature::expected({}))
    {
        auto result = client.Post("/app/Gt/init?t=1700000000123", body, "application/x-www-form-urlencoded");
        EXPECT_TRUE(result);
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }

    std::string challenge() { return askChallenge().value("challenge", ""); }

    nlohmann::json login(const std::string& account, const std::string& password, const std::string& challenge)
    {
        return post("user/login",
            signedFields({ { "account", account }, { "password", password }, { "geetest_challenge", challenge },
                { "geetest_validate", challenge.empty() ? "" : "v" }, { "geetest_seccode", challenge.empty() ? "" : "v|s" } }));
    }

    demo::DemoServer demo;
    platform::testing::LoopbackServer loopback;
    httplib::Client client { "127.0.0.1", loopback.port() };
};

// A copy of the shipped fixtures whose "user/thirdparty" switches the captcha as given.
class FixturesCopy {
public:
    explicit FixturesCopy(const std::string& captchaSwitch)
    {
        auto pattern = (std::filesystem::temp_directory_path() / "gamebox-accounts-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        std::filesystem::copy(fixtures, folder(), std::filesystem::copy_options::recursive);
        const auto file = folder() / "api" / "user" / "thirdparty.json";
        auto ways = nlohmann::json::parse(readFile(file));
        ways["data"]["smart_verify_switch"] = captchaSwitch;
        EXPECT_TRUE(platform::core::FileIO::writeAtomically(file, ways.dump()));
    }
    ~FixturesCopy()
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    std::filesystem::path folder() const { return m_folder / "fixtures"; }

private:
    std::filesystem::path m_folder;
};

} // namespace

TEST(DemoAccounts, TheShippedAccountsAreReadWithEveryField)
{
    const demo::DemoServer server(fixtures);
    const auto& accounts = server.area<demo::AccountArea>();
    const auto first = accounts.account("10001");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->account, "wanjia2024");
    EXPECT_EQ(first->password, "game1234");
    EXPECT_EQ(first->phone, "13800138000");
    EXPECT_EQ(first->email, "wanjia2024@example.com");
    EXPECT_EQ(first->nickname, "逍遥玩家");
    EXPECT_EQ(first->vipLevel, "2");
    EXPECT_TRUE(accounts.account("10003"));
    EXPECT_FALSE(accounts.account("42"));

    EXPECT_FALSE(demo::DemoAccount::fromJson({ { "account", "nobody" } }));
    EXPECT_EQ(demo::DemoAccount::fromJson({ { "user_id", 7 }, { "account", "seven" }, { "vip_level", 3 } })->vipLevel, "3");
    EXPECT_FALSE(first->isNamed(""));
}

TEST(DemoAccounts, ARightPasswordLogsInByAccountPhoneOrEmailAndAWrongOneDoesNot)
{
    AccountServer server;
    for (const char* name : { "wanjia2024", "13800138000", "wanjia2024@example.com" }) {
        SCOPED_TRACE(name);
        const auto reply = server.login(name, "game1234", server.challenge());
        ASSERT_EQ(reply["code"], 200) << reply;
        const auto& data = reply["data"];
        EXPECT_EQ(data["user_id"], "10001");
        EXPECT_EQ(data["account"], "wanjia2024");
        EXPECT_EQ(data["nickname"], "逍遥玩家");
        EXPECT_THAT(data["token"].get<std::string>(), ::testing::MatchesRegex("[0-9a-f]{32}"));
    }
    const std::pair<const char*, const char*> wrong[] = {
        { "wanjia2024", "game12345" }, { "wanjia2024", "" }, { "nobody", "game1234" }, { "", "" },
        // The third account has no e-mail address: an empty name must not reach it.
        { "", "moon2468" }, { "xiaoyu88", "game1234" },
    };
    for (const auto& [name, password] : wrong) {
        SCOPED_TRACE(std::string(name) + " / " + password);
        const auto reply = server.login(name, password, server.challenge());
        EXPECT_EQ(reply["code"], 0);
        EXPECT_EQ(reply["msg"], "账号或密码错误");
        EXPECT_FALSE(reply["data"].contains("token"));
    }
}

TEST(DemoAccounts, TheUserRecordIsTheLoggedInAccountsOverTheFixtures)
{
    AccountServer server;
    const auto login = server.login("xiaoyu88", "fish5678", server.challenge())["data"];
    const auto session = signedFields({ { "token", login["token"] }, { "user_id", login["user_id"] } });
    auto record = server.post("user/userinfo", session)["data"];
    EXPECT_EQ(record["user_id"], "10002");
    EXPECT_EQ(record["account"], "xiaoyu88");
    EXPECT_EQ(record["nickname"], "小鱼儿");
    EXPECT_EQ(record["phone"], "13900139000");
    EXPECT_EQ(record["email"], "xiaoyu88@example.com");
    EXPECT_EQ(record["vip_level"], "0");
    // What the store does not keep still comes from the fixture.
    const auto shipped = fixtureData("user/userinfo");
    for (const char* key : { "balance", "bind_balance", "point", "member_status", "receive_address" })
        EXPECT_EQ(record[key], shipped[key]) << key;

    // Another area's change to the account shows in the next record.
    EXPECT_TRUE(server.demo.area<demo::AccountArea>().update("10002", [](demo::DemoAccount& account) { account.nickname = "大鱼"; }));
    EXPECT_FALSE(server.demo.area<demo::AccountArea>().update("99", [](demo::DemoAccount&) { }));
    EXPECT_EQ(server.post("user/userinfo", session)["data"]["nickname"], "大鱼");
}

TEST(DemoAccounts, ALoginLapsesAfterTheTokenLifetimeAndPathsThatNeedOneAnswer1002)
{
    demo::DemoServer::Options options;
    options.tokenLifetime = std::chrono::seconds(0);
    AccountServer server(fixtures, options);
    const auto login = server.login("wanjia2024", "game1234", server.challenge());
    ASSERT_EQ(login["code"], 200);
    const auto reply = server.post("user/userinfo", signedFields({ { "token", login["data"]["token"] }, { "user_id", "10001" } }));
    EXPECT_EQ(reply["code"], 1002);
}

TEST(DemoAccounts, WithTheCaptchaOnALoginNeedsAChallengeThisServerIssuedAndUsesItUp)
{
    AccountServer server;
    const auto challenge = server.challenge();
    ASSERT_FALSE(challenge.empty());
    EXPECT_EQ(server.askChallenge()["success"], 1);

    for (const std::string& carried : { std::string(), std::string("0123456789abcdef0123456789abcdef") }) {
        SCOPED_TRACE(carried);
        const auto refused = server.login("wanjia2024", "game1234", carried);
        EXPECT_EQ(refused["code"], 0);
        EXPECT_EQ(refused["msg"], "请完成安全验证");
    }
    // A wrong password uses the challenge up too.
    EXPECT_EQ(server.login("wanjia2024", "wrong", challenge)["msg"], "账号或密码错误");
    EXPECT_EQ(server.login("wanjia2024", "game1234", challenge)["msg"], "请完成安全验证");

    // The first endpoint takes only the bare signature of no fields.
    for (const std::string& body : { std::string(), std::string("md5_sign=") + demo::ApiSignature::expected({}),
             demo::ApiSignature::expected({ { "t", "1" } }) }) {
        SCOPED_TRACE(body);
        const auto reply = server.askChallenge(body);
        EXPECT_EQ(reply["code"], 1001);
        EXPECT_FALSE(reply.contains("challenge"));
    }
}

TEST(DemoAccounts, TheServiceCheckOfASolvedCaptchaWantsAHeldChallenge)
{
    AccountServer server;
    const auto challenge = server.challenge();
    auto check = [&](const std::string& sent, const std::string& validate) {
        return server.post("User/user_login",
            { { "geetest_challenge", sent }, { "geetest_validate", validate }, { "geetest_seccode", validate + "|s" } })["code"];
    };
    EXPECT_EQ(check(challenge, "v"), 200);
    EXPECT_EQ(check(challenge, ""), 0);
    EXPECT_EQ(check("feed", "v"), 0);
    // The check uses nothing up: the login still can.
    EXPECT_EQ(server.login("wanjia2024", "game1234", challenge)["code"], 200);
    EXPECT_EQ(check(challenge, "v"), 0);
}

TEST(DemoAccounts, WithTheCaptchaOffALoginNeedsNoChallenge)
{
    const FixturesCopy off("0");
    AccountServer server(off.folder());
    EXPECT_EQ(server.login("lengyue01", "moon2468", "")["code"], 200);
}

TEST_F(DemoServerOverHttp, TheLogKeepsNoPasswordOrToken)
{
    const auto fields = signedFields({ { "account", "wanjia2024" }, { "password", "game1234" } });
    const auto reply = post("user/login", fields);
    ASSERT_EQ(reply["code"], 0);
    const auto token = loginAs("10001");
    post("user/userinfo", signedFields(session(token, "10001")));
    const auto lines = logLines(2);
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre("POST /app/user/login 0", "POST /app/user/userinfo 200"));
    for (const auto& line : lines) {
        EXPECT_THAT(line, Not(HasSubstr("game1234")));
        EXPECT_THAT(line, Not(HasSubstr(token)));
    }
}

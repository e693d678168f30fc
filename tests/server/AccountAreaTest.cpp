/*
 * Exercises a demo server's account endpoints over loopback HTTP: password, SMS, third-party,
 * one-tap and guest logins, registration and password recovery. A test builds an AccountServer,
 * asks it for a captcha challenge, signs its form fields with that challenge's solved values and
 * compares the JSON reply with what the rules demand. Challenges, picture answers, SMS codes and
 * tokens are state held by the server, so the order of requests within a test matters: a value
 * spent by one line is expected to be refused by a later one. Some tests also read the server's
 * log or its AccountArea directly, to see effects that a reply does not show. A separate
 * AccountServer per test keeps accounts and codes from carrying over.
 */
#include "platform/sdk/CarrierLoginService.h"
#include "platform/sdk/QQConnectService.h"
#include "platform/sdk/WechatOAuthService.h"
#include "server/areas/AccountArea.h"
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace demo_test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The demo server over HTTP with fixtures and options of the test's choosing.
struct AccountServer {
    // The defaults give the shipped fixtures with default options. The members are built in the
    // order they are declared, not in the order of use here, so the mutex and the log exist before
    // the demo server does.
    explicit AccountServer(const std::filesystem::path& folder = fixtures, demo::DemoServer::Options options = {})
        : demo(folder, options)
    {
    }

    // The lines of the log that hold `part`; a note is written before its request is answered.
    std::vector<std::string> logged(const std::string& part)
    {
        // Server threads append to the log while the test thread reads it, so the scan holds the
        // same mutex as the writer. The matches are returned as copies, which stay valid after the
        // lock is released.
        std::lock_guard lock(logMutex);
        std::vector<std::string> found;
        for (const auto& line : log) {
            if (line.find(part) != std::string::npos)
                found.push_back(line);
        }
        return found;
    }

    // Sends the fields as an ordinary form below "/app/" and does not sign them; callers that need
    // a signature pass the result of signedFields. A missing response fails the test but does not
    // stop it, and gives a null JSON value.
    nlohmann::json post(const std::string& path, const demo::Fields& fields)
    {
        auto result = client.Post("/app/" + path, httplib::Params(fields.begin(), fields.end()));
        EXPECT_TRUE(result) << path;
        // With the last argument false, a body that is not JSON gives a discarded value instead of
        // throwing, so the caller's comparison fails in its place.
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }

    // The captcha's first endpoint as the app asks it: a time in the query, the bare signature of no
    // fields as the whole body.
    nlohmann::json askChallenge(const std::string& body = demo::ApiSignature::expected({}))
    {
        // The string overload sends the body exactly as given. A Params overload would turn it
        // into key=value pairs, which is not the form this endpoint is tested with.
        auto result = client.Post("/app/Gt/init?t=1700000000123", body, "application/x-www-form-urlencoded");
        EXPECT_TRUE(result);
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }

    // A refusal is a JSON object without the key and gives an empty string here, which is why
    // tests check for emptiness before they rely on a challenge.
    std::string challenge() { return askChallenge().value("challenge", ""); }

    // Logs in with a password and the captcha values for one challenge. An empty challenge does
    // not leave the captcha fields out: all three are sent blank. Signing comes last so that
    // signedFields is given the captcha fields as well.
    nlohmann::json login(const std::string& account, const std::string& password, const std::string& challenge)
    {
        demo::Fields fields { { "account", account }, { "password", password } };
        fields.merge(challenge.empty() ? demo::Fields { { "geetest_challenge", "" }, { "geetest_validate", "" }, { "geetest_seccode", "" } }
                                       : solvedCaptcha(challenge));
        return post("user/login", signedFields(std::move(fields)));
    }

    // Before the server, which logs from its own threads until it is gone.
    std::mutex logMutex;
    // Guarded by logMutex, and declared ahead of the server because the log callback writes to it
    // until the server has been destroyed.
    std::vector<std::string> log;
    // Must precede the loopback server, whose handlers use it. Members are destroyed in reverse
    // order, so the HTTP side goes first and no request can reach a demo server that is already
    // gone.
    demo::DemoServer demo;
    platform::testing::LoopbackServer loopback { [this](httplib::Server& http) {
        // The callback captures this, so the object must stay at one address for its whole life.
        // The mutex member makes it neither copyable nor movable, which enforces that.
        demo.attach(http, [this](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        });
    } };
    // Comes last because it needs the port, which is known once the loopback server is built. The
    // client keeps no cookies between requests, so tests that depend on one pass it in a header
    // themselves.
    httplib::Client client { "127.0.0.1", loopback.port() };
};

// A copy of the shipped fixtures whose "user/thirdparty" switches the captcha as given.
class FixturesCopy {
public:
    // Prepares the copy completely in the constructor, so a server built afterwards from folder()
    // reads the changed switch. Declare it before the server in a test: it is then destroyed after
    // it, and the files outlast their reader.
    explicit FixturesCopy(const std::string& captchaSwitch)
    {
        auto pattern = (std::filesystem::temp_directory_path() / "gamebox-accounts-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the string itself and creates the
        // directory, so the buffer must be writable and pattern holds the real name only after
        // this call. The unique name keeps parallel test runs apart.
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // folder() is derived from m_folder, so the assignment above has to come first.
        std::filesystem::copy(fixtures, folder(), std::filesystem::copy_options::recursive);
        const auto file = folder() / "api" / "user" / "thirdparty.json";
        auto ways = nlohmann::json::parse(readFile(file));
        ways["data"]["smart_verify_switch"] = captchaSwitch;
        EXPECT_TRUE(platform::core::FileIO::writeAtomically(file, ways.dump()));
    }
    ~FixturesCopy()
    {
        // The error_code overload reports a failed removal here instead of throwing, since an
        // exception leaving a destructor would end the whole test program.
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
    // Gives direct access to the account store without any HTTP, enough for checking what was read
    // from the fixtures.
    const auto& accounts = server.area<demo::AccountArea>();
    const auto first = accounts.account("10001");
    // Stops the test here if the account is missing, because the lines below dereference the
    // optional.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->account, "wanjia2024");
    EXPECT_EQ(first->password, "game1234");
    EXPECT_EQ(first->phone, "13800138000");
    EXPECT_EQ(first->email, "wanjia2024@example.com");
    EXPECT_EQ(first->nickname, "逍遥玩家");
    EXPECT_EQ(first->vipLevel, "2");
    EXPECT_TRUE(accounts.account("10003"));
    EXPECT_FALSE(accounts.account("42"));

    // A record without a user id is refused as a whole and yields an empty optional, even though
    // it has an account name.
    EXPECT_FALSE(demo::DemoAccount::fromJson({ { "account", "nobody" } }));
    // Numbers are accepted where the fields are strings: a vip_level of 3 is kept as "3". The
    // direct dereference relies on the numeric user_id of 7 being accepted too.
    EXPECT_EQ(demo::DemoAccount::fromJson({ { "user_id", 7 }, { "account", "seven" }, { "vip_level", 3 } })->vipLevel, "3");
    // An empty name must match no account, otherwise a blank login name could find one whose phone
    // or e-mail is blank.
    EXPECT_FALSE(first->isNamed(""));
}

TEST(DemoAccounts, ARightPasswordLogsInByAccountPhoneOrEmailAndAWrongOneDoesNot)
{
    AccountServer server;
    for (const char* name : { "wanjia2024", "13800138000", "wanjia2024@example.com" }) {
        SCOPED_TRACE(name);
        // Each attempt asks for a challenge of its own, because a login uses its challenge up
        // whether or not the password is right.
        const auto reply = server.login(name, "game1234", server.challenge());
        ASSERT_EQ(reply["code"], 200) << reply;
        const auto& data = reply["data"];
        EXPECT_EQ(data["user_id"], "10001");
        EXPECT_EQ(data["account"], "wanjia2024");
        EXPECT_EQ(data["nickname"], "逍遥玩家");
        // The token is random, so its form is checked: exactly 32 lowercase hexadecimal digits.
        EXPECT_THAT(data["token"].get<std::string>(), ::testing::MatchesRegex("[0-9a-f]{32}"));
    }
    // Covers a password that is one character too long, a blank one, an unknown name, blank names,
    // and a real account paired with the password of another.
    const std::pair<const char*, const char*> wrong[] = {
        { "wanjia2024", "game12345" }, { "wanjia2024", "" }, { "nobody", "game1234" }, { "", "" },
        // The third account has no e-mail address: an empty name must not reach it.
        { "", "moon2468" }, { "xiaoyu88", "game1234" },
    };
    for (const auto& [name, password] : wrong) {
        SCOPED_TRACE(std::string(name) + " / " + password);
        const auto reply = server.login(name, password, server.challenge());
        EXPECT_EQ(reply["code"], 0);
        // An unknown name and a wrong password get the same message, so the reply does not tell
        // which account names exist.
        EXPECT_EQ(reply["msg"], "账号或密码错误");
        EXPECT_FALSE(reply["data"].contains("token"));
    }
}

TEST(DemoAccounts, TheUserRecordIsTheLoggedInAccountsOverTheFixtures)
{
    AccountServer server;
    const auto login = server.login("xiaoyu88", "fish5678", server.challenge())["data"];
    // The signed fields are built once and sent twice. The second request below therefore shows
    // that the record is put together anew for the same token, not fixed at login.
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
    // These keys are compared with the fixture's own values, not with literals, so the fixture can
    // change without breaking the test.
    for (const char* key : { "balance", "bind_balance", "point", "member_status", "receive_address" })
        EXPECT_EQ(record[key], shipped[key]) << key;

    // Another area's change to the account shows in the next record.
    EXPECT_TRUE(server.demo.area<demo::AccountArea>().update("10002", [](demo::DemoAccount& account) { account.nickname = "大鱼"; }));
    // update reports whether the id was found; for an unknown id it returns false, so a caller can
    // tell that nothing was changed.
    EXPECT_FALSE(server.demo.area<demo::AccountArea>().update("99", [](demo::DemoAccount&) { }));
    EXPECT_EQ(server.post("user/userinfo", session)["data"]["nickname"], "大鱼");
}

TEST(DemoAccounts, ALoginLapsesAfterTheTokenLifetimeAndPathsThatNeedOneAnswer1002)
{
    demo::DemoServer::Options options;
    // A lifetime of zero makes the token lapse at once, so the test needs no waiting. The login
    // itself still succeeds; it is the next request carrying the token that gets 1002.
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
    // This asks for a second challenge while the first is unused. The first must stay held, since
    // the wrong-password attempt below still gets past the captcha with it.
    EXPECT_EQ(server.askChallenge()["success"], 1);

    // The first value is blank, the second has a plausible form of 32 hexadecimal digits but was
    // not issued by this server. Both must fail at the captcha, before the right password counts.
    for (const std::string& carried : { std::string(), std::string("0123456789abcdef0123456789abcdef") }) {
        SCOPED_TRACE(carried);
        const auto refused = server.login("wanjia2024", "game1234", carried);
        EXPECT_EQ(refused["code"], 0);
        EXPECT_EQ(refused["msg"], "请完成安全验证");
    }
    // A wrong password uses the challenge up too.
    EXPECT_EQ(server.login("wanjia2024", "wrong", challenge)["msg"], "账号或密码错误");
    // The password is right this time, so the captcha message can come only from the challenge
    // having been spent by the attempt above.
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

// Challenges that strangers ask for, many more than a screen's while it is solved, push out no
// challenge still held: the owner's login passes with the one it was shown.
TEST(DemoAccounts, ChallengesThatStrangersAskForMeanwhileLeaveAnOwnersChallengeHeld)
{
    AccountServer server;
    const auto owners = server.challenge();
    // The owner's challenge is the oldest of 1001 by the end. A store that dropped its oldest
    // entries at some smaller size would refuse the login below.
    for (int i = 0; i < 1000; ++i)
        ASSERT_FALSE(server.challenge().empty()) << i;
    EXPECT_EQ(server.login("wanjia2024", "game1234", owners)["code"], 200);
}

TEST(DemoAccounts, TheServiceCheckOfASolvedCaptchaWantsAHeldChallengeAndTheServicesValuesForIt)
{
    AccountServer server;
    const auto challenge = server.challenge();
    // Posts the captcha fields alone and without a signature, unlike the login path, which signs
    // its fields.
    auto check = [&](demo::Fields fields) { return server.post("User/user_login", fields)["code"]; };
    EXPECT_EQ(check(solvedCaptcha(challenge)), 200);
    EXPECT_EQ(check({ { "geetest_challenge", challenge }, { "geetest_validate", "" }, { "geetest_seccode", "" } }), 0);
    // The seccode fits the validate value in form, and the challenge is held, so the refusal rests
    // on the validate value not being the one that belongs to this challenge.
    EXPECT_EQ(check({ { "geetest_challenge", challenge }, { "geetest_validate", "v" }, { "geetest_seccode", "v|slide" } }), 0);
    // Here it is the other way round: the values are computed correctly, but for a challenge the
    // server did not issue.
    EXPECT_EQ(check(solvedCaptcha("feed")), 0);
    // The check uses nothing up: the login still can.
    EXPECT_EQ(server.login("wanjia2024", "game1234", challenge)["code"], 200);
    // The login above spent the challenge, so the very values that passed at the start are now
    // refused.
    EXPECT_EQ(check(solvedCaptcha(challenge)), 0);
}

TEST(DemoAccounts, ALoginsCaptchaValuesMustBeTheServicesForItsChallengeWhichServesOneTryEitherWay)
{
    AccountServer server;
    // Varies the captcha fields alone. Account and password are right in each attempt, so the
    // message tells whether the captcha was accepted.
    const auto loginWith = [&](demo::Fields captcha) {
        captcha.merge(demo::Fields { { "account", "wanjia2024" }, { "password", "game1234" } });
        return server.post("user/login", signedFields(std::move(captcha)))["msg"];
    };
    const auto challenge = server.challenge();
    const auto other = server.challenge();
    // Starts from correct values and replaces one field, so that field alone can be the reason for
    // the refusal.
    auto forged = solvedCaptcha(challenge);
    forged.find("geetest_validate")->second = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(loginWith(forged), "请完成安全验证");
    EXPECT_EQ(loginWith(solvedCaptcha(challenge)), "请完成安全验证") << "a refused try uses the challenge up";
    auto anothersValues = solvedCaptcha(other);
    // The validate and seccode belong to one challenge while the name sent is that of a fresh one.
    // The try spends the fresh challenge, leaving the other unused for the next case.
    anothersValues.find("geetest_challenge")->second = server.challenge();
    EXPECT_EQ(loginWith(anothersValues), "请完成安全验证") << "values solved for another challenge";
    auto wrongSeccode = solvedCaptcha(other);
    // Appending one character shows that the seccode is compared too, not just the validate value.
    wrongSeccode.find("geetest_seccode")->second += "x";
    EXPECT_EQ(loginWith(wrongSeccode), "请完成安全验证");
    // The control case: unaltered values for a new challenge pass, so the refusals above are not
    // caused by the helper or the password.
    EXPECT_EQ(loginWith(solvedCaptcha(server.challenge())), "登录成功");
}

TEST(DemoAccounts, WithTheCaptchaOffALoginNeedsNoChallenge)
{
    const FixturesCopy off("0");
    AccountServer server(off.folder());
    // The empty challenge makes login send blank captcha fields, which the captcha tests above see
    // refused while the switch is on.
    EXPECT_EQ(server.login("lengyue01", "moon2468", "")["code"], 200);
}

TEST_F(DemoServerOverHttp, TheLogKeepsNoPasswordOrToken)
{
    // No captcha fields are sent, so this attempt is refused with 0, yet it still puts a password
    // into a request that gets logged.
    const auto fields = signedFields({ { "account", "wanjia2024" }, { "password", "game1234" } });
    const auto reply = post("user/login", fields);
    ASSERT_EQ(reply["code"], 0);
    // The two expected log lines below leave no room for a third, so obtaining the token this way
    // must not log a request of its own.
    const auto token = loginAs("10001");
    post("user/userinfo", signedFields(session(token, "10001")));
    const auto lines = logLines(2);
    // Each line holds method, path and reply code, and no field values. The matcher accepts the
    // two lines in either order.
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre("POST /app/user/login 0", "POST /app/user/userinfo 200"));
    for (const auto& line : lines) {
        EXPECT_THAT(line, Not(HasSubstr("game1234")));
        EXPECT_THAT(line, Not(HasSubstr(token)));
    }
}

namespace {

// The captcha picture as the app fetches it, and the cookie that ties it to the code request.
struct FetchedPicture {
    // Raw image bytes; a std::string may hold zero bytes, so the body can be compared directly
    // with a file's content.
    std::string png;
    // In the name=value form that a Cookie request header takes, ready to be sent back as it is.
    std::string cookie;
};

// Fetches a picture as a new client when no cookie is given, or as the client that holds the one
// passed in. The returned cookie is the one to send with the answer.
FetchedPicture fetchPicture(AccountServer& server, const std::string& cookie = {})
{
    httplib::Headers headers;
    if (!cookie.empty())
        headers.emplace("Cookie", cookie);
    auto result = server.client.Get("/app/user/imageVerify", headers);
    EXPECT_TRUE(result);
    if (!result)
        return {};
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
    // Keeps the caller's cookie unless the server sets a new one, so a returning client gets back
    // the value it already had.
    std::string sent = cookie;
    // Cuts off the attributes after the first semicolon: "gamebox_captcha=abc; Path=/" becomes
    // "gamebox_captcha=abc". Without a semicolon find gives npos, and substr keeps the whole
    // value.
    if (const auto set = result->get_header_value("Set-Cookie"); !set.empty())
        sent = set.substr(0, set.find(';'));
    return { result->body, sent };
}

// Requests an SMS code for a phone, with the picture's answer and the cookie naming the picture.
// The phone is sent as the account as well. An empty cookie sends no header at all, which stands
// for a client that has fetched no picture.
nlohmann::json sendSms(AccountServer& server, const std::string& cookie, const std::string& phone, const std::string& answer,
    const std::string& reg = "5")
{
    const auto fields = signedFields({ { "phone", phone }, { "account", phone }, { "reg", reg }, { "img_verify_code", answer } });
    httplib::Headers headers;
    if (!cookie.empty())
        headers.emplace("Cookie", cookie);
    auto result = server.client.Post("/app/user/send_sms", headers, httplib::Params(fields.begin(), fields.end()));
    EXPECT_TRUE(result);
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

// Options that make the flow predictable: with them the tests below see the picture 2468 and the
// SMS code 123456, so neither has to be dug out of the log.
demo::DemoServer::Options fixedCodes()
{
    demo::DemoServer::Options options;
    options.fixedCodes = true;
    return options;
}

nlohmann::json phoneLogin(AccountServer& server, const std::string& phone, const std::string& code)
{
    demo::Fields fields { { "phone", phone }, { "code", code } };
    // A fresh challenge per call means that repeated attempts are judged on the phone and the
    // code, not on a challenge spent by the previous one.
    fields.merge(solvedCaptcha(server.challenge()));
    return server.post("user/phone_login", signedFields(std::move(fields)));
}

// "user/register" past the captcha, with a challenge of its own, from the client holding `cookie`.
nlohmann::json registerWith(AccountServer& server, demo::Fields fields, const std::string& cookie = {})
{
    // The captcha values join the fields before signing. Cookies stay outside the signature,
    // because they travel in a header.
    fields.merge(solvedCaptcha(server.challenge()));
    const auto sent = signedFields(std::move(fields));
    httplib::Headers headers;
    if (!cookie.empty())
        headers.emplace("Cookie", cookie);
    auto result = server.client.Post("/app/user/register", headers, httplib::Params(sent.begin(), sent.end()));
    EXPECT_TRUE(result);
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}


} // namespace

TEST(DemoOtherLogins, AQQOrWeChatUserGetsOneAccountOnFirstUse)
{
    using platform::sdk::QQConnectService;
    using platform::sdk::WechatOAuthService;
    AccountServer server;
    // Sends no captcha fields, though the switch is on in the shipped fixtures: these logins are
    // expected to pass without them.
    const auto login = [&](demo::Fields fields) { return server.post("user/oauth_login", signedFields(std::move(fields))); };
    const auto qq = login({ { "login_type", "qq" }, { "accessToken", QQConnectService::accessTokenFor("open-1") }, { "openid", "open-1" } });
    ASSERT_EQ(qq["code"], 200) << qq;
    EXPECT_THAT(qq["data"]["account"].get<std::string>(), ::testing::MatchesRegex("qq[0-9]{6}"));
    // The same open id must lead to the same user, and a different one to a different user, so the
    // account is tied to the open id.
    EXPECT_EQ(login({ { "login_type", "qq" }, { "accessToken", QQConnectService::accessTokenFor("open-1") }, { "openid", "open-1" } })["data"]["user_id"],
        qq["data"]["user_id"]);
    EXPECT_NE(login({ { "login_type", "qq" }, { "accessToken", QQConnectService::accessTokenFor("open-2") }, { "openid", "open-2" } })["data"]["user_id"],
        qq["data"]["user_id"]);

    const auto wx = login({ { "login_type", "wx" }, { "code", WechatOAuthService::codeFor("wx-user-1") } });
    ASSERT_EQ(wx["code"], 200) << wx;
    EXPECT_THAT(wx["data"]["account"].get<std::string>(), ::testing::MatchesRegex("wx[0-9]{6}"));
    EXPECT_EQ(login({ { "login_type", "wx" }, { "code", WechatOAuthService::codeFor("wx-user-1") } })["data"]["user_id"], wx["data"]["user_id"]);
    // The two providers must not share an account, even though both make theirs on first use.
    EXPECT_NE(wx["data"]["user_id"], qq["data"]["user_id"]);

    // The user record knows the new account.
    const auto record = server.post("user/userinfo", signedFields(session(wx["data"]["token"], wx["data"]["user_id"])));
    EXPECT_EQ(record["data"]["account"], wx["data"]["account"]);
}

TEST(DemoOtherLogins, TheOneTapLoginLogsInTheAccountOfTheNumberTheCarrierVouchesForOrRegistersIt)
{
    using platform::sdk::CarrierLoginService;
    AccountServer server;
    // The phone is not sent as a field of its own; the server has to get it from the two carrier
    // tokens.
    const auto oneTap = [&](const std::string& phone) {
        return server.post("user/one_click_login",
            signedFields({ { "yidun_token", CarrierLoginService::tokenFor(phone) }, { "accessToken", CarrierLoginService::accessTokenFor(phone) } }));
    };
    const auto known = oneTap("13800138000");
    ASSERT_EQ(known["code"], 200) << known;
    EXPECT_EQ(known["data"]["user_id"], "10001");
    EXPECT_EQ(known["data"]["account"], "wanjia2024");
    EXPECT_EQ(oneTap("13900139000")["data"]["account"], "xiaoyu88");

    // This number belongs to no shipped account. The login makes one whose name is the number
    // itself, and the next call with it must find that account again.
    const auto made = oneTap("13600136000");
    ASSERT_EQ(made["code"], 200) << made;
    EXPECT_EQ(made["data"]["account"], "13600136000");
    const auto record = server.post("user/userinfo", signedFields(session(made["data"]["token"], made["data"]["user_id"])));
    EXPECT_EQ(record["data"]["phone"], "13600136000");
    EXPECT_EQ(oneTap("13600136000")["data"]["user_id"], made["data"]["user_id"]) << "registered once";
    EXPECT_THAT(server.logged("registered 13600136000"), ::testing::SizeIs(1));
}

TEST(DemoOtherLogins, AGuestWithoutAnAccountIsMadeWithItsPasswordAndWithOneLogsInAgain)
{
    AccountServer server;
    // Adds the guest type and a newly solved captcha to whatever the caller gives. With no account
    // field the server makes a guest; with one it looks that guest up.
    const auto guestLogin = [&](demo::Fields fields) {
        fields.emplace("login_type", "yk");
        fields.merge(solvedCaptcha(server.challenge()));
        return server.post("user/oauth_login", signedFields(std::move(fields)));
    };
    const auto made = guestLogin({});
    ASSERT_EQ(made["code"], 200) << made;
    const std::string account = made["data"]["account"];
    // The generated password is in the reply that makes the account and absent from later guest
    // logins, so this is the moment to read it. The ordinary login below proves that it works.
    const std::string password = made["data"]["password"];
    EXPECT_THAT(account, ::testing::MatchesRegex("yk[0-9]{6}"));
    EXPECT_FALSE(password.empty());
    EXPECT_EQ(server.login(account, password, server.challenge())["code"], 200);

    const auto again = guestLogin({ { "account", account } });
    EXPECT_EQ(again["data"]["user_id"], made["data"]["user_id"]);
    EXPECT_FALSE(again["data"].contains("password"));
    // Only a guest account logs in this way.
    EXPECT_EQ(guestLogin({ { "account", "wanjia2024" } })["msg"], "游客账号不存在");
    // With the captcha on, a guest needs a challenge like any login.
    EXPECT_EQ(server.post("user/oauth_login", signedFields({ { "login_type", "yk" } }))["msg"], "请完成安全验证");
}

TEST(DemoOtherLogins, AGuestNamesItsAccountAndPasswordUnderANewToken)
{
    // With the captcha off, the guest and password logins below need no challenges, which keeps
    // the test on tokens and names.
    const FixturesCopy off("0");
    AccountServer server(off.folder());
    const auto guest = server.post("user/oauth_login", signedFields({ { "login_type", "yk" } }))["data"];
    const std::string token = guest["token"];
    const std::string userId = guest["user_id"];
    // Uses the guest's first token in each call. The last call succeeds after four refusals, so a
    // refused edit leaves that token valid.
    const auto edit = [&](const std::string& account, const std::string& password) {
        auto fields = session(token, userId);
        fields.emplace("account", account);
        fields.emplace("password", password);
        return server.post("user/edit_account_pwd", signedFields(fields));
    };
    // The name has five characters, one below the minimum of six. The next one is long enough but
    // holds an underscore, the third has a five-character password, and the fourth name is taken.
    EXPECT_EQ(edit("short", "mypass99")["msg"], "账号需为6-15位字母或数字");
    EXPECT_EQ(edit("mine_2024", "mypass99")["msg"], "账号需为6-15位字母或数字");
    EXPECT_EQ(edit("mine2024", "12345")["msg"], "密码需为6-15位字母或数字");
    EXPECT_EQ(edit("wanjia2024", "mypass99")["msg"], "该账号已被注册");

    const auto renamed = edit("mine2024", "mypass99");
    ASSERT_EQ(renamed["code"], 200) << renamed;
    const std::string newToken = renamed["data"]["token"];
    EXPECT_NE(newToken, token);
    EXPECT_EQ(server.login("mine2024", "mypass99", "")["data"]["user_id"], userId);
    // The account remains a guest account after the rename, although its name no longer has the
    // generated form of "yk" and six digits.
    EXPECT_EQ(server.post("user/oauth_login", signedFields({ { "login_type", "yk" }, { "account", "mine2024" } }))["code"], 200);
    // The rename ends the old token: it now gets 1002, while the new one works for the same user
    // id.
    EXPECT_EQ(server.post("user/userinfo", signedFields(session(token, userId)))["code"], 1002);
    EXPECT_EQ(server.post("user/userinfo", signedFields(session(newToken, userId)))["code"], 200);
}

TEST(DemoSmsLogin, ACodeGoesOutOnlyForTheAnswerOfThePictureThatClientSawLast)
{
    AccountServer server(fixtures, fixedCodes());
    const auto picture = fetchPicture(server);
    // The file name is the answer: the picture served is 2468.png, and "2468" is what sendSms has
    // to send.
    EXPECT_EQ(picture.png, readFile(fixtures / "images" / "captcha" / "2468.png"));
    ASSERT_THAT(picture.cookie, ::testing::StartsWith("gamebox_captcha="));

    // Ten digits instead of eleven. The answer is right, so the message shows that the phone's
    // form is checked as well.
    EXPECT_EQ(sendSms(server, picture.cookie, "1380013800", "2468")["msg"], "请输入11位手机号码");
    // A right answer is worth nothing without the cookie of the client that was shown the picture,
    // nor with a cookie the server does not know.
    EXPECT_EQ(sendSms(server, "", "13800138000", "2468")["msg"], "图片验证码错误");
    EXPECT_EQ(sendSms(server, "gamebox_captcha=someone-else", "13800138000", "2468")["msg"], "图片验证码错误");
    EXPECT_EQ(sendSms(server, picture.cookie, "13800138000", "1357")["msg"], "图片验证码错误");
    // A wrong answer ends the picture: the right one no longer helps.
    EXPECT_EQ(sendSms(server, picture.cookie, "13800138000", "2468")["msg"], "图片验证码错误");
    // A sent code leaves a log line, so an empty result shows that none of the refused requests
    // sent one.
    EXPECT_TRUE(server.logged("SMS code").empty());

    // The next picture of the same client keeps its cookie and has an answer of its own.
    EXPECT_EQ(fetchPicture(server, picture.cookie).cookie, picture.cookie);
    const auto sent = sendSms(server, picture.cookie, "13800138000", "2468");
    EXPECT_EQ(sent["code"], 200);
    EXPECT_EQ(sent["msg"], "发送成功");
    EXPECT_THAT(server.logged("SMS code"), ::testing::ElementsAre("SMS code 123456 to 13800138000 (reg 5)"));
    // One answer, one code: a resend, to this phone or another, needs a new picture.
    EXPECT_EQ(sendSms(server, picture.cookie, "13800138000", "2468")["msg"], "图片验证码错误");
    EXPECT_EQ(sendSms(server, picture.cookie, "13900139000", "2468")["msg"], "图片验证码错误");
    EXPECT_EQ(server.logged("SMS code").size(), 1u);
    fetchPicture(server, picture.cookie);
    EXPECT_EQ(sendSms(server, picture.cookie, "13800138000", "2468")["code"], 200);
}

TEST(DemoSmsLogin, PicturesComeFromTheShippedSetAndAnswerInAnyCase)
{
    AccountServer server;
    std::set<std::string> seen;
    // Each fetch comes without a cookie, as a new client. The loop stops as soon as two different
    // pictures have been seen; the limit of 40 keeps it finite if the choice never varies.
    for (int fetch = 0; fetch < 40 && seen.size() < 2; ++fetch)
        seen.insert(fetchPicture(server).png);
    EXPECT_EQ(seen.size(), 2u) << "pictures are chosen at random";

    const auto picture = fetchPicture(server);
    std::string answer;
    // The codes are not fixed here, so the answer is found by comparing the served bytes with the
    // shipped files; the matching file's stem is the answer.
    for (const auto& file : std::filesystem::directory_iterator(fixtures / "images" / "captcha")) {
        if (readFile(file.path()) == picture.png)
            answer = file.path().stem().string();
    }
    ASSERT_FALSE(answer.empty());
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
    // An answer made of digits passes through unchanged.
    std::transform(answer.begin(), answer.end(), answer.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(sendSms(server, picture.cookie, "13900139000", answer)["code"], 200);
    EXPECT_EQ(server.logged("to 13900139000").size(), 1u);
}

TEST(DemoSmsLogin, TheCodeLogsAKnownPhoneInOnceAndTellsAnUnknownOneToRegister)
{
    AccountServer server(fixtures, fixedCodes());
    const auto picture = fetchPicture(server);
    // The code would be right, but none has been sent to this phone yet, so knowing the fixed
    // value is not enough.
    EXPECT_EQ(phoneLogin(server, "13800138000", "123456")["msg"], "验证码错误");
    ASSERT_EQ(sendSms(server, picture.cookie, "13800138000", "2468")["code"], 200);
    // A wrong code does not end the one that was sent: the right one succeeds on the next line.
    EXPECT_EQ(phoneLogin(server, "13800138000", "654321")["msg"], "验证码错误");
    const auto known = phoneLogin(server, "13800138000", "123456");
    ASSERT_EQ(known["code"], 200) << known;
    EXPECT_EQ(known["data"]["account"], "wanjia2024");
    EXPECT_EQ(known["data"]["is_register"], "0");
    EXPECT_FALSE(known["data"]["token"].get<std::string>().empty());
    // The successful login spent the code, so the same value is now refused.
    EXPECT_EQ(phoneLogin(server, "13800138000", "123456")["msg"], "验证码错误");

    fetchPicture(server, picture.cookie);
    ASSERT_EQ(sendSms(server, picture.cookie, "13600136000", "2468")["code"], 200);
    const auto unknown = phoneLogin(server, "13600136000", "123456");
    ASSERT_EQ(unknown["code"], 200);
    // Compares the whole data object, so a token or user id in the reply for an unregistered phone
    // would fail the test.
    EXPECT_EQ(unknown["data"], nlohmann::json({ { "is_register", "1" } }));
    // The code stays for the registration that follows.
    EXPECT_EQ(phoneLogin(server, "13600136000", "123456")["data"]["is_register"], "1");
    // Without a challenge the captcha stops it first.
    EXPECT_EQ(server.post("user/phone_login", signedFields({ { "phone", "13600136000" }, { "code", "123456" } }))["msg"], "请完成安全验证");
}

TEST(DemoRegistration, ARegistrationCodeGoesOnlyToANewPhoneAndTheLastCodeSentIsTheOneChecked)
{
    AccountServer server(fixtures, fixedCodes());
    const auto picture = fetchPicture(server);
    // With reg "1" a phone that already has an account is refused, even for the right picture
    // answer.
    EXPECT_EQ(sendSms(server, picture.cookie, "13800138000", "2468", "1")["msg"], "该手机号已注册");
    // A wrong picture is told first, whoever owns the phone.
    fetchPicture(server, picture.cookie);
    EXPECT_EQ(sendSms(server, picture.cookie, "13800138000", "1357", "1")["msg"], "图片验证码错误");
    EXPECT_TRUE(server.logged("to 13800138000").empty());
    // The wrong answer above ended the picture, so the request further down needs a new one under
    // the same cookie.
    fetchPicture(server, picture.cookie);

    const auto check = [&](const std::string& phone, const std::string& code) {
        return server.post("user/checkphonecode", signedFields({ { "phone", phone }, { "code", code } }));
    };
    EXPECT_EQ(check("13600136000", "123456")["msg"], "验证码错误");
    ASSERT_EQ(sendSms(server, picture.cookie, "13600136000", "2468", "1")["code"], 200);
    EXPECT_EQ(server.logged("SMS code 123456 to 13600136000 (reg 1)").size(), 1u);
    EXPECT_EQ(check("13600136000", "654321")["msg"], "验证码错误");
    // The code was sent to another phone. A code counts only together with the number it went to.
    EXPECT_EQ(check("13700137000", "123456")["msg"], "验证码错误");
    // Checking uses nothing up: the registration that follows needs the code again.
    EXPECT_EQ(check("13600136000", "123456")["code"], 200);
    EXPECT_EQ(check("13600136000", "123456")["code"], 200);
}

TEST(DemoRegistration, APhoneOrAnAccountNameRegistersPastTheCaptchaOnceAndLogsInAtOnceAndLater)
{
    AccountServer server(fixtures, fixedCodes());
    const auto picture = fetchPicture(server);
    ASSERT_EQ(sendSms(server, picture.cookie, "13600136000", "2468", "1")["code"], 200);
    // Type "1" registers by phone and SMS code. The picture was already spent on sending that
    // code, and no cookie is passed below, so this path must not depend on the picture answer it
    // carries.
    const auto byPhone = withRealName({ { "phone", "13600136000" }, { "code", "123456" }, { "password", "phone123" }, { "type", "1" },
        { "img_verify_code", "2468" } });
    EXPECT_EQ(server.post("user/register", signedFields(byPhone))["msg"], "请完成安全验证");
    // Works on a copy, so that the correct fields remain for the registration that follows.
    // Neither the missing captcha nor this wrong code may spend the SMS code.
    auto wrongCode = byPhone;
    wrongCode.find("code")->second = "111111";
    EXPECT_EQ(registerWith(server, wrongCode)["msg"], "验证码错误");
    const auto phoneMade = registerWith(server, byPhone);
    ASSERT_EQ(phoneMade["code"], 200) << phoneMade;
    EXPECT_EQ(phoneMade["data"]["account"], "13600136000");
    const std::string phoneToken = phoneMade["data"]["token"];
    // Asks the server object directly whether the token belongs to a logged-in user, so a
    // registration needs no separate login.
    EXPECT_TRUE(server.demo.loggedInUser({ { "token", phoneToken }, { "user_id", phoneMade["data"]["user_id"].get<std::string>() } }));
    // The code is spent, and the phone now has an account.
    EXPECT_EQ(registerWith(server, byPhone)["msg"], "验证码错误");
    fetchPicture(server, picture.cookie);
    EXPECT_EQ(sendSms(server, picture.cookie, "13600136000", "2468", "1")["msg"], "该手机号已注册");
    EXPECT_EQ(server.login("13600136000", "phone123", server.challenge())["code"], 200);

    // One refused registration: the name and password sent, and the message expected in the reply.
    struct Case {
        const char* name;
        const char* password;
        const char* shown;
    };
    // An underscore, a five-character name and a five-character password break the form rules. The
    // last two names are well formed but taken, one by a shipped account and one by the phone
    // registered above.
    const Case refused[] = {
        { "new_player", "secret12", "账号为6-15位字母或数字组合" },
        { "abcde", "secret12", "账号为6-15位字母或数字组合" },
        { "newplayer1", "abc12", "密码为6-15位字母或数字组合" },
        { "wanjia2024", "secret12", "该账号已被注册" },
        { "13600136000", "secret12", "该账号已被注册" },
    };
    for (const auto& [name, password, shown] : refused) {
        // A new picture for each attempt, so that a picture spent by the previous one cannot hide
        // the message under test.
        fetchPicture(server, picture.cookie);
        // With type "2" the "phone" field carries the chosen account name. No SMS code is sent;
        // the picture answer goes along with the cookie instead.
        EXPECT_EQ(registerWith(server, withRealName({ { "phone", name }, { "password", password }, { "type", "2" }, { "img_verify_code", "2468" } }),
                      picture.cookie)["msg"],
            shown)
            << name;
    }
    fetchPicture(server, picture.cookie);
    const auto named = registerWith(server, withRealName({ { "phone", "newplayer1" }, { "password", "secret12" }, { "type", "2" },
        { "img_verify_code", "2468" } }), picture.cookie);
    ASSERT_EQ(named["code"], 200) << named;
    EXPECT_EQ(named["msg"], "注册成功");
    EXPECT_EQ(named["data"]["account"], "newplayer1");
    EXPECT_NE(named["data"]["user_id"], phoneMade["data"]["user_id"]);
    EXPECT_EQ(server.login("newplayer1", "secret12", server.challenge())["data"]["user_id"], named["data"]["user_id"]);
    fetchPicture(server, picture.cookie);
    EXPECT_EQ(registerWith(server, withRealName({ { "phone", "newplayer1" }, { "password", "secret12" }, { "type", "2" }, { "img_verify_code", "2468" } }),
                  picture.cookie)["msg"],
        "该账号已被注册");
}

TEST(DemoRegistration, APhoneThatTheSmsLoginFoundNewRegistersWithItsLoginCodeAndNoType)
{
    AccountServer server(fixtures, fixedCodes());
    const auto picture = fetchPicture(server);
    ASSERT_EQ(sendSms(server, picture.cookie, "13500135000", "2468")["code"], 200);
    ASSERT_EQ(phoneLogin(server, "13500135000", "123456")["data"]["is_register"], "1");
    // The code was sent by the default reg "5" for a login, and the unknown phone did not spend
    // it. The registration takes it without a type or a picture answer.
    const auto made = registerWith(server, withRealName({ { "phone", "13500135000" }, { "code", "123456" }, { "password", "phone123" } }));
    ASSERT_EQ(made["code"], 200) << made;
    // The phone has an account by now, so this refusal comes from the code having been spent by
    // the registration.
    EXPECT_EQ(phoneLogin(server, "13500135000", "123456")["msg"], "验证码错误");
}

TEST(DemoRegistration, ARealNameAndIdNumberSentAreKeptWithTheAccount)
{
    AccountServer server(fixtures, fixedCodes());
    const auto picture = fetchPicture(server);
    const auto named = registerWith(server, withRealName({ { "phone", "realname01" }, { "password", "secret12" }, { "type", "2" },
        { "img_verify_code", "2468" } }), picture.cookie);
    ASSERT_EQ(named["code"], 200) << named;
    // Reads the account from the store instead of a reply, which shows that the values were kept
    // and not merely accepted.
    const auto kept = server.demo.area<demo::AccountArea>().account(named["data"]["user_id"].get<std::string>());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->realName, "张三");
    EXPECT_EQ(kept->idCard, "11010519491231002X");
}

TEST(DemoRecovery, TheAccountsBoundPhoneOrAddressGetsTheCodeAndTheResetTakesTheNewPasswordForTheNextLogin)
{
    AccountServer server(fixtures, fixedCodes());
    EXPECT_EQ(server.post("user/forget_account", signedFields({ { "account", "nobody123" } }))["msg"], "账号不存在");
    const auto found = server.post("user/forget_account", signedFields({ { "account", "wanjia2024" } }));
    ASSERT_EQ(found["code"], 200) << found;
    EXPECT_EQ(found["data"]["user_id"], "10001");

    // Fetches a new picture as a new client on each call, so one refused attempt cannot affect the
    // next. The "phone" field takes either a phone number or an e-mail address.
    const auto sendCode = [&server](const std::string& target, const std::string& account, const std::string& answer = "2468") {
        const auto picture = fetchPicture(server);
        const auto fields = signedFields({ { "phone", target }, { "account", account }, { "reg", "2" }, { "img_verify_code", answer } });
        auto result = server.client.Post("/app/user/sendCode", httplib::Headers { { "Cookie", picture.cookie } }, httplib::Params(fields.begin(), fields.end()));
        EXPECT_TRUE(result);
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    };
    // Only the account's own phone or address, for the picture's answer.
    EXPECT_EQ(sendCode("13900139000", "wanjia2024")["code"], 0);
    EXPECT_EQ(sendCode("wanjia2024@example.com", "wanjia2024", "1357")["msg"], "图片验证码错误");
    EXPECT_EQ(sendCode("13800138000", "nobody123")["msg"], "账号不存在");
    ASSERT_EQ(sendCode("wanjia2024@example.com", "wanjia2024")["code"], 200);
    // A wrong code is refused without ending the code sent; the check below and the later reset
    // still accept it.
    EXPECT_EQ(server.post("user/checkphonecode", signedFields({ { "phone", "wanjia2024@example.com" }, { "code", "111111" } }))["code"], 0);
    EXPECT_EQ(server.post("user/checkphonecode", signedFields({ { "phone", "wanjia2024@example.com" }, { "code", "123456" } }))["code"], 200);

    // Sends the fixed code in each call, so the calls below differ in user id and password alone.
    const auto reset = [&server](const std::string& target, const std::string& userId, const std::string& password) {
        return server.post("user/forget_password",
            signedFields({ { "phone", target }, { "code", "123456" }, { "user_id", userId }, { "password", password } }));
    };
    // Another account's user id, or a password the rules refuse, changes nothing.
    EXPECT_EQ(reset("wanjia2024@example.com", "10002", "newpass99")["code"], 0);
    EXPECT_EQ(reset("wanjia2024@example.com", "10001", "abc")["msg"], "密码为6-15位字母或数字组合");
    const auto done = reset("wanjia2024@example.com", "10001", "newpass99");
    ASSERT_EQ(done["code"], 200) << done;
    // The old password has to fail as well as the new one work, which shows that it was replaced
    // and not just added to.
    EXPECT_EQ(server.login("wanjia2024", "game1234", server.challenge())["code"], 0);
    EXPECT_EQ(server.login("wanjia2024", "newpass99", server.challenge())["code"], 200);
    // The code is spent.
    EXPECT_EQ(reset("wanjia2024@example.com", "10001", "again1234")["msg"], "验证码错误");
    EXPECT_THAT(server.logged("password reset"), Not(::testing::IsEmpty()));
    // The reset is noted in the log, but the new password must not appear in any of its lines.
    EXPECT_THAT(server.logged("newpass99"), ::testing::IsEmpty());
}

// The demo server as strangers meet it over HTTP: clients of their own devices on the same address
// (every client is 127.0.0.1 here), with forged, stolen, replayed and lapsed proofs of the outside
// login services, wrong guesses at other users' codes and passwords, and floods of cheap requests.
// None of them logs in without a proof, and none takes from a user what the user holds.

#include "platform/sdk/CarrierLoginService.h"
#include "platform/sdk/QQConnectService.h"
#include "platform/sdk/VouchedToken.h"
#include "platform/sdk/WechatOAuthService.h"
#include "server/areas/AccountArea.h"
#include "server/areas/DemoVerification.h"
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <regex>

using namespace demo_test;
using platform::sdk::CarrierLoginService;
using platform::sdk::QQConnectService;
using platform::sdk::WechatOAuthService;
using ::testing::StartsWith;

namespace {

constexpr char kOneTapRefused[] = "一键登录失败，请使用其他方式登录";
constexpr char kAuthorisationRefused[] = "授权信息有误";

// How far the server's calendar is moved on, set up before the server that reads it.
struct MovableCalendar {
    std::shared_ptr<std::atomic<long>> shift { std::make_shared<std::atomic<long>>(0) };

    demo::DemoServer::Options options() const
    {
        demo::DemoServer::Options options;
        options.calendar = [shift = shift] { return platform::sdk::VouchedToken::secondsNow() + shift->load(); };
        return options;
    }
};

// One client: its device, and the cookie of the pictures it was shown.
struct Client {
    std::string device;
    std::string cookie {};
};

// The demo server with codes and pictures as random as a live one's: a test reads a code from the
// server's log, as the phone would show it, and a picture's answer from the picture.
class Strangers : private MovableCalendar, public DemoServerOverHttp {
protected:
    Strangers()
        : DemoServerOverHttp(MovableCalendar::options())
    {
    }

    void moveCalendarOn(std::chrono::seconds by) { *shift += static_cast<long>(by.count()); }

    nlohmann::json send(Client& who, const std::string& path, demo::Fields fields)
    {
        fields.emplace("equipment_num", who.device);
        const auto sent = signedFields(std::move(fields));
        auto result = client.Post("/app/" + path, httplib::Headers { { "Cookie", who.cookie } }, httplib::Params(sent.begin(), sent.end()));
        EXPECT_TRUE(result) << path;
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }

    // The answer of a new picture shown to the client, read off the picture.
    std::string answerOfNewPicture(Client& who)
    {
        auto picture = client.Get("/app/user/imageVerify", httplib::Headers { { "Cookie", who.cookie } });
        EXPECT_TRUE(picture);
        if (const auto set = picture->get_header_value("Set-Cookie"); !set.empty())
            who.cookie = set.substr(0, set.find(';'));
        for (const auto& file : std::filesystem::directory_iterator(fixtures / "images" / "captcha")) {
            if (readFile(file.path()) == picture->body)
                return file.path().stem().string();
        }
        ADD_FAILURE() << "a picture of no answer";
        return {};
    }

    demo::Fields solvedChallenge()
    {
        auto result = client.Post("/app/Gt/init?t=1", demo::ApiSignature::expected({}), "application/x-www-form-urlencoded");
        EXPECT_TRUE(result);
        return solvedCaptcha(nlohmann::json::parse(result->body).value("challenge", ""));
    }

    // The code the server sent last to `target`, as the phone or mailbox shows it.
    std::string lastCodeTo(const std::string& target)
    {
        static const std::regex sent(R"(code ([0-9]{6}) to ([^ ]+) )");
        std::string code;
        for (const auto& line : logLines(0)) {
            std::smatch parts;
            if (std::regex_search(line, parts, sent) && parts[2] == target)
                code = parts[1];
        }
        return code;
    }

    nlohmann::json askRecoveryCode(Client& who)
    {
        const std::string answer = answerOfNewPicture(who);
        return send(who, "user/sendCode", { { "phone", "13800138000" }, { "account", "wanjia2024" }, { "reg", "2" }, { "img_verify_code", answer } });
    }

    nlohmann::json askSmsLoginCode(Client& who, const std::string& phone)
    {
        const std::string answer = answerOfNewPicture(who);
        return send(who, "user/send_sms", { { "phone", phone }, { "account", phone }, { "reg", "5" }, { "img_verify_code", answer } });
    }

    nlohmann::json login(Client& who, const std::string& account, const std::string& password)
    {
        auto fields = solvedChallenge();
        fields.merge(demo::Fields { { "account", account }, { "password", password } });
        return send(who, "user/login", std::move(fields));
    }

    nlohmann::json phoneLogin(Client& who, const std::string& phone, const std::string& code)
    {
        auto fields = solvedChallenge();
        fields.merge(demo::Fields { { "phone", phone }, { "code", code } });
        return send(who, "user/phone_login", std::move(fields));
    }

    nlohmann::json reset(Client& who, const std::string& code)
    {
        return send(who, "user/forget_password", { { "phone", "13800138000" }, { "code", code }, { "user_id", "10001" }, { "password", "newpass99" } });
    }

    nlohmann::json oneTap(Client& who, const std::string& token, const std::string& accessToken)
    {
        return send(who, "user/one_click_login", { { "yidun_token", token }, { "accessToken", accessToken } });
    }

    nlohmann::json newGuest(Client& who)
    {
        auto fields = solvedChallenge();
        fields.emplace("login_type", "yk");
        return send(who, "user/oauth_login", std::move(fields));
    }

    nlohmann::json qqLogin(Client& who, const std::string& openId)
    {
        return send(who, "user/oauth_login", { { "login_type", "qq" }, { "openid", openId }, { "accessToken", QQConnectService::accessTokenFor(openId) } });
    }

    nlohmann::json oneTapAs(Client& who, const std::string& number)
    {
        return oneTap(who, CarrierLoginService::tokenFor(number), CarrierLoginService::accessTokenFor(number));
    }

    nlohmann::json registerByName(Client& who, const std::string& name)
    {
        auto fields = withRealName({ { "phone", name }, { "password", "secret12" }, { "type", "2" }, { "img_verify_code", answerOfNewPicture(who) } });
        fields.merge(solvedChallenge());
        return send(who, "user/register", std::move(fields));
    }

    // Waits longer than any slowing down asks, shorter than a lock lasts.
    void waitOutTheSlowingDown() { time.advance(std::chrono::seconds(61)); }

    // A code that is not `code`.
    static std::string wrongFor(const std::string& code, int guess)
    {
        std::string wrong = std::to_string(100000 + guess);
        return wrong == code ? std::to_string(200000 + guess) : wrong;
    }

    Client owner { "owner-device" };
    Client stranger { "stranger-device" };
};

} // namespace

TEST_F(Strangers, TheOneTapLoginWantsTheCarriersOwnTokensForOneNumberEachServingOnce)
{
    const std::string token = CarrierLoginService::tokenFor("13800138000");
    const std::string accessToken = CarrierLoginService::accessTokenFor("13800138000");
    std::string altered = token;
    altered[altered.find('.') + 1] = altered[altered.find('.') + 1] == '3' ? '4' : '3';
    const std::pair<std::string, std::string> forged[] = {
        { "ct", "at" },
        { "", "" },
        { token, "" },
        { "", accessToken },
        { altered, accessToken },
        { token, CarrierLoginService::accessTokenFor("13900139000") },
        { accessToken, token },
        { token, token },
    };
    for (const auto& [yidunToken, access] : forged)
        EXPECT_EQ(oneTap(stranger, yidunToken, access)["msg"], kOneTapRefused) << yidunToken << " " << access;
    EXPECT_EQ(send(stranger, "user/one_click_login", {})["msg"], kOneTapRefused);

    const auto loggedIn = oneTap(owner, token, accessToken);
    ASSERT_EQ(loggedIn["code"], 200) << loggedIn;
    EXPECT_EQ(loggedIn["data"]["user_id"], "10001");
    // Each token serves one login, alone or with another.
    EXPECT_EQ(oneTap(stranger, token, accessToken)["msg"], kOneTapRefused);
    EXPECT_EQ(oneTap(stranger, token, CarrierLoginService::accessTokenFor("13800138000"))["msg"], kOneTapRefused);
    EXPECT_EQ(oneTap(stranger, CarrierLoginService::tokenFor("13800138000"), accessToken)["msg"], kOneTapRefused);

    // The carrier's tokens lapse.
    const std::string lapsing = CarrierLoginService::tokenFor("13800138000");
    const std::string lapsingAccess = CarrierLoginService::accessTokenFor("13800138000");
    moveCalendarOn(CarrierLoginService::lifetime);
    EXPECT_EQ(oneTap(owner, lapsing, lapsingAccess)["msg"], kOneTapRefused);
}

TEST_F(Strangers, AQQLoginWantsTheTokenQQHandedToItsOpenIdAndAWeChatCodeServesOnce)
{
    const auto qq = [&](const std::string& openId, std::optional<std::string> accessToken) {
        demo::Fields fields { { "login_type", "qq" }, { "openid", openId } };
        if (accessToken)
            fields.emplace("accessToken", *accessToken);
        return send(stranger, "user/oauth_login", std::move(fields));
    };
    const std::string token = QQConnectService::accessTokenFor("open-1");
    EXPECT_EQ(qq("open-1", std::nullopt)["msg"], kAuthorisationRefused) << "no token";
    EXPECT_EQ(qq("open-1", "")["msg"], kAuthorisationRefused);
    EXPECT_EQ(qq("open-1", "t")["msg"], kAuthorisationRefused) << "a token QQ never made";
    EXPECT_EQ(qq("open-2", token)["msg"], kAuthorisationRefused) << "another user's token";
    EXPECT_EQ(qq("", token)["msg"], kAuthorisationRefused);
    EXPECT_EQ(qq("open-1", WechatOAuthService::codeFor("open-1"))["msg"], kAuthorisationRefused) << "another service's proof";
    ASSERT_EQ(qq("open-1", token)["code"], 200);
    EXPECT_EQ(qq("open-1", token)["msg"], kAuthorisationRefused) << "used";

    const auto weChat = [&](const std::string& code) { return send(stranger, "user/oauth_login", { { "login_type", "wx" }, { "code", code } }); };
    const std::string code = WechatOAuthService::codeFor("wx-user-1");
    EXPECT_EQ(weChat("c-1")["msg"], kAuthorisationRefused);
    EXPECT_EQ(weChat("")["msg"], kAuthorisationRefused);
    EXPECT_EQ(weChat(QQConnectService::accessTokenFor("wx-user-1"))["msg"], kAuthorisationRefused);
    ASSERT_EQ(weChat(code)["code"], 200);
    EXPECT_EQ(weChat(code)["msg"], kAuthorisationRefused) << "used";
    const std::string lapsing = WechatOAuthService::codeFor("wx-user-1");
    moveCalendarOn(WechatOAuthService::lifetime);
    EXPECT_EQ(weChat(lapsing)["msg"], kAuthorisationRefused);
    EXPECT_EQ(send(stranger, "user/oauth_login", { { "login_type", "weibo" }, { "code", code } })["msg"], kAuthorisationRefused);
}

// A proof is signed by its service: no number of forged ones comes near a real one, so they are
// simply refused, and they hold back no one, their sender's real proof neither.
TEST_F(Strangers, ForgedProofsLogNoOneInAndHoldBackNoOne)
{
    for (int i = 0; i < 30; ++i) {
        Client device { "forging-device-" + std::to_string(i % 3) };
        EXPECT_EQ(oneTap(device, "forged-" + std::to_string(i), "forged")["msg"], kOneTapRefused) << i;
        EXPECT_EQ(send(device, "user/oauth_login", { { "login_type", "wx" }, { "code", "forged-" + std::to_string(i) } })["msg"], kAuthorisationRefused);
    }
    Client forger { "forging-device-0" };
    EXPECT_EQ(oneTap(forger, CarrierLoginService::tokenFor("13900139000"), CarrierLoginService::accessTokenFor("13900139000"))["code"], 200);
    EXPECT_EQ(send(forger, "user/oauth_login", { { "login_type", "wx" }, { "code", WechatOAuthService::codeFor("wx-user-2") } })["code"], 200);
    EXPECT_EQ(oneTap(owner, CarrierLoginService::tokenFor("13800138000"), CarrierLoginService::accessTokenFor("13800138000"))["code"], 200);
}

// Strangers guessing at an account's password from a new device each time, the clock moved on past
// every wait: only twenty of sixty are checked, and then the right password from a new device is not
// either; the owner, whose device logged in before, goes in by every way all the while.
TEST_F(Strangers, SixtyWrongPasswordsFromANewDeviceEachAreNotAllCheckedAndTheOwnerGoesInAllTheWhile)
{
    ASSERT_EQ(login(owner, "xiaoyu88", "fish5678")["code"], 200);
    int checked = 0;
    for (int i = 0; i < 60; ++i) {
        Client device { "guessing-device-" + std::to_string(i) };
        const std::string msg = login(device, "xiaoyu88", "guess" + std::to_string(i))["msg"];
        if (msg == "账号或密码错误")
            ++checked;
        else
            EXPECT_THAT(msg, StartsWith("尝试次数过多")) << i;
        // Each waits out the slowing down, until the lock.
        if (checked < 20)
            waitOutTheSlowingDown();
    }
    EXPECT_EQ(checked, 20);
    Client another { "guessing-device-60" };
    EXPECT_THAT(login(another, "xiaoyu88", "fish5678")["msg"].get<std::string>(), StartsWith("尝试次数过多"));
    // The owner: by password from its device, by the carrier's login, by an SMS code.
    EXPECT_EQ(login(owner, "xiaoyu88", "fish5678")["code"], 200);
    EXPECT_EQ(oneTap(owner, CarrierLoginService::tokenFor("13900139000"), CarrierLoginService::accessTokenFor("13900139000"))["code"], 200);
    ASSERT_EQ(askSmsLoginCode(owner, "13900139000")["code"], 200);
    EXPECT_EQ(phoneLogin(owner, "13900139000", lastCodeTo("13900139000"))["code"], 200);
    // Which made the new device the account's: its password goes in too.
    Client newPhone { "owners-new-phone" };
    ASSERT_EQ(askSmsLoginCode(newPhone, "13900139000")["code"], 200);
    ASSERT_EQ(phoneLogin(newPhone, "13900139000", lastCodeTo("13900139000"))["code"], 200);
    EXPECT_EQ(login(newPhone, "xiaoyu88", "fish5678")["code"], 200);
}

// Each guess from a device of its own: together they slow the account's password down for every
// stranger, and the owner, who never logged in from the device it has now, gets in by recovery: a
// code to its phone, then the new password from that device at once.
TEST_F(Strangers, ManyDevicesGuessingAPasswordSlowEveryStrangerDownButNeitherTheOwnersRecoveryNorItsNewPassword)
{
    for (int i = 0; i < 11; ++i) {
        Client device { "guessing-device-" + std::to_string(i) };
        const std::string msg = login(device, "wanjia2024", "guess" + std::to_string(i))["msg"];
        if (i < 6)
            EXPECT_EQ(msg, "账号或密码错误") << i;
        else
            EXPECT_THAT(msg, StartsWith("尝试过于频繁")) << i;
    }
    Client another { "guessing-device-11" };
    EXPECT_THAT(login(another, "wanjia2024", "game1234")["msg"].get<std::string>(), StartsWith("尝试过于频繁"));
    ASSERT_EQ(askRecoveryCode(owner)["code"], 200);
    const std::string code = lastCodeTo("13800138000");
    EXPECT_EQ(send(owner, "user/checkphonecode", { { "phone", "13800138000" }, { "code", code } })["code"], 200);
    EXPECT_EQ(reset(owner, code)["code"], 200);
    EXPECT_EQ(login(owner, "wanjia2024", "newpass99")["code"], 200);
}

// The owner of an account with a phone and no e-mail (as every phone registration and one-tap
// account has; it has no other way in), while a stranger fails at its password once a minute from a
// new device each time, asks codes for its phone and guesses at them from new devices: the owner logs
// in by password from its device after a typo, by the code last sent to its phone, and by a code of
// its own.
TEST_F(Strangers, DuringAStrangersAttackTheOwnerLogsInByPasswordAfterATypoAndBySmsCodes)
{
    ASSERT_EQ(login(owner, "lengyue01", "moon2468")["code"], 200);
    for (int minute = 0; minute < 30; ++minute) {
        Client device { "stranger-device-" + std::to_string(minute) };
        const std::string msg = login(device, "lengyue01", "guess" + std::to_string(minute))["msg"];
        EXPECT_TRUE(msg == "账号或密码错误" || msg.starts_with("尝试次数过多")) << minute << " " << msg;
        time.advance(std::chrono::minutes(1));
    }
    for (int i = 0; i < 3; ++i) {
        Client asking { "asking-device-" + std::to_string(i) };
        ASSERT_EQ(askSmsLoginCode(asking, "13700137000")["code"], 200) << i;
    }
    const std::string strangersCode = lastCodeTo("13700137000");
    for (int i = 0; i < 10; ++i) {
        Client guessing { "code-guessing-device-" + std::to_string(i) };
        const std::string msg = phoneLogin(guessing, "13700137000", wrongFor(strangersCode, i))["msg"];
        EXPECT_TRUE(msg == "验证码错误" || msg == "验证码错误次数过多，请重新获取") << msg;
    }
    EXPECT_EQ(login(owner, "lengyue01", "moon2486")["msg"], "账号或密码错误");
    EXPECT_EQ(login(owner, "lengyue01", "moon2468")["code"], 200);
    EXPECT_EQ(phoneLogin(owner, "13700137000", strangersCode)["code"], 200);
    ASSERT_EQ(askSmsLoginCode(owner, "13700137000")["code"], 200);
    EXPECT_EQ(phoneLogin(owner, "13700137000", lastCodeTo("13700137000"))["code"], 200);
}

// A code sent at the owner's request, guessed at on every path that checks it by strangers who name
// a new device and bring a new picture session each time: five wrong tries in all are checked, after
// which not even the right code is, from any of them; the owner that asked keeps tries of its own.
TEST_F(Strangers, ACodeTakesFiveWrongTriesInAllFromStrangersWhateverDevicesAndSessionsTheyBring)
{
    const struct {
        const char* name;
        std::function<nlohmann::json(Client&)> ask;
        std::function<nlohmann::json(Client&, const std::string&)> tryCode;
        std::string target;
    } paths[] = {
        { "the SMS login", [&](Client& who) { return askSmsLoginCode(who, "13900139000"); },
            [&](Client& who, const std::string& code) { return phoneLogin(who, "13900139000", code); }, "13900139000" },
        { "the recovery", [&](Client& who) { return askRecoveryCode(who); }, [&](Client& who, const std::string& code) { return reset(who, code); },
            "13800138000" },
        { "the check ahead of the recovery", [&](Client& who) { return askRecoveryCode(who); },
            [&](Client& who, const std::string& code) { return send(who, "user/checkphonecode", { { "phone", "13800138000" }, { "code", code } }); },
            "13800138000" },
    };
    int path = 0;
    for (const auto& each : paths) {
        SCOPED_TRACE(each.name);
        Client asker { "asking-device-" + std::to_string(path++) };
        ASSERT_EQ(each.ask(asker)["code"], 200);
        const std::string code = lastCodeTo(each.target);
        int checked = 0;
        for (int i = 0; i < 30; ++i) {
            Client guessing { "guessing-device-" + std::to_string(i) };
            answerOfNewPicture(guessing);
            const std::string msg = each.tryCode(guessing, wrongFor(code, i))["msg"];
            if (msg == "验证码错误")
                ++checked;
            else
                EXPECT_EQ(msg, "验证码错误次数过多，请重新获取") << i;
        }
        EXPECT_EQ(checked, demo::DemoVerification::wrongTriesAllowed);
        Client lucky { "lucky-device" };
        answerOfNewPicture(lucky);
        EXPECT_EQ(each.tryCode(lucky, code)["msg"], "验证码错误次数过多，请重新获取");
        EXPECT_EQ(each.tryCode(asker, code)["code"], 200);
        time.advance(demo::DemoVerification::codeLifetime);
    }
}

// A code sent to a phone that is not the account's own yet (to bind it) takes the owners' five wrong
// tries in all from the account's logins: a login made anew, with a picture session of its own, buys
// no more guesses at someone else's phone.
TEST_F(Strangers, ALoginMadeAnewBuysNoMoreWrongTriesAtACodeForAPhoneToBind)
{
    Client asker { "guest-device" };
    const auto guest = newGuest(asker)["data"];
    ASSERT_TRUE(guest.contains("token")) << guest;
    const std::string userId = guest["user_id"];
    auto asking = session(guest["token"], userId);
    asking.merge(demo::Fields { { "phone", "13612345678" }, { "account", "13612345678" }, { "reg", "4" }, { "img_verify_code", answerOfNewPicture(asker) } });
    ASSERT_EQ(send(asker, "user/send_sms", asking)["code"], 200);
    const std::string code = lastCodeTo("13612345678");
    int checked = 0;
    for (int round = 0; round < 4; ++round) {
        Client again { "guest-device" };
        answerOfNewPicture(again);
        const auto login = this->login(again, guest["account"], guest["password"])["data"];
        ASSERT_TRUE(login.contains("token")) << login;
        for (int i = 0; i < 5; ++i) {
            auto guess = session(login["token"], userId);
            guess.merge(demo::Fields { { "code", wrongFor(code, round * 5 + i) }, { "is_bind", "1" }, { "phone", "13612345678" } });
            if (send(again, "user/phone", guess)["msg"] == "验证码错误")
                ++checked;
        }
    }
    EXPECT_EQ(checked, demo::DemoVerification::wrongTriesAllowed);
}

// Codes asked for a phone by a new device (and picture session) each time: the phone has three live
// ones at most and ten an hour, whoever asks.
TEST_F(Strangers, APhoneGetsOnlySoManyCodesWhoeverAsksWhateverDeviceItNames)
{
    int sent = 0;
    for (int i = 0; i < 30; ++i) {
        Client device { "asking-device-" + std::to_string(i) };
        const auto reply = askSmsLoginCode(device, "13500135000");
        if (reply["code"] == 200)
            ++sent;
        else
            EXPECT_EQ(reply["msg"], "验证码发送过于频繁，请稍后再试") << i;
    }
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(askSmsLoginCode(owner, "13500135000")["msg"], "验证码发送过于频繁，请稍后再试");
    EXPECT_EQ(askSmsLoginCode(owner, "13500135001")["code"], 200) << "another phone has its own";
    for (int minutes = 5; minutes < 60; minutes += 5) {
        time.advance(std::chrono::minutes(5));
        for (int i = 0; i < 5; ++i) {
            Client device { "later-device-" + std::to_string(minutes) + "-" + std::to_string(i) };
            sent += askSmsLoginCode(device, "13500135000")["code"] == 200 ? 1 : 0;
        }
    }
    EXPECT_EQ(sent, 10);
}

TEST_F(Strangers, AnotherClientsWrongTriesNeitherKillAUsersCodeNorReplaceIt)
{
    ASSERT_EQ(askRecoveryCode(owner)["code"], 200);
    const std::string code = lastCodeTo("13800138000");
    ASSERT_EQ(code.size(), 6u);
    // Strangers on devices of their own guess at the code through every path that checks it, and ask
    // codes of their own for the same phone: the SMS login's, and the recovery's through the path
    // that sends the others.
    int guess = 0;
    for (int device = 0; device < 8; ++device) {
        Client guessing { "guessing-device-" + std::to_string(device) };
        for (int i = 0; i < 3; ++i) {
            const auto checked = send(guessing, "user/checkphonecode", { { "phone", "13800138000" }, { "code", wrongFor(code, ++guess) } });
            EXPECT_EQ(checked["code"], 0);
            const auto reset = this->reset(guessing, wrongFor(code, ++guess));
            EXPECT_EQ(reset["code"], 0);
        }
    }
    ASSERT_EQ(askSmsLoginCode(stranger, "13800138000")["code"], 200);
    const std::string answer = answerOfNewPicture(stranger);
    EXPECT_EQ(send(stranger, "user/send_sms", { { "phone", "13800138000" }, { "account", "13800138000" }, { "reg", "2" }, { "img_verify_code", answer } })["msg"],
        "参数错误");
    // However many devices they use, strangers together get only so many guesses at it.
    EXPECT_EQ(send(stranger, "user/checkphonecode", { { "phone", "13800138000" }, { "code", code } })["msg"], "验证码错误次数过多，请重新获取");
    EXPECT_EQ(send(owner, "user/checkphonecode", { { "phone", "13800138000" }, { "code", code } })["code"], 200);
    EXPECT_EQ(reset(owner, code)["code"], 200);
    EXPECT_EQ(demoServer.area<demo::AccountArea>().account("10001")->password, "newpass99");
}

TEST_F(Strangers, GuessesAtAnSmsLoginCodeSpendItOnlyForTheGuessingClients)
{
    ASSERT_EQ(askSmsLoginCode(owner, "13900139000")["code"], 200);
    const std::string code = lastCodeTo("13900139000");
    // Within the code's five minutes, the stranger's tries a few seconds apart as they slow down.
    for (int i = 0; i < 5; ++i) {
        time.advance(std::chrono::seconds(5));
        EXPECT_EQ(phoneLogin(stranger, "13900139000", wrongFor(code, i))["msg"], "验证码错误") << i;
    }
    time.advance(std::chrono::seconds(5));
    EXPECT_EQ(phoneLogin(stranger, "13900139000", code)["msg"], "验证码错误次数过多，请重新获取");
    const auto loggedIn = phoneLogin(owner, "13900139000", code);
    ASSERT_EQ(loggedIn["code"], 200) << loggedIn;
    EXPECT_EQ(loggedIn["data"]["user_id"], "10002");
}

// Every way that makes an account counts for the address, whatever device each request names; the
// accounts made still log in; look-ups of names come only so fast from the address too.
TEST_F(Strangers, NewAccountsByEveryWayAndAccountLookUpsComeOnlySoFastFromAnAddressWhateverDevicesItNames)
{
    const auto device = [](const std::string& name, int i) { return Client { name + "-" + std::to_string(i) }; };
    for (int i = 0; i < 57; ++i) {
        auto guestDevice = device("guest-device", i);
        ASSERT_EQ(newGuest(guestDevice)["code"], 200) << i;
    }
    auto qqDevice = device("qq-device", 0);
    auto registering = device("registering-device", 0);
    auto oneTapDevice = device("one-tap-device", 0);
    EXPECT_EQ(qqLogin(qqDevice, "open-new-1")["code"], 200);
    EXPECT_EQ(registerByName(registering, "stranger01")["code"], 200);
    EXPECT_EQ(oneTapAs(oneTapDevice, "13600136001")["code"], 200);
    for (int i = 1; i < 3; ++i) {
        auto next = device("next-device", i);
        EXPECT_EQ(newGuest(next)["msg"], "游客账号创建过于频繁，请稍后再试");
        EXPECT_EQ(qqLogin(next, "open-new-2")["msg"], "操作过于频繁，请稍后再试");
        EXPECT_EQ(registerByName(next, "stranger02")["msg"], "注册过于频繁，请稍后再试");
        EXPECT_EQ(oneTapAs(next, "13600136002")["msg"], "操作过于频繁，请稍后再试");
    }
    // Accounts it has log in.
    EXPECT_EQ(qqLogin(stranger, "open-new-1")["code"], 200);
    EXPECT_EQ(oneTapAs(stranger, "13600136001")["code"], 200);
    time.advance(std::chrono::hours(1));
    EXPECT_EQ(registerByName(stranger, "stranger02")["code"], 200);

    const auto lookUp = [&](Client& who, const std::string& name) { return send(who, "user/forget_account", { { "account", name } }); };
    for (int i = 0; i < 60; ++i) {
        auto looking = device("looking-device", i);
        EXPECT_NE(lookUp(looking, "player" + std::to_string(i))["msg"], "操作过于频繁，请稍后再试") << i;
    }
    auto last = device("looking-device", 60);
    EXPECT_EQ(lookUp(last, "wanjia2024")["msg"], "操作过于频繁，请稍后再试");
    time.advance(std::chrono::minutes(1));
    EXPECT_EQ(lookUp(owner, "wanjia2024")["data"]["user_id"], "10001");
}

// Clients of many devices on one address (every client here is 127.0.0.1) make sixty accounts an hour.
TEST_F(Strangers, AnAddressThatManyClientsShareMakesOnlySoManyAccountsAnHour)
{
    for (int i = 0; i < 60; ++i) {
        Client device { "guest-device-" + std::to_string(i) };
        EXPECT_EQ(newGuest(device)["code"], 200) << i;
    }
    Client another { "guest-device-60" };
    EXPECT_EQ(newGuest(another)["msg"], "游客账号创建过于频繁，请稍后再试");
    EXPECT_EQ(oneTapAs(another, "13600136003")["msg"], "操作过于频繁，请稍后再试");
    time.advance(std::chrono::hours(1));
    EXPECT_EQ(newGuest(another)["code"], 200);
}

TEST_F(Strangers, AOneTapProofOfNoPhoneNumberIsRefusedAndMakesNoAccount)
{
    for (const char* number : { "", "1380013800", "138001380001", "1380013800a", "+8613800138", " 1380013800" }) {
        EXPECT_EQ(oneTapAs(stranger, number)["msg"], kOneTapRefused) << '"' << number << '"';
        EXPECT_FALSE(demoServer.area<demo::AccountArea>().accountNamed(number)) << '"' << number << '"';
    }
    const auto made = oneTapAs(stranger, "13600136004");
    ASSERT_EQ(made["code"], 200);
    EXPECT_EQ(made["data"]["account"], "13600136004");
}

TEST_F(Strangers, ARequestWithALoginThatEndedOrACodeForAUsersOwnNumberWithoutOneAnswersTheLoginExpiryCode)
{
    const std::string lapsed = loginAs("10001");
    demoServer.expireToken(lapsed);
    for (const char* reg : { "3", "4", "6", "7", "8" }) {
        for (const auto& sessionFields : { demo::Fields {}, session(lapsed, "10001"), session(loginAs("10001"), "10002") }) {
            auto fields = sessionFields;
            fields.merge(demo::Fields { { "phone", "13800138000" }, { "account", "13800138000" }, { "reg", reg }, { "img_verify_code", answerOfNewPicture(owner) } });
            const auto reply = send(owner, "user/send_sms", std::move(fields));
            EXPECT_EQ(reply["code"], 1002) << reg << " " << reply;
            EXPECT_EQ(reply["msg"], "登录已过期，请重新登录");
        }
    }
    EXPECT_EQ(lastCodeTo("13800138000"), "");
    // Lists that show what a user holds answer the same to a login that ended, rather than a
    // stranger's list, and a stranger's list to no login at all.
    for (const auto& [path, fields] : { std::pair { "game/follow_list", demo::Fields {} }, std::pair { "game/server_list", demo::Fields { { "type", "3" } } },
             std::pair { "game/getdetail", demo::Fields { { "game_id", "1001" } } } }) {
        auto withLapsedLogin = fields;
        withLapsedLogin.merge(session(lapsed, "10001"));
        EXPECT_EQ(send(owner, path, withLapsedLogin)["code"], 1002) << path;
        EXPECT_EQ(send(owner, path, fields)["code"], 200) << path;
    }
    // What a launch asks for is anyone's: it still comes with a login that ended (as after a restart
    // of the server), which the first request that needs the login then ends.
    for (const char* path : { "game/getModel", "user/about_us", "game/open_adv", "user/protocol" })
        EXPECT_EQ(send(owner, path, session(lapsed, "10001"))["code"], 200) << path;
}

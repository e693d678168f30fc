#include "RequestClientFixture.h"

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/net/TransportFailureReply.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using platform::testing::FakeReply;
using nlohmann::json;
using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

platform::net::HttpResponse badStatus(int status)
{
    platform::net::HttpResponse response;
    response.status = status;
    return response;
}

} // namespace

TEST(RequestHttpEngineReaders, SuccessIsAnObjectWhoseCodeReadsAs200)
{
    const std::pair<json, bool> cases[] = {
        { json::parse(R"({"code": 200})"), true },
        { json::parse(R"({"code": "200", "msg": "ok"})"), true },
        { json::parse(R"({"code": 200.0})"), true },
        { json::parse(R"({"code": null})"), false },
        { json::parse(R"({"msg": "no code"})"), false },
        { json::parse(R"({"code": "200 "})"), false },
        { json::parse(R"({"code": 1003})"), false },
        { json::parse(R"([{"code": 200}])"), false },
        { "200", false },
        { 200, false },
        { nullptr, false },
        { TransportFailureReply::make(badStatus(503)), false },
    };
    for (const auto& [reply, success] : cases)
        EXPECT_EQ(RequestHttpEngine::resultIsSuccess(reply), success) << reply;
}

// An answer that does not say what the server did: after it, only the server knows the outcome.
TEST(RequestHttpEngineReaders, AnOutcomeIsUnknownWithoutAnAnsweredCode)
{
    platform::net::HttpResponse reset;
    reset.error = platform::net::TransportError { platform::net::TransportError::Kind::other, "Connection reset by peer" };
    platform::net::HttpResponse timedOut;
    timedOut.error = platform::net::TransportError { platform::net::TransportError::Kind::timedOut, "timed out" };
    const std::pair<json, bool> cases[] = {
        { TransportFailureReply::make(reset), true },
        { TransportFailureReply::make(timedOut), true },
        { TransportFailureReply::make(badStatus(502)), true },
        { nullptr, true },
        { json::parse(R"([{"code": 200}])"), true },
        { json::parse(R"({"msg": "no code"})"), true },
        { json::parse(R"({"code": null})"), true },
        { json::parse(R"({"code": 200})"), false },
        { json::parse(R"({"code": 0, "msg": "礼包已领完"})"), false },
        { json::parse(R"({"code": "1002"})"), false },
    };
    for (const auto& [reply, unknown] : cases)
        EXPECT_EQ(ResponseEnvelope::isOutcomeUnknown(reply), unknown) << reply;
}

TEST(RequestHttpEngineReaders, FailureMessageFallsBackWhenThereIsNothingToShow)
{
    const std::pair<json, const char*> cases[] = {
        { json::parse(R"({"code": 0, "msg": "余额不足"})"), "余额不足" },
        { json::parse(R"({"msg": 5})"), "5" },
        { TransportFailureReply::make(badStatus(0)), "盒子开小差啦" },
        { json::parse(R"({"msg": ""})"), "盒子开小差啦~" },
        { json::parse(R"({"msg": null})"), "盒子开小差啦~" },
        { json::parse(R"({"code": 0})"), "盒子开小差啦~" },
        { json::parse(R"({"msg": {"text": "x"}})"), "盒子开小差啦~" },
        { json::parse(R"(["msg"])"), "盒子开小差啦~" },
        { "msg", "盒子开小差啦~" },
        { nullptr, "盒子开小差啦~" },
    };
    for (const auto& [reply, message] : cases)
        EXPECT_EQ(RequestHttpEngine::requestFail(reply), message) << reply;
}

TEST(RequestHttpEngineReaders, DataDicIsTheObjectOrAnEmptyOne)
{
    EXPECT_EQ(RequestHttpEngine::dataDicWithData(json { { "a", 1 } }), (json { { "a", 1 } }));
    for (const auto& value : { json(nullptr), json::array({ 1 }), json("text"), json(3), json::object() })
        EXPECT_EQ(RequestHttpEngine::dataDicWithData(value), json::object()) << value;
}

// Screens read a large list where the reply holds it, without a copy.
TEST(RequestHttpEngineReaders, DataOfAReplyIsTheReplysOwnEntry)
{
    const json reply { { "code", 200 }, { "data", { { "list", json::array({ 1, 2 }) } } } };
    const json& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
    EXPECT_EQ(&data, &reply.at("data"));

    for (const auto& other : { json(nullptr), json::array({ 1 }), json { { "code", 200 } }, json { { "data", nullptr } } }) {
        EXPECT_TRUE(ResponseEnvelope::data(other).is_null()) << other;
        EXPECT_EQ(RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(other)), json::object()) << other;
    }
    EXPECT_EQ(ResponseEnvelope::data(json { { "data", "text" } }), "text");
}

TEST(RequestHttpEngineReaders, CheckURLAcceptsOnlyWholeWebAddresses)
{
    const char* accepted[] = {
        "http://a.b",
        "https://www.example.com",
        "https://www.example.com/",
        "https://www.example.com/path/page.html?a=1&b=%20c",
        "http://my-host.example-2.cn/a-b_c",
        "http://-.-",
        "http://例子.中国/路径",
        // Letters, marks and digits of other scripts are word characters too.
        "http://cafe\u0301.fr/naïve_Ωμέγα",
        "http://a.b/\u0661\u0662\u0663",
    };
    for (const char* address : accepted)
        EXPECT_EQ(RequestHttpEngine::checkURL(address), address);

    const char* refused[] = {
        "",
        "ftp://a.b",
        "HTTP://a.b",
        "http://localhost",
        "http://localhost/page",
        "http://a..b",
        "http://a.b.",
        "http://.a.b",
        "http://a.b:8080/",
        "http://a.b/ c",
        "http://a.b/#top",
        "http://a.b/path\n",
        " http://a.b",
        "www.example.com",
        "http://user@a.b",
        // Symbols and punctuation of other scripts are not.
        "http://a.b/路径。",
        "http://例子。中国",
        "http://a.b/\U0001F600",
        "http://a.b/\u00D7",
        "http://a.b/\u00A0",
        "http://a.b/\xFF",
    };
    for (const char* address : refused)
        EXPECT_EQ(RequestHttpEngine::checkURL(address), "") << address;

    for (const auto& value : { json(nullptr), json(5), json::array({ "http://a.b" }), json { { "url", "http://a.b" } } })
        EXPECT_EQ(RequestHttpEngine::checkURL(value), "") << value;
}

class RequestForkUserUserInfoTest : public RequestClientTest { };

TEST_F(RequestForkUserUserInfoTest, StoresTheUserRecordOfASuccessfulReply)
{
    storeLogin("tok-1", "42");
    env.server().route("user/userinfo",
        FakeReply::json({ { "code", 200 }, { "data", { { "user_id", "42" }, { "nickname", "玩家" }, { "tip_count", 3 } } } }));

    RequestHttpEngine::requestForkUserUserInfo();
    env.pump();

    const auto* request = env.server().lastRequestTo("user/userinfo");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->field("token"), "tok-1");
    EXPECT_EQ(request->url, "http://box.example/app/user/userinfo");
    EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->nickname, Text("玩家"));
    EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->tip_count, Text("3"));
    EXPECT_THAT(notices(), Contains("kDAZADAINFOForUserInfoChange"));
}

TEST_F(RequestForkUserUserInfoTest, DoesNothingWithoutAToken)
{
    storeLogin("", "42");
    RequestHttpEngine::requestForkUserUserInfo();
    env.pump();
    EXPECT_THAT(env.server().requests(), IsEmpty());
}

TEST_F(RequestForkUserUserInfoTest, KeepsTheOldRecordOnAFailedReply)
{
    storeLogin("tok-1", "42");
    JOVLoginInfoTools::saveUserInfo({ { "nickname", "old" } });
    platform::core::NotificationCenter::current().clearHistory();

    const FakeReply failures[] = {
        FakeReply::json({ { "code", 0 }, { "msg", "失败" }, { "data", { { "nickname", "new" } } } }),
        FakeReply::text("not json"),
        FakeReply::transportFailure(),
    };
    for (const auto& failure : failures) {
        env.server().route("user/userinfo", failure);
        RequestHttpEngine::requestForkUserUserInfo();
        env.pump();
    }
    EXPECT_EQ(env.server().requestsTo("user/userinfo").size(), 3u);
    EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->nickname, Text("old"));
    EXPECT_THAT(notices(), IsEmpty());
}

// A record asked for under one login and answered after a log-out, or after another login, is that
// account's: nothing of it lands, whoever is logged in now. It is asked for again under the login
// stored now, whose record the user then sees; after a log-out it is not asked again at all, as
// nobody has a record to give.
TEST_F(RequestForkUserUserInfoTest, ARecordOfAnEarlierLoginIsNeverStoredAndTheStoredLoginsIsAskedFor)
{
    const std::map<std::string, json> records = {
        { "tok-A", { { "nickname", "逍遥玩家" }, { "account", "wanjia2024" }, { "user_id", "42" } } },
        { "tok-A2", { { "nickname", "逍遥玩家" }, { "account", "wanjia2024" }, { "user_id", "42" } } },
        { "tok-B", { { "nickname", "小雨" }, { "account", "xiaoyu88" }, { "user_id", "43" } } },
    };
    struct Case {
        const char* name;
        std::function<void()> afterSending;
        std::vector<std::string> asked;
        std::optional<std::string> nicknameLeft;
    };
    const Case cases[] = {
        { "log-out", [] { JOVLoginInfoTools::removeLoginInfo(); }, { "tok-A" }, std::nullopt },
        { "log-out, then a login of B",
            [this] {
                JOVLoginInfoTools::removeLoginInfo();
                storeLogin("tok-B", "43");
            },
            { "tok-A", "tok-B" }, "小雨" },
        { "a renewed token of the same account", [this] { storeLogin("tok-A2", "42"); }, { "tok-A", "tok-A2" }, "逍遥玩家" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JOVLoginInfoTools::removeLoginInfo();
        storeLogin("tok-A", "42");
        env.server().clearRequests();
        // A's record whatever the login, until A's request is answered; then each login's own.
        bool answeredA = false;
        env.server().route("user/userinfo", [&](const platform::testing::FakeRequest& request) {
            const auto record = records.find(answeredA ? request.field("token") : "tok-A");
            answeredA = true;
            if (record == records.end())
                return FakeReply::json({ { "code", 1002 }, { "msg", "请先登录" } });
            return FakeReply::json({ { "code", 200 }, { "data", record->second } });
        });
        env.server().setHoldsReplies(true);
        int done = 0;
        RequestHttpEngine::requestForkUserUserInfo([&] { ++done; });
        env.pump();

        c.afterSending();
        platform::core::NotificationCenter::current().clearHistory();
        env.server().setHoldsReplies(false);
        env.server().deliverHeldReply("user/userinfo", 0);
        env.pump();

        EXPECT_EQ(done, 1) << "the request is over once";
        std::vector<std::string> asked;
        for (const auto& request : env.server().requestsTo("user/userinfo"))
            asked.push_back(request.field("token"));
        EXPECT_EQ(asked, c.asked);
        const auto stored = JOVLoginInfoTools::getUserInformation();
        EXPECT_EQ(stored.isPresent(), c.nicknameLeft.has_value());
        if (stored && c.nicknameLeft) {
            EXPECT_EQ(stored->nickname, Text(*c.nicknameLeft));
        }
        EXPECT_THAT(toasts(), IsEmpty()) << "the login the record was asked under had ended already";
    }
}

TEST_F(RequestForkUserUserInfoTest, DoneRunsOnceTheRecordIsStoredOrAtOnceWithoutAToken)
{
    storeLogin("tok-1", "42");
    env.server().route("user/userinfo", FakeReply::json({ { "code", 200 }, { "data", { { "nickname", "玩家" } } } }));
    std::optional<Text> seen;
    RequestHttpEngine::requestForkUserUserInfo([&] { seen = JOVLoginInfoTools::getUserInformation()->nickname; });
    env.pump();
    EXPECT_EQ(seen, Text("玩家"));

    JOVLoginInfoTools::removeLoginInfo();
    bool done = false;
    RequestHttpEngine::requestForkUserUserInfo([&] { done = true; });
    EXPECT_TRUE(done);
}

// Asked through the action whose answer was lost, the record holds that action until it is in, and
// its reader hears the reply before the request client ends an expired login.
TEST_F(RequestForkUserUserInfoTest, AProfileChangeWhoseAnswerWasLostAsksForTheRecordThroughItsAction)
{
    storeLogin("tok-1", "42");
    env.server().route("user/userinfo", FakeReply::json({ { "code", 200 }, { "data", { { "nickname", "新名字" } } } }));
    OneRequestAtATime action;
    std::vector<json> read;
    const auto reader = [&](const json& reply) { read.push_back(reply); };
    const json answers[] = { { { "code", 0 }, { "msg", "昵称已存在" } }, { { "code", 200 } } };
    for (const auto& answer : answers)
        RequestHttpEngine::requestForkUserUserInfoIfOutcomeUnknown(answer, action, reader);
    env.pump();
    EXPECT_THAT(env.server().requestsTo("user/userinfo"), IsEmpty()) << "the server said what it did";

    env.server().setHoldsReplies(true);
    RequestHttpEngine::requestForkUserUserInfoIfOutcomeUnknown({ { "code", "-1" }, { "msg", "盒子开小差啦" } }, action, reader);
    EXPECT_TRUE(action.isOut()) << "the action sends nothing before the record is in";
    EXPECT_FALSE(action.post("user/user_update_data", {}, {}));
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply("user/userinfo", 0);
    env.pump();
    EXPECT_FALSE(action.isOut());
    EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->nickname, Text("新名字"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]["code"], 200);

    // The reader ends an expired login in its own words: the request client finds none left to end.
    env.server().route("user/userinfo", FakeReply::json({ { "code", 1002 }, { "msg", "登录已过期，请重新登录" } }));
    RequestHttpEngine::requestForkUserUserInfo(action, [&](const json& reply) {
        read.push_back(reply);
        JOVLoginInfoTools::removeLoginInfo();
    });
    env.pump();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]["code"], 1002);
    EXPECT_THAT(toasts(), IsEmpty());

    // Without a login nothing is asked.
    RequestHttpEngine::requestForkUserUserInfo(action, reader);
    EXPECT_FALSE(action.isOut());
    EXPECT_EQ(env.server().requestsTo("user/userinfo").size(), 2u);
}

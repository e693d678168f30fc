#include "RequestClientFixture.h"

#include "foundation/net/BaseNetManager.h"
#include "foundation/net/CommonRequestParameters.h"
#include "foundation/net/LoginBoundReads.h"
#include "foundation/net/ResponseEnvelope.h"
#include "platform/graphics/Image.h"
#include "tests/support/ForgettingWebEngines.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using platform::testing::FakeReply;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// `levels` arrays, one inside the other, the innermost holding a 1.
std::string nested(int levels)
{
    const auto count = static_cast<std::size_t>(levels);
    return std::string(count, '[') + "1" + std::string(count, ']');
}

class BaseNetManagerTest : public RequestClientTest {
protected:
    // Uploads and runs the loop until the block has run; the replies it was given.
    std::vector<json> upload(const UploadImage& image)
    {
        std::vector<json> replies;
        BaseNetManager::uploadHeadIconPOSTWithImgDtat(image, [&](const json& reply) { replies.push_back(reply); });
        env.runUntil([&] { return !replies.empty(); });
        env.pump();
        return replies;
    }

    // Reads `path`, whose reply ends the stored login: the read is asked again as nobody's, whose
    // "1002" ends it unanswered.
    void askUntilTheLoginEnds(const std::string& path)
    {
        BaseNetManager::httpPOSTWithUrl(path, {}, [](const json&) { });
        EXPECT_TRUE(env.runUntil([] { return !JOVLoginInfoTools::isLoggedIn(); }));
        env.pump();
        env.pump();
    }

    // A login that changes while a request is out: what it went out under, the change, and the login
    // stored after it ("" for none).
    struct LoginChange {
        const char* name;
        const char* sentUnder;
        std::function<void()> meanwhile;
        const char* storedAfter;
    };
    std::vector<LoginChange> loginChanges()
    {
        return {
            { "log-out", "tok-A", [] { JOVLoginInfoTools::removeLoginInfo(); }, "" },
            { "log-out and a login of another account", "tok-A",
                [this] {
                    JOVLoginInfoTools::removeLoginInfo();
                    storeLogin("tok-B", "43");
                },
                "tok-B" },
            { "a renewed token", "tok-A", [this] { storeLogin("tok-A2", "42"); }, "tok-A2" },
            { "sent logged out, answered after a login", "", [this] { storeLogin("tok-B", "43"); }, "tok-B" },
        };
    }

    // Logged in as `change` sends its request, with nothing else stored.
    void logInAsSent(const LoginChange& change)
    {
        JOVLoginInfoTools::removeLoginInfo();
        if (*change.sentUnder)
            storeLogin(change.sentUnder, "42");
        env.server().clearRequests();
    }

    // A reply of each kind: a list, an expired login, a refusal, a transport failure.
    static std::vector<FakeReply> everyKindOfReply()
    {
        return {
            FakeReply::json({ { "code", 200 }, { "msg", "ok" }, { "data", json::array({ { { "gift_id", "7" } } }) } }),
            FakeReply::json({ { "code", 1002 }, { "msg", "登录已过期，请重新登录" } }),
            FakeReply::json({ { "code", 0 }, { "msg", "礼包已领完" } }),
            FakeReply::transportFailure(),
        };
    }

    void addChannelEntries(const std::vector<std::string>& names)
    {
        const auto folder = env.bundleFolder() / "TLQChannel";
        std::filesystem::create_directories(folder);
        for (const auto& name : names)
            std::ofstream(folder / name) << "channel";
    }
};

} // namespace

// --- The reply ---

TEST_F(BaseNetManagerTest, BlockGetsTheBodyAsReadWhateverItsKind)
{
    struct Case {
        const char* name;
        FakeReply reply;
        json expected;
    };
    const Case cases[] = {
        { "code as number", FakeReply::json({ { "code", 200 }, { "msg", "ok" }, { "data", { { "a", 1 } } } }),
            { { "code", 200 }, { "msg", "ok" }, { "data", { { "a", 1 } } } } },
        { "code as text", FakeReply::json({ { "code", "200" } }), { { "code", "200" } } },
        { "array", FakeReply::text(R"([1, "two"])"), json::array({ 1, "two" }) },
        { "text fragment", FakeReply::text(R"("just text")"), "just text" },
        { "number fragment", FakeReply::text(" 42 "), 42 },
        { "not JSON", FakeReply::text("<html>busy</html>"), nullptr },
        { "empty body", FakeReply::text(""), nullptr },
        { "JSON null", FakeReply::text("null"), nullptr },
        { "nested to the limit", FakeReply::text(nested(ResponseEnvelope::maximumNesting)),
            json::parse(nested(ResponseEnvelope::maximumNesting)) },
        { "nested past the limit", FakeReply::text(nested(ResponseEnvelope::maximumNesting + 1)), nullptr },
        { "an object nested far past the limit",
            FakeReply::text(R"({"code": 200, "data": )" + nested(200000) + "}"), nullptr },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        env.server().route("game/index", each.reply);
        EXPECT_EQ(replyTo("game/index"), each.expected);
    }
    EXPECT_THAT(toasts(), IsEmpty());
}

TEST_F(BaseNetManagerTest, FailedExchangeGivesTheTransportFailureReply)
{
    env.server().route("game/index", FakeReply::text("oops", 500));
    EXPECT_EQ(replyTo("game/index"), json::parse(R"({"code": "-1", "msg": "盒子开小差啦",
        "error": {"kind": "badStatus", "status": 500, "message": "Request failed: HTTP status 500"}})"));

    env.server().route("game/index", FakeReply::text(R"({"code": 200})", 302));
    EXPECT_EQ(replyTo("game/index")["code"], "-1");

    env.server().route("game/index", FakeReply::transportFailure());
    EXPECT_EQ(replyTo("game/index"), json::parse(R"({"code": "-1", "msg": "盒子开小差啦",
        "error": {"kind": "cannotConnect", "message": "Could not connect to the server."}})"));

    env.server().route("game/index", FakeReply::transportFailure(platform::net::TransportError::Kind::timedOut, "late"));
    EXPECT_EQ(replyTo("game/index")["error"]["kind"], "timedOut");

    // A well-formed reply one byte over the limit is no reply at all.
    const std::string padding(platform::net::HttpRequest::defaultMaximumBodyBytes, ' ');
    env.server().route("game/index", FakeReply::text(R"({"code": 200})" + padding));
    const auto oversize = replyTo("game/index");
    EXPECT_EQ(oversize["code"], "-1");
    EXPECT_EQ(oversize["error"]["kind"], "tooLarge");
}

TEST_F(BaseNetManagerTest, BlockRunsOnceOnALaterTurnOfTheMainLoop)
{
    env.server().route("game/index", FakeReply::json({ { "code", 200 } }));
    int calls = 0;
    BaseNetManager::httpPOSTWithUrl("game/index", {}, [&](const json&) { ++calls; });
    EXPECT_EQ(calls, 0);
    env.pump();
    env.pump();
    EXPECT_EQ(calls, 1);
}

// An action hears the reply that ended its login itself, first.
TEST_F(BaseNetManagerTest, AnActionsExpiredLoginIsEndedAfterTheBlockAndItsMessageToasted)
{
    storeLogin("tok-1", "42");
    JOVLoginInfoTools::saveUserInfo({ { "nickname", "n" } });
    platform::core::NotificationCenter::current().clearHistory();
    env.server().route("user/user_update_data", FakeReply::json({ { "code", 1003 }, { "msg", "登录已过期" } }));

    std::vector<std::string> seenInBlock;
    RequestHttpEngine::httpPOSTWithUrl(
        "user/user_update_data", {},
        [&](const json&) {
            seenInBlock.push_back(JOVLoginInfoTools::getUserInfomationToken().str());
            const auto shown = toasts();
            seenInBlock.insert(seenInBlock.end(), shown.begin(), shown.end());
        },
        [] { });
    env.pump();

    EXPECT_THAT(seenInBlock, ElementsAre("tok-1"));
    EXPECT_TRUE(JOVLoginInfoTools::getUserInfomationToken().isEmpty());
    EXPECT_FALSE(JOVLoginInfoTools::getUserLoginInfo().isPresent());
    EXPECT_FALSE(JOVLoginInfoTools::getUserInformation().isPresent());
    EXPECT_EQ(JOVLoginInfoTools::getUserAccountName(), Text("player1"));
    EXPECT_THAT(notices(), ElementsAre("kJOVCenterUserInfoChange", "kRURAVOAccountLoginInfoNotification"));
    EXPECT_THAT(toasts(), ElementsAre("登录已过期"));
}

TEST_F(BaseNetManagerTest, ExpiredLoginWithoutMessageShowsTheToastsOwnText)
{
    const json replies[] = { { { "code", "1002" }, { "msg", nullptr } }, { { "code", 1003 } },
        { { "code", "1003" }, { "msg", "" } } };
    for (const auto& body : replies) {
        SCOPED_TRACE(body.dump());
        storeLogin("tok-1", "42");
        env.server().route("game/index", FakeReply::json(body));
        askUntilTheLoginEnds("game/index");
        EXPECT_TRUE(JOVLoginInfoTools::getUserInfomationToken().isEmpty());
        EXPECT_THAT(toasts(), ElementsAre("出现了一个未知错误，请稍后再试哦"));
        // Each toast goes after its second, so the next case starts with none.
        ui.advance(1.0);
    }
}

// A reply speaks of the token its request carried: once another login was stored, a "1002" about the
// old one reaches no one, and the login the user has now stays.
TEST_F(BaseNetManagerTest, AnExpiredLoginEndsOnlyWhenTheRequestCarriedTheStoredToken)
{
    for (const char* code : { "1002", "1003" }) {
        SCOPED_TRACE(code);
        storeLogin("tok-A", "42");
        env.server().route("game/index", FakeReply::json({ { "code", code }, { "msg", "登录已过期，请重新登录" } }));
        env.server().setHoldsReplies(true);
        std::vector<json> replies;
        RequestHttpEngine::httpPOSTWithUrl("game/index", {}, [&](const json& reply) { replies.push_back(reply); }, [] { });
        env.pump();
        ASSERT_EQ(env.server().lastRequestTo("game/index")->field("token"), "tok-A");

        storeLogin("tok-B", "42");
        env.server().setHoldsReplies(false);
        env.server().deliverHeldReply("game/index", 0);
        env.pump();

        EXPECT_THAT(replies, IsEmpty());
        EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tok-B"));
        EXPECT_TRUE(JOVLoginInfoTools::getUserLoginInfo().isPresent());
        EXPECT_THAT(notices(), IsEmpty());
        EXPECT_THAT(toasts(), IsEmpty());

        // The same reply to a request of the login still stored ends it.
        askUntilTheLoginEnds("game/index");
        EXPECT_TRUE(JOVLoginInfoTools::getUserInfomationToken().isEmpty());
        EXPECT_THAT(toasts(), ElementsAre("登录已过期，请重新登录"));
        ui.advance(1.0);
    }
}

// Every reply belongs to the login its request went out under. Once the stored login is another (a
// log-out, another login, a renewed token), nothing of an action's reply reaches its block: only
// `dropped` hears that the request is over, nothing is stored or shown, whatever the reply said, and
// nothing is sent again.
TEST_F(BaseNetManagerTest, AnActionsReplyOfAnotherLoginThanTheStoredOneReachesOnlyDropped)
{
    for (const auto& c : loginChanges()) {
        for (const auto& reply : everyKindOfReply()) {
            SCOPED_TRACE(std::string(c.name) + ": " + reply.body);
            logInAsSent(c);
            env.server().route("gift/gift", reply);
            env.server().setHoldsReplies(true);
            int blocks = 0;
            int drops = 0;
            BaseNetManager::httpPOSTWithUrl("gift/gift", {}, [&](const json&) { ++blocks; }, [&] { ++drops; });
            env.pump();
            const std::string storedBefore = JOVLoginInfoTools::getUserInfomationToken().str();

            c.meanwhile();
            const std::string storedNow = JOVLoginInfoTools::getUserInfomationToken().str();
            platform::core::NotificationCenter::current().clearHistory();
            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply("gift/gift", 0);
            env.pump();

            EXPECT_EQ(storedBefore, c.sentUnder);
            EXPECT_EQ(blocks, 0);
            EXPECT_EQ(drops, 1);
            EXPECT_EQ(env.server().requestsTo("gift/gift").size(), 1u);
            EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken().str(), storedNow) << "an expired-login reply ends no login";
            EXPECT_THAT(notices(), IsEmpty());
            EXPECT_THAT(toasts(), IsEmpty());
        }
    }
}

// A read changes nothing on the server, and whoever is logged in now may use its answer: a read whose
// reply came for a login that is no longer the stored one is asked again under the stored one, and its
// block hears that answer, once. Nothing of the first reply is stored or shown.
TEST_F(BaseNetManagerTest, AReadOfAnotherLoginThanTheStoredOneIsAskedAgainUnderTheStoredLogin)
{
    for (const auto& c : loginChanges()) {
        for (const auto& first : everyKindOfReply()) {
            SCOPED_TRACE(std::string(c.name) + ": " + first.body);
            logInAsSent(c);
            env.server().route("gift/gift", [&](const platform::testing::FakeRequest& request) {
                if (request.field("token") == c.sentUnder)
                    return first;
                return FakeReply::json({ { "code", 200 }, { "msg", "ok" }, { "data", { { "for", request.field("token") } } } });
            });
            env.server().setHoldsReplies(true);
            std::vector<json> replies;
            BaseNetManager::httpPOSTWithUrl("gift/gift", {}, [&](const json& reply) { replies.push_back(reply); });
            env.pump();
            c.meanwhile();
            const std::string storedNow = JOVLoginInfoTools::getUserInfomationToken().str();
            platform::core::NotificationCenter::current().clearHistory();
            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply("gift/gift", 0);
            env.pump();

            const auto asked = env.server().requestsTo("gift/gift");
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_EQ(asked[0].field("token"), c.sentUnder);
            EXPECT_EQ(asked[1].field("token"), c.storedAfter);
            ASSERT_EQ(replies.size(), 1u);
            EXPECT_EQ(replies[0]["data"]["for"], c.storedAfter);
            EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken().str(), storedNow) << "an expired-login reply ends no login";
            EXPECT_THAT(notices(), IsEmpty());
            EXPECT_THAT(toasts(), IsEmpty());
        }
    }
}

// A read answered "1002" or "1003" under the login still stored: that login ends, once, with the
// server's message, and the read is asked again as anyone's, so that a screen waiting on it shows what
// anyone may see rather than the end of the login as its own failure. The same holds whichever of two
// reads in flight comes first: the other one's "1002" comes for a login already gone and is asked
// again too, without a word.
TEST_F(BaseNetManagerTest, AReadWhoseLoginLapsedEndsItOnceAndIsAskedAgainAsAnyones)
{
    for (const char* code : { "1002", "1003" }) {
        for (const std::size_t firstDelivered : { 0u, 1u }) {
            SCOPED_TRACE(std::string(code) + (firstDelivered ? ", the second read first" : ", the first read first"));
            storeLogin("tok-1", "42");
            env.server().clearRequests();
            for (const char* path : { "game/index", "game/rank_list" }) {
                env.server().route(path, [code, path = std::string(path)](const platform::testing::FakeRequest& request) {
                    if (request.hasField("token"))
                        return FakeReply::json({ { "code", code }, { "msg", "登录已过期，请重新登录" } });
                    return FakeReply::json({ { "code", 200 }, { "msg", "ok" }, { "data", { { "page", path } } } });
                });
            }
            env.server().setHoldsReplies(true);
            std::map<std::string, std::vector<json>> replies;
            for (const char* path : { "game/index", "game/rank_list" })
                BaseNetManager::httpPOSTWithUrl(path, {}, [&replies, path](const json& reply) { replies[path].push_back(reply); });
            env.pump();
            ASSERT_EQ(env.server().heldReplyCount(), 2u);
            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply(firstDelivered);
            env.pump();
            env.server().deliverHeldReply(0);
            env.pump();

            for (const char* path : { "game/index", "game/rank_list" }) {
                SCOPED_TRACE(path);
                ASSERT_EQ(replies[path].size(), 1u);
                EXPECT_EQ(replies[path][0]["data"]["page"], path);
                const auto asked = env.server().requestsTo(path);
                ASSERT_EQ(asked.size(), 2u);
                EXPECT_EQ(asked[0].field("token"), "tok-1");
                EXPECT_FALSE(asked[1].hasField("token"));
            }
            EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
            EXPECT_THAT(toasts(), ElementsAre("登录已过期，请重新登录"));
            ui.advance(1.0);
        }
    }
}

// A login goes out under the login it replaces, which is still stored when its reply arrives: the
// reply creates the login, as the block stores it.
TEST_F(BaseNetManagerTest, ALoginsOwnReplyReachesItsBlockAndRequestsOfTheNewLoginCount)
{
    env.server().route("user/login", FakeReply::json({ { "code", 200 }, { "data", { { "token", "tok-new" }, { "user_id", "42" } } } }));
    env.server().route("user/userinfo", FakeReply::json({ { "code", 200 }, { "data", { { "nickname", "玩家" } } } }));
    bool dropped = false;
    BaseNetManager::httpPOSTWithUrl(
        "user/login", {}, [](const json& reply) { JOVLoginInfoTools::saveUserLoginInfo(ResponseEnvelope::data(reply)); },
        [&] { dropped = true; });
    env.pump();
    EXPECT_FALSE(dropped);
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tok-new"));

    const auto reply = replyTo("user/userinfo");
    EXPECT_EQ(ResponseEnvelope::code(reply), "200");
    EXPECT_EQ(env.server().lastRequestTo("user/userinfo")->field("token"), "tok-new");
}

TEST_F(BaseNetManagerTest, AnAvatarUploadOfAnEarlierLoginReachesOnlyDropped)
{
    storeLogin("tok-A", "42");
    env.server().route("user/head_imag", FakeReply::json({ { "code", 200 }, { "msg", "上传成功" } }));
    env.server().setHoldsReplies(true);
    int blocks = 0;
    int drops = 0;
    BaseNetManager::uploadHeadIconPOSTWithImgDtat(UploadImage { .png = std::string("png"), .jpeg = {} }, [&](const json&) { ++blocks; },
        [&] { ++drops; });
    env.pump();
    JOVLoginInfoTools::removeLoginInfo();
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply("user/head_imag", 0);
    env.pump();
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(drops, 1);
}

// A request sent with nobody logged in carried no login, so its "1002" or "1003" ends none: no
// notice (on which every screen that follows the login would ask again, as nobody, into the same
// answer), no toast, and what the web pages hold stays. Nothing is sent again. An action's block hears
// the reply as a failure; a read has nothing to show and ends unanswered, so that no screen repeats
// the end of a login that never was.
TEST_F(BaseNetManagerTest, AnExpiredLoginReplyToARequestSentWithNobodyLoggedInEndsNothing)
{
    auto engines = std::make_shared<ForgettingWebEngines>();
    env.environment().webEngines = engines;
    struct Case {
        const char* name;
        const char* path;
        bool action;
    };
    const Case cases[] = {
        { "the gift list", "gift/gift", false },
        { "the game feed", "game/index", false },
        { "a claim", "gift/getgift", true },
    };
    for (const auto& c : cases) {
        for (const char* code : { "1002", "1003" }) {
            SCOPED_TRACE(std::string(c.name) + " " + code);
            env.server().clearRequests();
            platform::core::NotificationCenter::current().clearHistory();
            env.server().route(c.path, FakeReply::json({ { "code", code }, { "msg", "登录已过期，请重新登录" } }));
            std::vector<json> replies;
            int unanswered = 0;
            const auto block = [&](const json& reply) { replies.push_back(reply); };
            if (c.action)
                BaseNetManager::httpPOSTWithUrl(c.path, {}, block, [] { });
            else
                BaseNetManager::httpPOSTWithUrl(c.path, {}, block, RequestUnansweredBlock { [&] { ++unanswered; } });
            ASSERT_TRUE(env.runUntil([&] { return !replies.empty() || unanswered > 0; }));
            env.pump();
            if (c.action) {
                ASSERT_EQ(replies.size(), 1u);
                EXPECT_EQ(ResponseEnvelope::code(replies[0]), code);
            } else {
                EXPECT_THAT(replies, IsEmpty());
                EXPECT_EQ(unanswered, 1);
            }
            EXPECT_EQ(env.server().requestsTo(c.path).size(), 1u);
            EXPECT_THAT(notices(), IsEmpty());
            EXPECT_THAT(toasts(), IsEmpty());
            EXPECT_EQ(engines->forgotten, 0);
        }
    }
}

// The reads of a login's own data go nowhere while nobody is logged in: nothing is sent, the block
// hears nothing, and the read's owner hears on a later turn that it ended unanswered; an action of
// such a path hears it through `dropped`.
TEST_F(BaseNetManagerTest, AReadOfALoginsOwnDataIsNotSentWithNobodyLoggedIn)
{
    for (const auto path : LoginBoundReads::paths()) {
        SCOPED_TRACE(std::string(path));
        env.server().clearRequests();
        int blocks = 0;
        int unanswered = 0;
        int dropped = 0;
        BaseNetManager::httpPOSTWithUrl(std::string(path), {}, [&](const json&) { ++blocks; }, RequestUnansweredBlock { [&] { ++unanswered; } });
        BaseNetManager::httpPOSTWithUrl(std::string(path), {}, [&](const json&) { ++blocks; }, RequestDroppedBlock([&] { ++dropped; }));
        BaseNetManager::httpPOSTWithUrl(std::string(path), {}, [&](const json&) { ++blocks; });
        EXPECT_EQ(unanswered + dropped, 0) << "told on a later turn, as a reply would be";
        env.pump();
        env.pump();
        EXPECT_TRUE(env.server().requests().empty());
        EXPECT_EQ(blocks, 0);
        EXPECT_EQ(unanswered, 1);
        EXPECT_EQ(dropped, 1);
    }
    // With a login they go out as any read.
    storeLogin("tok-1", "42");
    for (const auto path : LoginBoundReads::paths()) {
        SCOPED_TRACE(std::string(path));
        replyTo(std::string(path));
        EXPECT_EQ(env.server().lastRequestTo(std::string(path))->field("token"), "tok-1");
    }
}

// A read of a login's own data whose login went before its answer came is not asked again as
// nobody's: after a log-out, or after its own "1002" ended the login (told once), it ends unanswered
// and nothing of it is stored or shown. Another login stored meanwhile has it asked again under that.
TEST_F(BaseNetManagerTest, AReadOfALoginsOwnDataIsNotAskedAgainOnceNobodyIsLoggedIn)
{
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        bool ownReplyExpired;
        const char* askedAgainUnder;
    };
    const Case cases[] = {
        { "a log-out", [] { JOVLoginInfoTools::removeLoginInfo(); }, false, nullptr },
        { "its own 1002", [] { }, true, nullptr },
        { "another login", [this] {
             JOVLoginInfoTools::removeLoginInfo();
             storeLogin("tok-B", "43");
         },
            false, "tok-B" },
    };
    for (const auto path : LoginBoundReads::paths()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(path) + ", " + c.name);
            JOVLoginInfoTools::removeLoginInfo();
            storeLogin("tok-A", "42");
            env.server().clearRequests();
            env.server().route(std::string(path), [&](const platform::testing::FakeRequest& request) {
                if (request.field("token") == "tok-A" && c.ownReplyExpired)
                    return FakeReply::json({ { "code", 1002 }, { "msg", "登录已过期，请重新登录" } });
                return FakeReply::json({ { "code", 200 }, { "data", { { "for", request.field("token") } } } });
            });
            env.server().setHoldsReplies(true);
            std::vector<json> replies;
            int unanswered = 0;
            BaseNetManager::httpPOSTWithUrl(
                std::string(path), {}, [&](const json& reply) { replies.push_back(reply); }, RequestUnansweredBlock { [&] { ++unanswered; } });
            env.pump();
            c.meanwhile();
            platform::core::NotificationCenter::current().clearHistory();
            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply(0);
            env.pump();
            env.pump();

            const auto asked = env.server().requestsTo(std::string(path));
            if (c.askedAgainUnder) {
                ASSERT_EQ(asked.size(), 2u);
                EXPECT_EQ(asked[1].field("token"), c.askedAgainUnder);
                ASSERT_EQ(replies.size(), 1u);
                EXPECT_EQ(replies[0]["data"]["for"], c.askedAgainUnder);
                EXPECT_EQ(unanswered, 0);
            } else {
                EXPECT_EQ(asked.size(), 1u);
                EXPECT_THAT(replies, IsEmpty());
                EXPECT_EQ(unanswered, 1);
                EXPECT_FALSE(JOVLoginInfoTools::getUserInformation().isPresent());
            }
            EXPECT_THAT(toasts(), c.ownReplyExpired ? std::vector<std::string> { "登录已过期，请重新登录" } : std::vector<std::string> {});
            ui.advance(1.0);
        }
    }
}

TEST_F(BaseNetManagerTest, OnlyAnObjectWithCode1002Or1003EndsTheLogin)
{
    storeLogin("tok-1", "42");
    for (const auto& body : { R"({"code": 1001, "msg": "x"})", R"([{"code": 1003}])", R"("1003")", "1002",
             R"({"code": "10020"})", R"({"data": {"code": 1003}})" }) {
        SCOPED_TRACE(body);
        env.server().route("game/index", FakeReply::text(body));
        replyTo("game/index");
        EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tok-1"));
    }
    EXPECT_THAT(notices(), IsEmpty());
    EXPECT_THAT(toasts(), IsEmpty());
}

// --- The address and the body ---

TEST_F(BaseNetManagerTest, AddressEncodesExactlyThirteenCharacters)
{
    const std::pair<const char*, const char*> cases[] = {
        { "game/getdetail", "http://box.example/app/game/getdetail" },
        { "game/a b", "http://box.example/app/game/a%20b" },
        { "x#%^{}\"[]|\\<> y", "http://box.example/app/x%23%25%5E%7B%7D%22%5B%5D%7C%5C%3C%3E%20y" },
        { "a%20b", "http://box.example/app/a%2520b" },
        // Everything else, non-ASCII text included, is handed on as it is.
        { "game/搜索?q=1&r=+:@!$'()*,;~`", "http://box.example/app/game/搜索?q=1&r=+:@!$'()*,;~`" },
    };
    for (const auto& [path, address] : cases) {
        replyTo(path);
        ASSERT_FALSE(env.server().requests().empty());
        EXPECT_EQ(env.server().requests().back().url, address) << path;
    }
}

TEST_F(BaseNetManagerTest, PostsTheSignedCommonSetAsAForm)
{
    storeLogin("tok-1", "42");
    const RequestParameters parameters { { "game_id", "17" }, { "keyword", "王者 +&=" } };
    replyTo("game/getdetail", parameters);

    const auto* request = env.server().lastRequestTo("game/getdetail");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->method, platform::net::HttpRequest::Method::post);
    EXPECT_FALSE(request->file.has_value());
    EXPECT_EQ(request->fieldMap(), CommonRequestParameters::forRequest(parameters));
    EXPECT_EQ(request->fields.size(), request->fieldMap().size());
}

// --- The avatar upload ---

TEST_F(BaseNetManagerTest, AvatarGoesAsPngWhenTheImageHasOneElseAsJpeg)
{
    struct Case {
        UploadImage image;
        const char* fileName;
        const char* contentType;
        std::string data;
    };
    const Case cases[] = {
        { { std::string("\x89PNG\0data", 9), "jpeg" }, "head_imag.png", "image/png", std::string("\x89PNG\0data", 9) },
        { { std::nullopt, "\xFF\xD8jpeg" }, "head_imag.jpg", "image/jpeg", "\xFF\xD8jpeg" },
        { { std::string(), "\xFF\xD8jpeg" }, "head_imag.jpg", "image/jpeg", "\xFF\xD8jpeg" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.fileName);
        upload(each.image);
        const auto* request = env.server().lastRequestTo("user/head_imag");
        ASSERT_NE(request, nullptr);
        ASSERT_TRUE(request->file.has_value());
        EXPECT_EQ(request->file->name, "head_imag");
        EXPECT_EQ(request->file->fileName, each.fileName);
        EXPECT_EQ(request->file->contentType, each.contentType);
        EXPECT_EQ(request->file->data, each.data);
    }
}

TEST_F(BaseNetManagerTest, ADecodedImageGoesInItsPngForm)
{
    const auto image = platform::graphics::Image::filled(6, 4, platform::graphics::Color::fromRGB(0x2089FE));
    ASSERT_NE(image, nullptr);
    upload(UploadImage::from(*image));

    const auto* request = env.server().lastRequestTo("user/head_imag");
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(request->file.has_value());
    EXPECT_EQ(request->file->fileName, "head_imag.png");
    const auto sent = platform::graphics::Image::fromBytes(request->file->data);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->pixelWidth(), 6);
    EXPECT_EQ(sent->pixelHeight(), 4);
}

TEST_F(BaseNetManagerTest, AvatarUploadSendsItsOwnSetToAnUnencodedAddress)
{
    env.setBundleSettings({ { "VAROBASEURL", "http://box.example/my box" } });
    storeLogin("tok-1", "42");
    upload({ "png", "" });

    const auto* request = env.server().lastRequestTo("user/head_imag");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->url, "http://box.example/my box/app/user/head_imag");
    EXPECT_EQ(request->fieldMap(), CommonRequestParameters::forAvatarUpload());
}

TEST_F(BaseNetManagerTest, AvatarUploadLeavesAnExpiredLoginToItsCaller)
{
    storeLogin("tok-1", "42");
    env.server().route("user/head_imag", FakeReply::json({ { "code", 1003 }, { "msg", "登录已过期" } }));
    EXPECT_THAT(upload({ "png", "" }), ElementsAre(json { { "code", 1003 }, { "msg", "登录已过期" } }));
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tok-1"));
    EXPECT_THAT(toasts(), IsEmpty());

    env.server().route("user/head_imag", FakeReply::transportFailure());
    EXPECT_EQ(upload({ "png", "" }).at(0)["msg"], "盒子开小差啦");
}

// --- The promote id ---

TEST_F(BaseNetManagerTest, PromoteIdSettingWinsOverTheChannelFolder)
{
    addChannelEntries({ "55#&channel" });
    const std::pair<json, const char*> cases[] = {
        { "77", "77" },
        { "", "" },
        { 1024, "1024" },
        { 10.5, "10.5" },
        { true, "1" },
        { nullptr, "0" },
        { json::array({ "1" }), "0" },
        { json::object(), "0" },
    };
    for (const auto& [setting, expected] : cases) {
        env.setBundleSettings({ { "TLQPromoteID", setting } });
        EXPECT_EQ(BaseNetManager::getChannelInfo(), expected) << setting;
    }
}

TEST_F(BaseNetManagerTest, PromoteIdFromTheFirstChannelEntryByteWise)
{
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        { { "55#&channel.txt" }, "55" },
        { { "7#&8#&9" }, "7" },
        { { "#&leading" }, "" },
        { { "plain.txt" }, "0" },
        { { "b#&2", "a#&1", "B#&3" }, "B" },
        { { "z#&9", "1plain" }, "0" },
    };
    for (const auto& [names, expected] : cases) {
        std::filesystem::remove_all(env.bundleFolder() / "TLQChannel");
        addChannelEntries(names);
        EXPECT_EQ(BaseNetManager::getChannelInfo(), expected) << names.front();
    }
}

TEST_F(BaseNetManagerTest, PromoteIdFallsBackToTheBundleDefault)
{
    EXPECT_EQ(BaseNetManager::getChannelInfo(), "1000");
    addChannelEntries({});
    EXPECT_EQ(BaseNetManager::getChannelInfo(), "1000");
    env.setBundleSettings({ { "VAROPromoteID", nullptr } });
    EXPECT_EQ(BaseNetManager::getChannelInfo(), "");
}

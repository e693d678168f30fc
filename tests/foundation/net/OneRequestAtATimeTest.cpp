#include "RequestClientFixture.h"

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/OneRequestPerItem.h"

#include <gmock/gmock.h>

#include <memory>

using platform::testing::FakeReply;
using nlohmann::json;

namespace {

class OneRequestAtATimeTest : public RequestClientTest {
protected:
    OneRequestAtATimeTest()
    {
        env.server().route("gift/getgift", FakeReply::json({ { "code", 200 }, { "msg", "ok" } }));
        env.server().setHoldsReplies(true);
    }

    std::size_t sent() { return env.server().requestsTo("gift/getgift").size(); }
};

} // namespace

TEST_F(OneRequestAtATimeTest, WhileTheRequestIsOutTheActionSendsNothingAndItsAnswerOpensIt)
{
    OneRequestAtATime claim;
    int answers = 0;
    bool openWhenAnswered = false;
    ASSERT_TRUE(claim.post("gift/getgift", { { "gift_id", "7" } }, [&](const json&) {
        ++answers;
        openWhenAnswered = !claim.isOut();
    }));
    EXPECT_TRUE(claim.isOut());
    EXPECT_FALSE(claim.post("gift/getgift", { { "gift_id", "7" } }, [&](const json&) { ++answers; }));
    EXPECT_FALSE(claim.take([](const json&) { }));
    env.pump();
    EXPECT_EQ(sent(), 1u);

    env.server().deliverHeldReply("gift/getgift", 0);
    env.pump();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(openWhenAnswered) << "the block may send again at once";
    EXPECT_FALSE(claim.isOut());

    EXPECT_TRUE(claim.post("gift/getgift", { { "gift_id", "7" } }, [&](const json&) { ++answers; }));
    env.pump();
    EXPECT_EQ(sent(), 2u);
}

TEST_F(OneRequestAtATimeTest, AFailureOpensTheActionAsAnAnswerDoesAndTwoActionsDoNotWaitForEachOther)
{
    env.server().route("gift/getgift", FakeReply::transportFailure());
    OneRequestAtATime claim;
    OneRequestAtATime other;
    json failure;
    ASSERT_TRUE(claim.post("gift/getgift", {}, [&](const json& reply) { failure = reply; }));
    EXPECT_TRUE(other.post("gift/getgift", {}, [](const json&) { }));
    env.pump();
    EXPECT_EQ(sent(), 2u);

    env.server().deliverHeldReply("gift/getgift", 0);
    env.pump();
    EXPECT_EQ(failure.value("code", ""), "-1");
    EXPECT_FALSE(claim.isOut());
    EXPECT_TRUE(other.isOut());
}

TEST_F(OneRequestAtATimeTest, TheBlockStillRunsWhenTheActionsOwnerIsGone)
{
    bool answered = false;
    auto claim = std::make_unique<OneRequestAtATime>();
    ASSERT_TRUE(claim->post("gift/getgift", {}, [&](const json&) { answered = true; }));
    claim.reset();
    env.server().deliverHeldReply("gift/getgift", 0);
    env.pump();
    EXPECT_TRUE(answered);
}

TEST_F(OneRequestAtATimeTest, ARequestOfItsOwnWayTakesTheActionUntilItsBlockRuns)
{
    OneRequestAtATime upload;
    int answers = 0;
    auto answered = upload.take([&](const json&) { ++answers; });
    ASSERT_TRUE(answered);
    EXPECT_TRUE(upload.isOut());
    EXPECT_FALSE(upload.post("gift/getgift", {}, [](const json&) { }));
    answered.block(json::object());
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(upload.isOut());
    EXPECT_EQ(sent(), 0u);

    bool dropped = false;
    auto again = upload.take([&](const json&) { ++answers; }, [&] { dropped = true; });
    ASSERT_TRUE(again);
    again.dropped();
    EXPECT_TRUE(dropped);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(upload.isOut());
}

// A log-out while the request is out voids its reply: the action opens again for the login now
// stored, and only `dropped` hears of the old request.
TEST_F(OneRequestAtATimeTest, AReplyOfAnEarlierLoginOpensTheActionAndReachesOnlyDropped)
{
    storeLogin("tok-A", "42");
    OneRequestAtATime claim;
    int answers = 0;
    bool openWhenDropped = false;
    ASSERT_TRUE(claim.post("gift/getgift", {}, [&](const json&) { ++answers; }, [&] { openWhenDropped = !claim.isOut(); }));
    env.pump();
    JOVLoginInfoTools::removeLoginInfo();
    env.server().deliverHeldReply("gift/getgift", 0);
    env.pump();
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(openWhenDropped);
    EXPECT_FALSE(claim.isOut());
}

TEST_F(OneRequestAtATimeTest, EachItemOfAListIsAnActionOfItsOwn)
{
    OneRequestPerItem claims;
    std::vector<std::string> answered;
    const auto claim = [&](const std::string& item) {
        return claims.post(item, "gift/getgift", { { "gift_id", item } }, [&answered, item](const json&) { answered.push_back(item); });
    };
    EXPECT_TRUE(claim("7"));
    EXPECT_TRUE(claim("8")) << "another row acts while the first claim is out";
    EXPECT_FALSE(claim("7"));
    EXPECT_TRUE(claims.isOut("7"));
    env.pump();
    EXPECT_EQ(sent(), 2u);

    env.server().deliverHeldReply("gift/getgift", 1);
    env.pump();
    EXPECT_THAT(answered, ::testing::ElementsAre("8"));
    EXPECT_FALSE(claims.isOut("8"));
    EXPECT_TRUE(claims.isOut("7"));
    EXPECT_TRUE(claim("8"));
    env.server().deliverHeldReply("gift/getgift", 0);
    env.pump();
    EXPECT_FALSE(claims.isOut("7"));
    EXPECT_TRUE(claim("7"));
}

#include "RequestClientFixture.h"

#include "foundation/net/ActionAwaitingRecord.h"
#include "foundation/net/SharedRecordRequest.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>

using platform::testing::FakeReply;
using nlohmann::json;
using ::testing::ElementsAre;

namespace {

// A record kept here as the store would keep it: what the newest stored reply's "data" said.
class SharedRecordRequestTest : public RequestClientTest {
protected:
    SharedRecordRequestTest()
    {
        env.server().route("app/record", [this](const platform::testing::FakeRequest&) { return FakeReply::json(nextAnswer); });
    }

    SharedRecordRequest record { {
        .path = "app/record",
        .parameters = [] { return RequestParameters { { "asked", "yes" } }; },
        .store = [this](const json& reply) {
            if (!RequestHttpEngine::resultIsSuccess(reply) || !reply["data"].is_string())
                return false;
            stored = reply["data"].get<std::string>();
            return true;
        },
        .hasArrived = [this] { return stored.has_value(); },
    } };

    std::size_t asked() { return env.server().requestsTo("app/record").size(); }

    json nextAnswer { { "code", 200 }, { "data", "first" } };
    std::optional<std::string> stored;
    std::vector<std::string> ran;
};

json failed(const char* message)
{
    return { { "code", 500 }, { "msg", message } };
}

} // namespace

TEST_F(SharedRecordRequestTest, ThoseWhoNeedItBeforeItComesWaitForTheOneRequestOnItsWayAndThenRunInTurn)
{
    env.server().setHoldsReplies(true);
    record.ask([this](const json&) { ran.push_back("asker"); });
    record.whenArrived([this] { ran.push_back("first need"); });
    record.whenArrived([this] { ran.push_back("second need"); }, SharedRecordRequest::Failure::quiet);
    EXPECT_EQ(asked(), 1u);
    EXPECT_TRUE(record.isAsking());
    EXPECT_EQ(env.server().lastRequestTo("app/record")->field("asked"), "yes");
    EXPECT_TRUE(ran.empty());

    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_THAT(ran, ElementsAre("asker", "first need", "second need"));
    EXPECT_EQ(stored, "first");
    EXPECT_FALSE(record.isAsking());

    // Once it is here, a need runs at once and asks nothing.
    record.whenArrived([this] { ran.push_back("later need"); });
    EXPECT_EQ(ran.back(), "later need");
    EXPECT_EQ(asked(), 1u);
}

TEST_F(SharedRecordRequestTest, ANewerReplyIsNotUndoneByAnOlderOneThatComesLate)
{
    env.server().setHoldsReplies(true);
    record.ask();
    nextAnswer = { { "code", 200 }, { "data", "second" } };
    record.ask();
    env.server().deliverHeldReply(1);
    env.pump();
    EXPECT_EQ(stored, "second");
    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_EQ(stored, "second");
}

TEST_F(SharedRecordRequestTest, AWaitEndsInFailureOnlyWhenNoRequestOnItsWayCanStillBringIt)
{
    env.server().setHoldsReplies(true);
    nextAnswer = failed("忙");
    record.ask();
    nextAnswer = { { "code", 200 }, { "data", "late but good" } };
    record.ask();
    bool gaveUp = false;
    record.whenArrived([this] { ran.push_back("need"); }, SharedRecordRequest::Failure::told, [&] { gaveUp = true; });
    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_FALSE(gaveUp);
    EXPECT_TRUE(toasts().empty());
    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_THAT(ran, ElementsAre("need"));
    EXPECT_FALSE(gaveUp);
}

TEST_F(SharedRecordRequestTest, AFailedRequestIsToldOnceToThoseWhoAskedAndTheNextNeedAsksAgain)
{
    struct Case {
        const char* name;
        FakeReply reply;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        { "a refusal", FakeReply::json(failed("服务繁忙")), { "服务繁忙" } },
        { "no answer", FakeReply::transportFailure(), { "盒子开小差啦" } },
        // A server that gives the record only to a login, asked with nobody logged in: a failure with
        // nothing of its own to say, which ends no login.
        { "a login's refusal to nobody", FakeReply::json({ { "code", 1002 }, { "msg", "请先登录" } }), { JOVBaseTipsView::defaultTitle } },
        // Successful but bringing nothing the store takes: the toast's own text.
        { "an empty success", FakeReply::json({ { "code", 200 }, { "data", 7 } }), { JOVBaseTipsView::defaultTitle } },
    };
    for (const auto& [name, reply, told] : cases) {
        SCOPED_TRACE(name);
        env.server().route("app/record", reply);
        const auto before = asked();
        int gaveUp = 0;
        record.whenArrived([this] { ran.push_back("told need"); }, SharedRecordRequest::Failure::told, [&] { ++gaveUp; });
        record.whenArrived([this] { ran.push_back("quiet need"); }, SharedRecordRequest::Failure::quiet, [&] { ++gaveUp; });
        env.pump();
        EXPECT_EQ(asked(), before + 1);
        EXPECT_EQ(gaveUp, 2);
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(toasts(), told);
        ui.advance(1.5);
    }

    // Only quiet needs: nothing is said.
    record.whenArrived([] { }, SharedRecordRequest::Failure::quiet);
    env.pump();
    EXPECT_TRUE(toasts().empty());
}

TEST_F(SharedRecordRequestTest, NeedsThatJoinARequestWhoseAskerTellsItsFailureSayNothingMore)
{
    nextAnswer = failed("协议获取失败");
    env.server().setHoldsReplies(true);
    record.ask([](const json& reply) { JOVBaseTipsView::showWithTitle(reply["msg"].get<std::string>()); }, true);
    record.whenArrived([] { });
    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_THAT(toasts(), ElementsAre("协议获取失败"));
}

TEST_F(SharedRecordRequestTest, AnActionTappedTwiceWhileItWaitsRunsOnceWithTheNewestTap)
{
    env.server().setHoldsReplies(true);
    ActionAwaitingRecord action;
    action.run(record, [this] { ran.push_back("first tap"); });
    action.run(record, [this] { ran.push_back("second tap"); });
    EXPECT_TRUE(action.isWaiting());
    EXPECT_EQ(asked(), 1u);
    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_THAT(ran, ElementsAre("second tap"));
    EXPECT_FALSE(action.isWaiting());

    // Here now: a tap acts at once.
    action.run(record, [this] { ran.push_back("third tap"); });
    EXPECT_THAT(ran, ElementsAre("second tap", "third tap"));
}

TEST_F(SharedRecordRequestTest, AnActionWhoseRecordCannotBeHadTellsItsFailureAndAnOwnerGoneRunsNothing)
{
    nextAnswer = failed("服务繁忙");
    int gaveUp = 0;
    {
        ActionAwaitingRecord action;
        action.run(record, [this] { ran.push_back("tap"); }, [&] { ++gaveUp; });
        env.pump();
        EXPECT_EQ(gaveUp, 1);
        EXPECT_THAT(toasts(), ElementsAre("服务繁忙"));
        ui.advance(1.5);
    }
    nextAnswer = { { "code", 200 }, { "data", "here" } };
    env.server().setHoldsReplies(true);
    {
        ActionAwaitingRecord gone;
        gone.run(record, [this] { ran.push_back("tap of a screen that went"); });
    }
    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(stored, "here");
}

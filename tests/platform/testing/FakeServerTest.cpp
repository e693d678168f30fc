#include "platform/testing/FakeServer.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

using namespace platform::net;
using platform::testing::EnvironmentTest;
using platform::testing::FakeReply;
using platform::testing::FakeRequest;
using ::testing::ElementsAre;

class FakeServerTest : public EnvironmentTest {
protected:
    std::optional<HttpResponse> sendAndPump(HttpRequest request)
    {
        std::optional<HttpResponse> received;
        env.server().send(std::move(request), [&](HttpResponse response) { received = std::move(response); });
        env.pump();
        return received;
    }
};

TEST_F(FakeServerTest, RecordsDecodedFieldsAndTheFilePart)
{
    env.server().route("user/upload", FakeReply::json({ { "code", "200" } }));
    const FormFields fields { { "token", "a+b" }, { "nick", "小明" }, { "token", "second" } };

    const auto response = sendAndPump(HttpRequest::multipartPost(
        "http://127.0.0.1:8650/app/user/upload?v=2", fields, { "file", "avatar.png", "image/png", "PNG" }));

    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, R"({"code":"200"})");
    const FakeRequest* seen = env.server().lastRequestTo("user/upload");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->method, HttpRequest::Method::post);
    EXPECT_EQ(seen->path, "/app/user/upload");
    EXPECT_EQ(seen->query, "v=2");
    EXPECT_EQ(seen->fields, fields);
    EXPECT_EQ(seen->field("token"), "a+b");
    EXPECT_EQ(seen->field("missing"), "");
    EXPECT_TRUE(seen->hasField("nick"));
    EXPECT_FALSE(seen->hasField("missing"));
    ASSERT_TRUE(seen->file);
    EXPECT_EQ(seen->file->name, "file");
    EXPECT_EQ(seen->file->fileName, "avatar.png");
    EXPECT_EQ(seen->file->contentType, "image/png");
    EXPECT_EQ(seen->file->data, "PNG");
}

TEST_F(FakeServerTest, RecordsARawBodyApartFromFields)
{
    auto request = HttpRequest::rawPost("http://127.0.0.1:8650/app/Gt/init?t=5", "a=b&c");
    request.headers = { { "Accept", "application/json" } };
    sendAndPump(request);
    const FakeRequest* seen = env.server().lastRequestTo("Gt/init");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->body, "a=b&c");
    EXPECT_TRUE(seen->fields.empty());
    EXPECT_EQ(seen->headers, request.headers);

    sendAndPump(HttpRequest::formPost("http://127.0.0.1:8650/app/user/login", { { "a", "b" } }));
    EXPECT_EQ(env.server().lastRequestTo("user/login")->body, std::nullopt);
}

TEST_F(FakeServerTest, RoutesMatchTheWholePathOrItsLastSegmentsOnly)
{
    env.server().route("user/info", FakeReply::text("info"));
    EXPECT_EQ(sendAndPump(HttpRequest::get("http://h/app/user/info"))->body, "info");
    EXPECT_EQ(sendAndPump(HttpRequest::get("http://h/user/info"))->body, "info");
    EXPECT_EQ(sendAndPump(HttpRequest::get("http://h/app/otheruser/info"))->status, 404);
    EXPECT_EQ(env.server().requestsTo("user/info").size(), 2u);
}

TEST_F(FakeServerTest, LaterRouteForTheSamePathReplacesTheEarlier)
{
    env.server().route("a", FakeReply::text("first"));
    env.server().route("a", FakeReply::text("second"));
    EXPECT_EQ(sendAndPump(HttpRequest::get("http://h/a"))->body, "second");
}

TEST_F(FakeServerTest, HandlerAnswersFromWhatWasSent)
{
    env.server().route("echo", [](const FakeRequest& request) { return FakeReply::text(request.field("say"), 201); });
    const auto response = sendAndPump(HttpRequest::formPost("http://h/echo", { { "say", "你好" } }));
    EXPECT_EQ(response->status, 201);
    EXPECT_EQ(response->body, "你好");
}

TEST_F(FakeServerTest, RouteCanAnswerWithATransportFailure)
{
    env.server().route("down", FakeReply::transportFailure(TransportError::Kind::timedOut, "The request timed out."));

    const auto response = sendAndPump(HttpRequest::formPost("http://h/down", {}));

    ASSERT_TRUE(response);
    ASSERT_TRUE(response->error);
    EXPECT_EQ(response->error->kind, TransportError::Kind::timedOut);
    EXPECT_EQ(response->error->message, "The request timed out.");
    EXPECT_EQ(response->status, 0);
    EXPECT_FALSE(response->isSuccessStatus());
    EXPECT_EQ(env.server().requests().size(), 1u);
}

TEST_F(FakeServerTest, AHandlerMayRouteItsOwnPathAnew)
{
    // The first request fails, every later one is answered: a retry after a dropped connection.
    const std::string message = "The network connection was lost.";
    env.server().route("retry", [this, message](const FakeRequest&) {
        env.server().route("retry", FakeReply::text("answered"));
        return FakeReply::transportFailure(TransportError::Kind::other, message);
    });

    const auto first = sendAndPump(HttpRequest::get("http://h/retry"));
    ASSERT_TRUE(first && first->error);
    EXPECT_EQ(first->error->message, message);
    EXPECT_EQ(sendAndPump(HttpRequest::get("http://h/retry"))->body, "answered");
}

TEST_F(FakeServerTest, UnroutedPathGetsNotFound)
{
    const auto response = sendAndPump(HttpRequest::get("http://h/nowhere"));
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error);
    EXPECT_EQ(response->status, 404);
    EXPECT_FALSE(response->isSuccessStatus());
}

TEST_F(FakeServerTest, ReplyArrivesOnTheNextTurnOfTheLoop)
{
    bool answered = false;
    env.server().send(HttpRequest::get("http://h/x"), [&](HttpResponse) { answered = true; });
    EXPECT_FALSE(answered);
    env.pump();
    EXPECT_TRUE(answered);
}

TEST_F(FakeServerTest, HeldRepliesAreDeliveredInTheOrderTheTestChooses)
{
    env.server().route("page", [](const FakeRequest& request) { return FakeReply::text(request.field("page")); });
    env.server().setHoldsReplies(true);
    std::vector<std::string> order;
    for (const char* page : { "1", "2", "3" })
        env.server().send(HttpRequest::formPost("http://h/page", { { "page", page } }), [&](HttpResponse response) { order.push_back(response.body); });
    env.pump();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(env.server().heldReplyCount(), 3u);

    env.server().deliverHeldReply(2);
    env.server().deliverHeldReply(0);
    env.server().deliverHeldReply(5);
    env.pump();
    EXPECT_THAT(order, ElementsAre("3", "1"));
    EXPECT_EQ(env.server().heldReplyCount(), 1u);

    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_THAT(order, ElementsAre("3", "1", "2"));
}

TEST_F(FakeServerTest, HoldingOnePathLetsTheOthersAnswer)
{
    env.server().route("slow", FakeReply::text("slow"));
    env.server().route("quick", FakeReply::text("quick"));
    env.server().setHoldsReplies("slow", true);
    std::vector<std::string> answers;
    for (const char* path : { "http://h/app/slow", "http://h/app/quick", "http://h/app/slow" })
        env.server().send(HttpRequest::get(path), [&](HttpResponse response) { answers.push_back(response.body); });
    env.pump();
    EXPECT_THAT(answers, ElementsAre("quick"));
    EXPECT_EQ(env.server().heldReplyCount("slow"), 2u);

    env.server().setHoldsReplies("slow", false);
    env.server().send(HttpRequest::get("http://h/app/slow"), [&](HttpResponse response) { answers.push_back(response.body + " again"); });
    env.server().deliverHeldReply("slow", 1);
    env.pump();
    EXPECT_THAT(answers, ElementsAre("quick", "slow again", "slow"));
    EXPECT_EQ(env.server().heldReplyCount("slow"), 1u);
}

TEST_F(FakeServerTest, ClearedRequestsAreForgotten)
{
    sendAndPump(HttpRequest::get("http://h/a"));
    env.server().clearRequests();
    EXPECT_TRUE(env.server().requests().empty());
    EXPECT_EQ(env.server().lastRequestTo("a"), nullptr);
}

#include "RequestClientFixture.h"

#include "foundation/net/BaseNetManager.h"
#include "foundation/net/CommonRequestParameters.h"
#include "platform/net/CurlTransport.h"
#include "platform/testing/LoopbackServer.h"
#include "server/ApiSignature.h"
#include "server/DemoServer.h"

#include <gmock/gmock.h>

#include <mutex>

using platform::testing::LoopbackServer;
using nlohmann::json;
using ::testing::ElementsAre;

namespace {

// What the server saw, copied on its thread for the test's.
struct SeenRequest {
    std::string target;
    std::string path;
    std::string contentType;
    RequestParameters fields;
    std::optional<httplib::MultipartFormData> file;
};

// The request client over real HTTP, through the libcurl transport, against a loopback server that
// records what arrives and answers with `answer`.
class RequestOverHttpTest : public RequestClientTest {
protected:
    RequestOverHttpTest()
    {
        env.environment().transport = std::make_shared<platform::net::CurlTransport>(env.environment().runLoop);
        env.setBundleSettings({ { "VAROBASEURL", loopback.baseURL() } });
        loopback.server().Post(R"(/app/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            std::lock_guard lock(m_mutex);
            response.status = m_status;
            response.set_content(m_body, "application/json");
        });
    }

    // The client hangs up first, so that the server need not wait out the idle connection it keeps.
    ~RequestOverHttpTest() override { env.environment().transport.reset(); }

    void answer(int status, std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
    }

    std::optional<SeenRequest> seen() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

    LoopbackServer loopback;

private:
    void record(const httplib::Request& request)
    {
        SeenRequest seen { request.target, request.path, request.get_header_value("Content-Type"), {}, {} };
        for (const auto& [name, value] : request.params)
            seen.fields[name] = value;
        for (const auto& [name, part] : request.files) {
            if (part.filename.empty())
                seen.fields[name] = part.content;
            else
                seen.file = part;
        }
        std::lock_guard lock(m_mutex);
        m_seen = std::move(seen);
    }

    mutable std::mutex m_mutex;
    int m_status { 200 };
    std::string m_body { R"({"code": 200, "msg": "ok", "data": {"id": 1}})" };
    std::optional<SeenRequest> m_seen;
};

} // namespace

TEST_F(RequestOverHttpTest, ServerReadsBackEveryValueAndTheSignature)
{
    storeLogin("tok-1", "42");
    const RequestParameters parameters { { "keyword", "王者 荣耀" }, { "expression", "a+b&c=d%20e#f" }, { "empty", "" },
        { "line", "one\ntwo" } };

    EXPECT_EQ(replyTo("game/search", parameters), json::parse(R"({"code": 200, "msg": "ok", "data": {"id": 1}})"));

    const auto request = seen();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->target, "/app/game/search");
    EXPECT_THAT(request->contentType, ::testing::StartsWith("application/x-www-form-urlencoded"));
    EXPECT_EQ(request->fields, CommonRequestParameters::forRequest(parameters));
    EXPECT_TRUE(demo::ApiSignature::isValid({ request->fields.begin(), request->fields.end() }));
}

TEST_F(RequestOverHttpTest, PathWithASpaceArrivesEncoded)
{
    replyTo("game/a b");
    const auto request = seen();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->target, "/app/game/a%20b");
    EXPECT_EQ(request->path, "/app/game/a b");
}

TEST_F(RequestOverHttpTest, AddressArrivesWithExactlyThirteenCharactersEncoded)
{
    // Each of the thirteen, then characters that stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        { "game/#", "/app/game/%23" },
        { "game/%", "/app/game/%25" },
        { "game/^", "/app/game/%5E" },
        { "game/{", "/app/game/%7B" },
        { "game/}", "/app/game/%7D" },
        { "game/\"", "/app/game/%22" },
        { "game/[", "/app/game/%5B" },
        { "game/]", "/app/game/%5D" },
        { "game/|", "/app/game/%7C" },
        { "game/\\", "/app/game/%5C" },
        { "game/<", "/app/game/%3C" },
        { "game/>", "/app/game/%3E" },
        { "game/a b", "/app/game/a%20b" },
        { "game/a~b!$'()*,;:@", "/app/game/a~b!$'()*,;:@" },
    };
    for (const auto& [path, target] : cases) {
        replyTo(path);
        const auto request = seen();
        ASSERT_TRUE(request.has_value()) << path;
        EXPECT_EQ(request->target, target) << path;
    }

    // Non-ASCII text is handed to the transport as it is; on the wire HTTP carries its bytes escaped,
    // and the server reads the same path back.
    replyTo("game/搜索");
    const auto request = seen();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->path, "/app/game/搜索");
}

TEST_F(RequestOverHttpTest, StatusOutsideTheSuccessRangeIsATransportFailure)
{
    answer(500, R"({"code": 200})");
    const auto reply = replyTo("game/index");
    EXPECT_EQ(reply["code"], "-1");
    EXPECT_EQ(reply["msg"], "盒子开小差啦");
    EXPECT_EQ(reply["error"]["status"], 500);
    EXPECT_FALSE(RequestHttpEngine::resultIsSuccess(reply));
}

TEST_F(RequestOverHttpTest, RefusedConnectionIsATransportFailure)
{
    // Nothing listens on port 1 of the loopback address.
    env.setBundleSettings({ { "VAROBASEURL", "http://127.0.0.1:1" } });
    const auto reply = replyTo("game/index");
    EXPECT_EQ(reply["code"], "-1");
    EXPECT_EQ(reply["msg"], "盒子开小差啦");
    EXPECT_EQ(reply["error"]["kind"], "cannotConnect");
    EXPECT_EQ(RequestHttpEngine::requestFail(reply), "盒子开小差啦");
}

TEST_F(RequestOverHttpTest, AvatarArrivesAsAMultipartFileWithTheUploadsFields)
{
    storeLogin("tok-1", "42");
    const std::string png("\x89PNG\r\n\x1a\n\0\0binary", 16);
    std::vector<json> replies;
    BaseNetManager::uploadHeadIconPOSTWithImgDtat({ png, "" }, [&](const json& reply) { replies.push_back(reply); });
    ASSERT_TRUE(env.runUntil([&] { return !replies.empty(); }));

    const auto request = seen();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->target, "/app/user/head_imag");
    EXPECT_THAT(request->contentType, ::testing::StartsWith("multipart/form-data"));
    ASSERT_TRUE(request->file.has_value());
    EXPECT_EQ(request->file->name, "head_imag");
    EXPECT_EQ(request->file->filename, "head_imag.png");
    EXPECT_EQ(request->file->content_type, "image/png");
    EXPECT_EQ(request->file->content, png);
    EXPECT_EQ(request->fields, CommonRequestParameters::forAvatarUpload());
    EXPECT_EQ(replies.at(0)["code"], 200);
}

// The demo operator server checks the signature with its own code and the shared salt.
class RequestToDemoServerTest : public RequestClientTest {
protected:
    RequestToDemoServerTest()
    {
        env.environment().transport = std::make_shared<platform::net::CurlTransport>(env.environment().runLoop);
        env.setBundleSettings({ { "VAROBASEURL", loopback.baseURL() } });
    }

    ~RequestToDemoServerTest() override { env.environment().transport.reset(); }

    demo::DemoServer demoServer { std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" };
    LoopbackServer loopback { [this](httplib::Server& http) { demoServer.attach(http); } };
};

TEST_F(RequestToDemoServerTest, AcceptsWhatTheAppSigns)
{
    JOVLoginInfoTools::saveAPPBaseModelStatus("1");
    const auto reply = replyTo("user/about_us", { { "note", "中文 +&=%" } });
    EXPECT_TRUE(RequestHttpEngine::resultIsSuccess(reply)) << reply;
}

TEST_F(RequestToDemoServerTest, RefreshesTheUserRecordAndEndsAnExpiredLogin)
{
    const auto token = demoServer.issueToken("42");
    storeLogin(token, "42");

    RequestHttpEngine::requestForkUserUserInfo();
    ASSERT_TRUE(env.runUntil([] { return JOVLoginInfoTools::getUserInformation().isPresent(); }));
    EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->user_id, Text("42"));

    // The record of a login that lapsed ends the login, once, and is not asked again as nobody's.
    demoServer.expireToken(token);
    bool done = false;
    RequestHttpEngine::requestForkUserUserInfo([&] { done = true; });
    ASSERT_TRUE(env.runUntil([&] { return done; }));
    env.pump();
    EXPECT_TRUE(JOVLoginInfoTools::getUserInfomationToken().isEmpty());
    EXPECT_FALSE(JOVLoginInfoTools::getUserInformation().isPresent());
    EXPECT_THAT(toasts(), ElementsAre("登录已过期，请重新登录"));
}

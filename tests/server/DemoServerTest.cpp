#include "server/ApiSignature.h"
#include "server/DemoServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

const std::filesystem::path fixtures = std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures";

demo::Fields signedFields(demo::Fields fields)
{
    fields.emplace("md5_sign", demo::ApiSignature::expected(fields));
    return fields;
}

class DemoServerOverHttp : public ::testing::Test {
protected:
    void SetUp() override
    {
        demoServer.attach(server);
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server.is_running());
    }
    void TearDown() override
    {
        server.stop();
        thread.join();
    }

    nlohmann::json post(const std::string& path, const demo::Fields& fields)
    {
        httplib::Client client("127.0.0.1", port);
        httplib::Params params(fields.begin(), fields.end());
        auto result = client.Post(("/app/" + path).c_str(), params);
        EXPECT_TRUE(result);
        return result ? nlohmann::json::parse(result->body) : nlohmann::json();
    }

    demo::DemoServer demoServer { fixtures };
    httplib::Server server;
    int port { 0 };
    std::thread thread;
};

} // namespace

TEST(DemoServerSignature, SortsKeysByteWiseAndSkipsItsOwnField)
{
    // "deviceInfo" sorts before "device_name" because 'I' < '_'.
    const demo::Fields ordered { { "device_name", "B" }, { "deviceInfo", "A" } };
    const demo::Fields swapped { { "deviceInfo", "A" }, { "device_name", "B" }, { "md5_sign", "ignored" } };
    EXPECT_EQ(demo::ApiSignature::expected(ordered), demo::ApiSignature::expected(swapped));
    EXPECT_NE(demo::ApiSignature::expected(ordered), demo::ApiSignature::expected({ { "a", "B" }, { "b", "A" } }));
    EXPECT_EQ(demo::ApiSignature::expected(ordered).size(), 32u);
}

TEST(DemoServerFixtures, EveryApiFixtureIsASuccessfulEnvelope)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixtures / "api")) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path());
        const auto parsed = nlohmann::json::parse(in, nullptr, false);
        SCOPED_TRACE(entry.path().string());
        ASSERT_FALSE(parsed.is_discarded());
        EXPECT_EQ(parsed.value("code", 0), 200);
        EXPECT_TRUE(parsed.contains("msg"));
    }
}

TEST_F(DemoServerOverHttp, AnswersASignedRequestFromItsFixtureWithItsOwnAddress)
{
    const auto reply = post("user/about_us", signedFields({ { "sdk_version", "2" }, { "app_version", "1.0.0" } }));
    EXPECT_EQ(reply["code"], 200);
    EXPECT_EQ(reply["data"]["app_login_logo"], "http://127.0.0.1:" + std::to_string(port) + "/images/logo.png");
}

TEST_F(DemoServerOverHttp, RefusesABadSignature)
{
    auto fields = signedFields({ { "sdk_version", "2" } });
    fields.emplace("extra", "unsigned");
    const auto reply = post("game/getModel", fields);
    EXPECT_EQ(reply["code"], 1001);
    EXPECT_EQ(reply["msg"], "签名错误");
}

TEST_F(DemoServerOverHttp, LoggedInPathsNeedALiveToken)
{
    EXPECT_EQ(post("user/userinfo", signedFields({ { "token", "nobody" }, { "user_id", "9" } }))["code"], 1002);

    const auto token = demoServer.issueToken("42");
    const auto reply = post("user/userinfo", signedFields({ { "token", token }, { "user_id", "42" } }));
    EXPECT_EQ(reply["code"], 200);
    EXPECT_EQ(reply["data"]["user_id"], "42");

    demoServer.expireToken(token);
    EXPECT_EQ(post("user/userinfo", signedFields({ { "token", token }, { "user_id", "42" } }))["code"], 1002);
}

TEST_F(DemoServerOverHttp, UnknownPathsAndEscapesAreNotFound)
{
    EXPECT_EQ(post("game/nothing_here", signedFields({}))["code"], 404);
    EXPECT_EQ(post("../secrets", signedFields({}))["code"], 404);
}

TEST_F(DemoServerOverHttp, ServesPagesForAnyWebAddress)
{
    httplib::Client client("127.0.0.1", port);
    auto page = client.Get("/h5/activity");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("/h5/activity"), std::string::npos);
    auto missingImage = client.Get("/images/none.png");
    ASSERT_TRUE(missingImage);
    EXPECT_EQ(missingImage->status, 404);
}

TEST_F(DemoServerOverHttp, APageCodeIsATextForTheLoggedInUser)
{
    EXPECT_EQ(post("user/get_auth_code", signedFields({ { "token", "nobody" } }))["code"], 1002);

    const auto token = demoServer.issueToken("42");
    const auto reply = post("user/get_auth_code", signedFields({ { "token", token } }));
    EXPECT_EQ(reply["code"], 200);
    ASSERT_TRUE(reply["data"].is_string()) << reply;
    EXPECT_FALSE(reply["data"].get<std::string>().empty());
}

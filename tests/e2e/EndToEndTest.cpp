#include "platform/core/FileIO.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/LoopbackServer.h"
#include "server/DemoServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>

namespace {

const std::filesystem::path sourceFixtures = std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures";

// The app's binary against the demo server, each test with its own data folder and its own copy of
// the server's fixtures, whose feature switches it may change.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto pattern = (std::filesystem::temp_directory_path() / "gamebox-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::filesystem::copy(sourceFixtures, folder / "fixtures", std::filesystem::copy_options::recursive);
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // Sets the feature switches that "game/getModel" answers with, then serves the fixtures.
    void serveWithSwitches(const nlohmann::json& switches)
    {
        const auto file = folder / "fixtures" / "api" / "game" / "getModel.json";
        auto reply = nlohmann::json::parse(*platform::core::FileIO::read(file));
        for (const auto& [key, value] : switches.items())
            reply["data"][key] = value;
        ASSERT_TRUE(platform::core::FileIO::writeAtomically(file, reply.dump(2)));
        demo = std::make_unique<demo::DemoServer>(folder / "fixtures");
        demo->attach(server.server());
    }

    // Runs a tour; answers what was on screen at its end.
    nlohmann::json tour(const std::string& name, const std::string& steps)
    {
        const auto tourFile = folder / (name + ".tour");
        EXPECT_TRUE(platform::core::FileIO::writeAtomically(tourFile, steps));
        const auto dumpFile = folder / (name + ".json");
        platform::testing::ChildProcess app(GAMEBOX_BINARY,
            { "--headless", "--base-url", server.baseURL(), "--data", (folder / "data").string(), "--tour",
                tourFile.string(), "--shots", shotsFolder().string(), "--dump", dumpFile.string() });
        const int status = app.waitForExit(120);
        const std::string output = app.standardOutput() + app.standardError();
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find("tour passed"), std::string::npos) << output;
        const auto dump = platform::core::FileIO::read(dumpFile);
        return dump ? nlohmann::json::parse(*dump) : nlohmann::json();
    }

    std::filesystem::path shotsFolder() const
    {
        const char* shots = std::getenv("GAMEBOX_TEST_SHOTS");
        return shots && *shots ? std::filesystem::path(shots) : folder / "shots";
    }

    std::filesystem::path folder;
    // The server's routes call into the demo, so the demo goes after the server.
    std::unique_ptr<demo::DemoServer> demo;
    platform::testing::LoopbackServer server;
};

const nlohmann::json everyTab { { "trade_show", "1" }, { "video_show", "1" }, { "zhuanjin", "1" } };

} // namespace

TEST_F(EndToEndTest, TheFirstLaunchGoesThroughTheGuideAndTheAdvertToTheConsentAndTheGameTab)
{
    serveWithSwitches({ { "trade_show", "0" }, { "video_show", "1" }, { "zhuanjin", "0" } });
    const auto end = tour("first", R"(# The guide of a new build: three pages from the server.
wait 1
shot e2e-guide
swipe left
swipe left
tap 立即体验
# The advert counts down three seconds, then the tab bar comes.
expect 跳过
shot e2e-advert
expect 搜索你想要的游戏
expect 温馨提示
shot e2e-consent
tap 同意
expect-not 温馨提示
shot e2e-game-tab
)");
    EXPECT_EQ(end["topScreen"], "JOVTabGameVC");
    EXPECT_EQ(end["tabs"]["titles"], nlohmann::json({ "游戏", "", "我的" }));
    EXPECT_EQ(end["tabs"]["selectedIndex"], 0);
    EXPECT_EQ(end["overlays"], nlohmann::json::array());
}

TEST_F(EndToEndTest, ASecondLaunchAsksNoConsentAndShowsEveryTabTheServerAllows)
{
    serveWithSwitches(everyTab);
    tour("first", R"(wait 1
swipe left
swipe left
tap 立即体验
expect 温馨提示
tap 同意
)");
    const auto end = tour("second", R"(# No guide and no consent this time: the advert, then the tabs.
expect 跳过
expect 搜索你想要的游戏
wait 2
expect-not 温馨提示
tap-tab 4
tap-tab 0
)");
    EXPECT_EQ(end["tabs"]["titles"], nlohmann::json({ "游戏", "交易", "", "赚金", "我的" }));
    EXPECT_EQ(end["tabs"]["selectedIndex"], 0);
    EXPECT_EQ(end["topScreen"], "JOVTabGameVC");
}

TEST_F(EndToEndTest, TheHeadlessTourOfMakeRunPassesAgainstTheShippedFixtures)
{
    serveWithSwitches(nlohmann::json::object());
    const auto steps = platform::core::FileIO::read(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "scripts" / "demo.tour");
    ASSERT_TRUE(steps);
    const auto end = tour("demo", *steps);
    EXPECT_EQ(end["topScreen"], "JOVTabGameVC");
}

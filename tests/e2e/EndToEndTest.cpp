#include "platform/core/FileIO.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/LoopbackServer.h"
#include "server/DemoServer.h"
#include "server/areas/AccountArea.h"
#include "server/areas/GameArea.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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

    // Sets the feature switches that "game/getModel" answers with, then serves the fixtures, after
    // `before` set up what it needs of the server's own.
    void serveWithSwitches(const nlohmann::json& switches, std::function<void(httplib::Server&)> before = {})
    {
        const auto file = folder / "fixtures" / "api" / "game" / "getModel.json";
        auto reply = nlohmann::json::parse(*platform::core::FileIO::read(file));
        for (const auto& [key, value] : switches.items())
            reply["data"][key] = value;
        ASSERT_TRUE(platform::core::FileIO::writeAtomically(file, reply.dump(2)));
        // Known codes, as `make run` has them without a display.
        demo = std::make_unique<demo::DemoServer>(folder / "fixtures", demo::DemoServerOptions { .fixedCodes = true });
        server.emplace([this, before](httplib::Server& http) {
            if (before)
                before(http);
            // Connections kept as the demo server's own program keeps them.
            http.set_keep_alive_timeout(5);
            http.set_keep_alive_max_count(100);
            demo->attach(http, [this](const std::string& line) {
                std::lock_guard lock(logMutex);
                log.push_back(line);
            });
        });
    }

    struct Run {
        int status { -1 };
        std::string output;
        nlohmann::json dump;
    };

    // The app headless against the demo server in this test's data folder, writing what was on
    // screen at its end to `name`.json.
    std::unique_ptr<platform::testing::ChildProcess> startApp(const std::string& name, std::vector<std::string> options)
    {
        // Verbose: every step and where it left the app, which the tests read.
        std::vector<std::string> arguments { "--headless", "--verbose", "--base-url", server->baseURL(), "--data",
            (folder / "data").string(), "--shots", shotsFolder().string(), "--dump", (folder / (name + ".json")).string() };
        arguments.insert(arguments.end(), options.begin(), options.end());
        return std::make_unique<platform::testing::ChildProcess>(GAMEBOX_BINARY, arguments);
    }

    Run finish(const std::string& name, platform::testing::ChildProcess& app)
    {
        Run run;
        // A watchdog, not a timing goal: the tour is long and the machine may be busy.
        run.status = app.waitForExit(1500);
        run.output = app.standardOutput() + app.standardError();
        if (const auto dump = platform::core::FileIO::read(folder / (name + ".json")))
            run.dump = nlohmann::json::parse(*dump, nullptr, false);
        return run;
    }

    Run runTour(const std::string& name, const std::string& steps, std::vector<std::string> options = {})
    {
        const auto tourFile = folder / (name + ".tour");
        EXPECT_TRUE(platform::core::FileIO::writeAtomically(tourFile, steps));
        options.insert(options.end(), { "--tour", tourFile.string() });
        auto app = startApp(name, options);
        return finish(name, *app);
    }

    // Runs a tour that must pass; answers what was on screen at its end.
    nlohmann::json tour(const std::string& name, const std::string& steps, std::vector<std::string> options = {})
    {
        const auto run = runTour(name, steps, std::move(options));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("tour passed"), std::string::npos) << run.output;
        return run.dump;
    }

    bool serverLogged(const std::string& line)
    {
        std::lock_guard lock(logMutex);
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    std::filesystem::path shotsFolder() const
    {
        const char* shots = std::getenv("GAMEBOX_TEST_SHOTS");
        return shots && *shots ? std::filesystem::path(shots) : folder / "shots";
    }

    std::filesystem::path folder;
    std::mutex logMutex;
    std::vector<std::string> log;
    // The server's routes call into the demo, so the demo goes after the server.
    std::unique_ptr<demo::DemoServer> demo;
    std::optional<platform::testing::LoopbackServer> server;
};

const nlohmann::json everyTab { { "trade_show", "1" }, { "video_show", "1" }, { "zhuanjin", "1" } };

} // namespace

TEST_F(EndToEndTest, TheFirstLaunchGoesThroughTheGuideAndTheAdvertToTheConsentAndANewGuestLogsInOnTheTradeTab)
{
    serveWithSwitches({ { "trade_show", "1" }, { "video_show", "0" }, { "zhuanjin", "0" } });
    const auto end = tour("first", R"(# The guide of a new build: three pages from the server.
swipe left
shot e2e-guide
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
dump e2e-first-launch
# Logged out, the trade tab asks for a login: a new guest, through the captcha.
tap-tab 1
expect 其他方式登录
tap home_login_btn_tourist
tap 拖动滑块完成验证
expect 账号:
shot e2e-new-guest-dialog
tap 注册
expect-not 账号:
# The new login hands the tab a page code, which opens the operator's trade page.
expect 《仙侠奇缘》80 级账号
)");
    const auto firstLaunch = nlohmann::json::parse(platform::core::FileIO::read(shotsFolder() / "e2e-first-launch.json").value_or(""), nullptr, false);
    EXPECT_EQ(firstLaunch["topScreen"], "JOVTabGameVC");
    EXPECT_EQ(firstLaunch["tabs"]["titles"], nlohmann::json({ "游戏", "交易", "我的" }));
    EXPECT_EQ(firstLaunch["tabs"]["selectedIndex"], 0);
    EXPECT_EQ(firstLaunch["overlays"], nlohmann::json::array());
    EXPECT_EQ(end["topScreen"], "JOVTabTransViewController");
    EXPECT_TRUE(serverLogged("POST /app/user/oauth_login 200"));
    EXPECT_FALSE(serverLogged("POST /app/user/edit_account_pwd 200"));
    EXPECT_TRUE(serverLogged("POST /app/user/get_auth_code 200"));
}

TEST_F(EndToEndTest, OnTheFirstLaunchTheConsentOpensTheAgreementsThatComeLateAndANewUserRegistersFromTheMineTab)
{
    serveWithSwitches({ { "trade_show", "0" }, { "video_show", "0" }, { "zhuanjin", "0" } }, [](httplib::Server& http) {
        // The agreements answer three seconds late: after the consent shows.
        http.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
            if (request.path == "/app/user/protocol")
                std::this_thread::sleep_for(std::chrono::seconds(3));
            return httplib::Server::HandlerResponse::Unhandled;
        });
    });
    const auto end = tour("register", R"(swipe left
swipe left
tap 立即体验
expect 跳过
expect 温馨提示
# Tapped before the agreements have come or after, the link opens the server's page with its title.
tap 《隐私政策》
expect 我们重视您的个人信息保护
shot e2e-consent-privacy
tap back
expect 《用户协议》
tap 《用户协议》
expect 本协议是您与游戏盒子之间关于使用本平台服务的约定
tap back
tap 同意
expect-not 温馨提示
# No login screen was shown in this run: the registration of the mine tab, with its real-name step.
tap-tab 1
tap 注册
expect 继续即表示同意《隐私政策》与《用户协议》
tap 请输入手机号
type 13600136000
tap 请输入验证码
type 2468
tap 获取验证码
expect 60s后重新获取
wait 1.1
tap 请输入验证码
type 123456
tap 同意协议并注册
expect 设置密码
tap 请输入密码
type phone1234
tap 下一步
expect 请填写姓名
tap 请填写姓名
type 张三
tap 请填写身份证号
type 11010519491231002X
tap 同意协议并注册
expect 请完成安全验证
tap 拖动滑块完成验证
expect 注册成功
wait 1.5
expect 账号：13600136000
)");
    EXPECT_EQ(end["topScreen"], "JOVTabMineVC");
    EXPECT_TRUE(serverLogged("POST /app/user/protocol 200"));
    EXPECT_TRUE(serverLogged("POST /app/user/thirdparty 200"));
    EXPECT_TRUE(serverLogged("POST /app/user/register 200"));
    EXPECT_FALSE(serverLogged("POST /app/user/register 0"));
}

TEST_F(EndToEndTest, ASecondLaunchAsksNoConsentAndTheOperatorsPagesAreRealPagesWhoseButtonsReachTheApp)
{
    // The first launch's advert opens the advert's own web page; the second's, as shipped, its game.
    const auto advertFile = folder / "fixtures" / "api" / "game" / "open_adv.json";
    const auto shippedAdvert = *platform::core::FileIO::read(advertFile);
    auto advert = nlohmann::json::parse(shippedAdvert);
    advert["data"]["type"] = "0";
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(advertFile, advert.dump(2)));
    // The trade page says how often this web view opened it, so that a tour sees it load again.
    const auto tradePage = folder / "fixtures" / "pages" / "mobile" / "trade" / "index.html";
    auto page = *platform::core::FileIO::read(tradePage);
    const auto bodyEnd = page.rfind("</body>");
    ASSERT_NE(bodyEnd, std::string::npos);
    page.insert(bodyEnd, "<p id=\"opened\"></p><script>const opened = Number(sessionStorage.getItem(\"opened\") || 0) + 1;"
                         "sessionStorage.setItem(\"opened\", opened); document.getElementById(\"opened\").textContent = \"第 \" + opened + \" 次打开\";</script>");
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(tradePage, page));
    serveWithSwitches(everyTab);
    tour("first", R"(swipe left
swipe left
tap 立即体验
expect 跳过
# The advert's page: its text is the page's own, drawn by the web engine.
tap advert
expect 累计登录 7 天
tap back
expect 温馨提示
tap 同意
)");

    ASSERT_TRUE(platform::core::FileIO::writeAtomically(advertFile, shippedAdvert));
    // A stored login, as the login screens will leave it.
    const auto defaultsFile = folder / "data" / "Library" / "Preferences" / "defaults.json";
    auto defaults = nlohmann::json::parse(*platform::core::FileIO::read(defaultsFile));
    const auto token = demo->issueToken("10001");
    defaults["kRURAVOUserInfomationToken"] = token;
    defaults["kRURAVOAccountLoginInfo"] = nlohmann::json { { "user_id", "10001" }, { "token", token }, { "account", "demo" } }.dump();
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(defaultsFile, defaults.dump()));

    // The demo game is installed this time: its page starts it through its scheme.
    const auto end = tour("second", R"(# No guide and no consent this time: the advert and its game, then the tabs.
expect 跳过
tap-at 187 400
expect 御剑飞行
tap 立即下载
tap back
expect 搜索你想要的游戏
# The consent would come a second after the game tab.
wait 2
expect-not 温馨提示
# The stored login opens the trade page; its button posts "exchangeResult", and the tab fetches a new
# page code and loads the page again.
tap-tab 1
expect 《仙侠奇缘》80 级账号
expect 第 1 次打开
shot trade-page
tap 刷新页面
expect 第 2 次打开
expect 交易市场
tap-tab 4
tap-tab 0
)",
        { "--can-open", "jianxiafengyun" });
    EXPECT_EQ(end["tabs"]["titles"], nlohmann::json({ "游戏", "交易", "", "赚金", "我的" }));
    EXPECT_EQ(end["tabs"]["selectedIndex"], 0);
    EXPECT_EQ(end["topScreen"], "JOVTabGameVC");
    EXPECT_EQ(end["openedURLs"], nlohmann::json({ "jianxiafengyun://" }));
    EXPECT_FALSE(serverLogged("POST /app/downfile/down 200"));
    std::lock_guard lock(logMutex);
    EXPECT_GE(std::count(log.begin(), log.end(), "POST /app/user/get_auth_code 200"), 2);
}

TEST_F(EndToEndTest, TheHeadlessTourOfMakeRunPassesAgainstTheShippedFixtures)
{
    serveWithSwitches(nlohmann::json::object());
    const auto steps = platform::core::FileIO::read(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "scripts" / "demo.tour");
    ASSERT_TRUE(steps);
    // The tour picks its photo from beside itself.
    std::filesystem::copy_file(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "scripts" / "demo-avatar.png", folder / "demo-avatar.png");
    const auto run = runTour("demo", *steps);
    ASSERT_EQ(run.status, 0) << run.output;
    // The demo game is not installed: its page hands the install manifest to the system.
    EXPECT_EQ(run.dump["openedURLs"],
        nlohmann::json({ "jianxiafengyun://", "itms-services://?action=download-manifest&url=" + server->baseURL() + "/download/manifest/1001.plist" }));
    EXPECT_TRUE(serverLogged("POST /app/game/getdetail 200"));
    // The recharge page paid once with each app, and Alipay's return ended its payment.
    EXPECT_EQ(run.dump["sdk"]["wechat"]["payments"].size(), 1u) << run.dump["sdk"];
    EXPECT_EQ(run.dump["sdk"]["alipay"]["payments"].size(), 1u) << run.dump["sdk"];
    EXPECT_EQ(run.dump["sdk"]["alipay"]["pending"], false);
    // The login closed without a login ends on the mine tab; the captcha closed unsolved, a demo
    // account logs in with the one-tap carrier login and the trade page shows; the account's gifts
    // open from the mine tab, and an expired one is deleted; the message centre leads to the game of
    // its new-game message.
    EXPECT_NE(run.output.find("tap loading_btn_close\n  on JOVTabMineVC, tab 4 of 5\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("expect 删除成功\n  on JOVMyGiftVC, tab 4 of 5"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("expect 御剑飞行\n  on JOVGameDetailVC, tab 4 of 5"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("expect 激活码：\n  on JOVGiftDetailVC, tab 0 of 5"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("expect 剑侠风云周末狂欢礼包\n  on JOVMyGiftVC, tab 0 of 5"), std::string::npos) << run.output;
    // The account settings upload the picked avatar; the log-out ends on the mine tab, logged out.
    EXPECT_NE(run.output.find("expect 账户设置\n  on JOVAccountSettingVC, tab 4 of 5"), std::string::npos) << run.output;
    EXPECT_TRUE(serverLogged("POST /app/user/get_protocol 200"));
    EXPECT_TRUE(serverLogged("POST /app/user/head_imag 200"));
    EXPECT_TRUE(serverLogged("SMS code 123456 to 13800138000 (reg 3)"));
    EXPECT_TRUE(serverLogged("POST /app/user/phone 200"));
    EXPECT_NE(run.output.find("expect 请输入您要绑定的密保手机\n  on JOVBindPhoneOrEmailVC, tab 4 of 5"), std::string::npos) << run.output;
    // The password changed and changed back; the e-mail address bound again after the phone's proof.
    EXPECT_TRUE(serverLogged("POST /app/user/user_update_data 200"));
    EXPECT_EQ(demo->area<demo::AccountArea>().account("10001")->password, "game1234");
    EXPECT_TRUE(serverLogged("SMS code 123456 to 13800138000 (reg 8)"));
    EXPECT_TRUE(serverLogged("POST /app/user/email 200"));
    EXPECT_EQ(demo->area<demo::AccountArea>().account("10001")->email, "wanjia2024@example.com");
    // A shipping address added with the region sheet is listed.
    EXPECT_TRUE(serverLogged("POST /app/user/receive_address_edit 200"));
    EXPECT_NE(run.output.find("expect 东长安街1号\n  on JOVMyAddressVC, tab 4 of 5"), std::string::npos) << run.output;
    EXPECT_EQ(run.dump["topScreen"], "JOVTabMineVC");
    EXPECT_EQ(run.dump["tabs"]["selectedIndex"], 4);
    EXPECT_TRUE(serverLogged("POST /app/user/get_tip_lists 200"));
    EXPECT_TRUE(serverLogged("POST /app/game/get_version_game_id 200"));
    EXPECT_TRUE(serverLogged("POST /app/Gt/init 200"));
    // The information centre's four lists and the articles opened from it and from the game's page.
    EXPECT_NE(run.output.find("expect 新手必看：五大门派怎么选\n  on JOVInformationVC"), std::string::npos) << run.output;
    EXPECT_TRUE(serverLogged("POST /app/article/articledetail 200"));
    EXPECT_TRUE(serverLogged("GET /h5/article/9103 200"));
    EXPECT_TRUE(serverLogged("GET /h5/article/9101 200"));
    EXPECT_TRUE(serverLogged("POST /app/user/one_click_login 200"));
    EXPECT_NE(run.output.find("shot 11a-one-tap-carrier-page\n  on CarrierLoginPage"), std::string::npos) << run.output;
    EXPECT_TRUE(serverLogged("POST /app/user/gift 200"));
    // My games: two recently played games deleted, then the rest; the collection in delete mode.
    EXPECT_TRUE(serverLogged("POST /app/user/delete_down_game 200"));
    EXPECT_NE(run.output.find("expect 完成\n  on JOVMyGameVC, tab 4 of 5"), std::string::npos) << run.output;
    EXPECT_TRUE(serverLogged("POST /app/gift/deleteGift 200"));
    EXPECT_TRUE(serverLogged("POST /app/user/send_sms 200"));
    EXPECT_TRUE(serverLogged("SMS code 123456 to 13800138000 (reg 5)"));
    EXPECT_TRUE(serverLogged("POST /app/gift/getgift 200"));
    EXPECT_TRUE(serverLogged("POST /app/gift/giftdetail 200"));
    // The video tab's liked videos: the logged-in account's list, one of them played full-screen.
    EXPECT_TRUE(serverLogged("POST /app/game/follow_list 200"));
    EXPECT_NE(run.output.find("shot 26k-video-liked-player\n  on JOVFollowViewController, tab 2 of 5"), std::string::npos) << run.output;
    // Back on the feed, the demo game's comments are liked, paged and written to.
    EXPECT_TRUE(serverLogged("POST /app/game/comment_follow 200"));
    EXPECT_TRUE(serverLogged("POST /app/game/comment 200"));
    ASSERT_EQ(demo->area<demo::GameArea>().comments().awaitingReview().size(), 1u);
    EXPECT_EQ(demo->area<demo::GameArea>().comments().awaitingReview()[0].commentId, "");
    // A new phone registered from the SMS login through the password and real-name steps, and its
    // password was reset through the recovery pages.
    EXPECT_NE(run.output.find("expect 账号：13500135000\n  on JOVTabMineVC, tab 4 of 5"), std::string::npos) << run.output;
    EXPECT_TRUE(serverLogged("POST /app/user/register 200"));
    EXPECT_TRUE(serverLogged("POST /app/user/sendCode 200"));
    EXPECT_TRUE(serverLogged("POST /app/user/forget_password 200"));
    // QQ and WeChat logged their users in with what their stand-ins handed back.
    EXPECT_NE(run.output.find("expect 账号：qq\n  on JOVTabMineVC, tab 4 of 5"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("expect 账号：wx\n  on JOVTabMineVC, tab 4 of 5"), std::string::npos) << run.output;
}

TEST_F(EndToEndTest, VideosSwipedFromALoopToOneThatIsMissingAndOnPlayWithoutAGStreamerComplaint)
{
    // The feed's second video answers 404.
    const auto videosFile = folder / "fixtures" / "videos.json";
    auto videos = nlohmann::json::parse(*platform::core::FileIO::read(videosFile));
    videos["videos"][1]["video_url"] = "{{BASE}}/videos/missing.webm";
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(videosFile, videos.dump(2)));
    serveWithSwitches({ { "trade_show", "0" }, { "video_show", "1" }, { "zhuanjin", "0" } });
    const auto run = runTour("videos", R"(swipe left
swipe left
tap 立即体验
expect 温馨提示
tap 同意
tap-tab 1
expect-video
# The first video plays: four seconds, then again from its start.
tap-at 187 420
wait 6
# From its second pass to the missing one, which fails and leaves its page as it was.
swipe up
wait 2
swipe up
expect-video
swipe down
wait 1
swipe down
expect-video
)");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("a video cannot play"), std::string::npos) << run.output;
    // GLib prints GStreamer's failed assertions and warnings as "GStreamer-CRITICAL **" and the like.
    for (const char* complaint : { "CRITICAL **", "WARNING **" })
        EXPECT_EQ(run.output.find(complaint), std::string::npos) << run.output;
    EXPECT_TRUE(serverLogged("GET /videos/missing.webm 404"));
}

TEST_F(EndToEndTest, AFailingTourEndsWithStatusOneTheStepAndTheWindowsOutlineAndStillDumps)
{
    serveWithSwitches(nlohmann::json::object());
    const auto run = runTour("failing", "# There is no tenth tab.\ntap-tab 9\nshot never\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("line 2 failed: tap-tab 9"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Window:\nWindow (0,0 375x812)"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("step 3"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(shotsFolder() / "never.png"));
    EXPECT_TRUE(run.dump.is_object() && run.dump.contains("window")) << run.output;
}

TEST_F(EndToEndTest, AnAppWithoutATourStopsInOrderWhenAskedAndWritesItsDump)
{
    serveWithSwitches(nlohmann::json::object());
    // Files of an earlier version, readable by every local user.
    const auto oldSettings = folder / "data" / "Library" / "Preferences" / "defaults.json";
    std::filesystem::create_directories(oldSettings.parent_path());
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(oldSettings, "{}", std::filesystem::perms(0644)));
    for (const auto& made : { folder / "data", folder / "data" / "Library", oldSettings.parent_path() })
        std::filesystem::permissions(made, std::filesystem::perms(0755));
    auto app = startApp("stopped", {});
    // The launch request shows that the app runs with its stop handling in place.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!serverLogged("POST /app/game/getModel 200") && std::chrono::steady_clock::now() < giveUpAt)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(serverLogged("POST /app/game/getModel 200"));
    app->signal(SIGTERM);
    const auto run = finish("stopped", *app);
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;
    EXPECT_FALSE(run.dump["topScreen"].is_null());
    EXPECT_EQ(run.dump["window"]["class"], "Window");

    // Everything in the data folder is the user's alone, what was there before included.
    std::size_t checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "data")) {
        const auto mode = entry.symlink_status().permissions();
        if (entry.is_symlink())
            continue;
        EXPECT_EQ(mode, entry.is_directory() ? std::filesystem::perms(0700) : std::filesystem::perms(0600)) << entry.path();
        ++checked;
    }
    EXPECT_EQ(std::filesystem::status(folder / "data").permissions(), std::filesystem::perms(0700));
    EXPECT_GT(checked, 3u);
}

TEST_F(EndToEndTest, ATourInterruptedByCtrlCSaysItStoppedWhereAndEndsWithStatus130)
{
    serveWithSwitches(nlohmann::json::object());
    const auto tourFile = folder / "long.tour";
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(tourFile, "wait 600\nexpect 不会到这里\n"));
    auto app = startApp("interrupted", { "--tour", tourFile.string() });
    // The step is under way: the app takes its stop in order from here on.
    std::optional<std::string> line;
    while ((line = app->readLine(120)) && line->find("step 1: wait 600") == std::string::npos) { }
    ASSERT_TRUE(line) << app->standardError();
    app->signal(SIGINT);
    const auto run = finish("interrupted", *app);
    EXPECT_EQ(run.status, 130) << run.output;
    EXPECT_NE(run.output.find("tour stopped at line 1: wait 600"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("tour failed"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("step 2"), std::string::npos) << run.output;
    // Stopped in order: what is on screen was still written.
    EXPECT_TRUE(run.dump.is_object() && run.dump.contains("window")) << run.output;
}

TEST_F(EndToEndTest, ACommandLineItCannotRunWithEndsWithStatusTwoAndSaysWhy)
{
    const auto aFile = folder / "a-file";
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(aFile, "not a folder"));
    // A writable data folder in which the settings cannot be kept.
    const auto blocked = folder / "blocked";
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(blocked / "Library" / "Preferences", "not a folder"));
    const auto badTour = folder / "bad.tour";
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(badTour, "wait 1\njump 3\n"));
    // A tour written in another encoding than UTF-8: "tap 领取" in GBK.
    const auto foreignTour = folder / "foreign.tour";
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(foreignTour, "wait 1\nwait 1\ntap \xc1\xec\xc8\xa1\n"));
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string why;
    };
    const Case cases[] = {
        { "a data folder that is a file", { "--headless", "--data", aFile.string() }, "cannot keep the app's files in" },
        { "a data folder whose settings folder is a file", { "--headless", "--data", blocked.string() },
            "cannot keep the app's files in \"" + (blocked / "Library" / "Preferences").string() + "\"" },
        { "a tour with a line that is no step", { "--headless", "--data", (folder / "data").string(), "--tour", badTour.string() },
            "bad.tour, line 2: unknown step: jump 3" },
        { "a tour with a line that is not UTF-8", { "--headless", "--data", (folder / "data").string(), "--tour", foreignTour.string() },
            "foreign.tour, line 3: not UTF-8 text: tap \xef\xbf\xbd" },
        { "an option it does not know", { "--fast" }, "unknown option --fast" },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        platform::testing::ChildProcess app(GAMEBOX_BINARY, item.arguments);
        EXPECT_EQ(app.waitForExit(60), 2);
        EXPECT_NE(app.standardError().find(item.why), std::string::npos) << app.standardError();
        EXPECT_EQ(app.standardOutput().find("step 1"), std::string::npos) << app.standardOutput();
    }
}

#include "app/AppDelegate.h"
#include "app/JOVGuideVC.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/store/CoreArchive.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "gift/GiftPackListView.h"
#include "mine/JOVAccountSettingVC.h"
#include "mine/JOVTabMineVC.h"
#include "platform/core/Application.h"
#include "platform/core/Pasteboard.h"
#include "platform/core/UserDefaults.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"
#include "tests/support/QuietTabs.h"
#include "video/JOVFollowBaseView.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using platform::testing::FakeReply;
using platform::testing::FakeRequest;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

constexpr char expiredMessage[] = "登录已过期，请重新登录";

nlohmann::json okReply(nlohmann::json data)
{
    return { { "code", 200 }, { "msg", "成功" }, { "data", std::move(data) } };
}

// An account as the server knows it: its login, its user record with everything a person would not
// want left behind, and one mark in each of its lists by which a screen showing them is told.
struct Account {
    std::string token;
    std::string userId;
    std::string account;
    std::string mark;
    std::string phone;
    std::string email;
    std::string realName;
    std::string idCard;

    nlohmann::json login() const { return { { "token", token }, { "user_id", userId }, { "account", account } }; }
    nlohmann::json record() const
    {
        return { { "user_id", userId }, { "account", account }, { "nickname", mark + "昵称" }, { "phone", phone }, { "email", email },
            { "real_name", realName }, { "idcard", idCard }, { "balance", mark == "甲" ? "12800.50" : "66.00" }, { "tip_count", 2 } };
    }
    // What no file of the data folder may hold once the account has logged out.
    std::vector<std::string> secrets() const { return { token, phone, email, realName, idCard, mark + "昵称" }; }
};

const Account wanjia { "tk-wanjia", "10001", "wanjia2024", "甲", "13800138000", "wanjia@example.com", "王小明", "110101199003074518" };
const Account xiaoyu { "tk-xiaoyu", "10002", "xiaoyu88", "乙", "13900139000", "xiaoyu@example.com", "李小雨", "110101199505051234" };

// Each read of a login's own data, answered with the account's own, told by its mark.
nlohmann::json accountsData(const std::string& path, const Account& who)
{
    const std::string& m = who.mark;
    if (path == "user/userinfo")
        return who.record();
    if (path == "user/gift") {
        const auto gift = [&](const std::string& id) {
            return nlohmann::json { { "id", id }, { "gift_id", id }, { "game_id", "1001" }, { "game_name", m + "的游戏" },
                { "gift_name", m + "的礼包" }, { "novice", "CODE-" + who.userId }, { "start_time", "2024-01-01" }, { "end_time", "2030-12-31" } };
        };
        return { { "received", nlohmann::json::array({ gift("71" + who.userId) }) }, { "overdue", nlohmann::json::array() } };
    }
    if (path == "user/myorder")
        return { { "data", nlohmann::json::array({ { { "game_name", m + "的账单" }, { "pay_amount", "648" }, { "pay_way", "1" },
                                { "pay_time", "2024-06-18 10:00" } } }) },
            { "total", "648" } };
    if (path == "user/get_tip_lists")
        return nlohmann::json::array({ { { "title", m + "的消息" }, { "content", m + "的消息内容" }, { "create_time", "2024-06-18" },
            { "jump_event", "0" } } });
    if (path == "User/my_cloud_game" || path == "user/my_down_game")
        return nlohmann::json::array({ { { "id", "8" + who.userId }, { "game_id", "1001" }, { "game_name", m + "的最近在玩" },
            { "features", m + "的特色" } } });
    if (path == "user/my_collect_game")
        return nlohmann::json::array({ { { "date", "2024-06-18" },
            { "list", nlohmann::json::array({ { { "id", "9" + who.userId }, { "game_id", "1002" }, { "game_name", m + "的收藏" } } }) } } });
    if (path == "user/bind_list")
        return nlohmann::json::array({ { { "game_name", m + "的绑币游戏" }, { "bind_balance", "36" } } });
    if (path == "cash_out/get_cash_out_set")
        return { { "tx_status", "1" }, { "app_recharge_switch", "1" } };
    if (path == "game/follow_list")
        return nlohmann::json::array({ { { "game_id", "1003" }, { "game_name", m + "的点赞视频" }, { "video_cover", "" } } });
    return nlohmann::json::object();
}

const std::vector<std::string> accountPaths { "user/userinfo", "user/gift", "user/myorder", "user/get_tip_lists", "User/my_cloud_game",
    "user/my_down_game", "user/my_collect_game", "user/bind_list", "cash_out/get_cash_out_set", "game/follow_list" };

// The whole app launched as a returning user opens it: the guide seen, the privacy terms agreed for
// this build, the feature switches of the last launch stored (the video tab on), maybe a login kept.
class LoginChangesInTheAppTest : public AppTest {
protected:
    LoginChangesInTheAppTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" }, { "CFBundleVersion", "7" },
            { "CFBundleShortVersionString", "1.2.0" } });
        const nlohmann::json switches = { { "model", "1" }, { "video_show", "1" } };
        JOVLoginInfoTools::savekGameGetModel(switches);
        JOVLoginInfoTools::saveUserAgreeTipsStatus("1");
        JOVLoginInfoTools::saveNewFeatureVersion();
        CoreArchive::setStr("7", JOVGuideVC::versionKey);
        auto& server = env.server();
        server.route("game/getModel", FakeReply::json(okReply(switches)));
        server.route("user/about_us", FakeReply::json(okReply({ { "ios_version", "1.2.0" } })));
        server.route("user/protocol", FakeReply::json(okReply({ { "post_title", "用户协议" }, { "url", "https://box.example/agreement" } })));
        server.route("game/open_adv", FakeReply::json(okReply({ { "data", "" } })));
        server.route("game/video_list", FakeReply::json(okReply(nlohmann::json::array())));
        server.route("user/thirdparty", FakeReply::json(okReply(nlohmann::json::object())));
        answerTabPagesEmpty(server);
        // The account's reads answer whoever the token names, and "1002" for a token the server
        // does not know (or has ended), or none.
        for (const auto& path : accountPaths) {
            server.route(path, [this, path](const FakeRequest& request) {
                const auto token = request.field("token");
                for (const Account* who : { &wanjia, &xiaoyu }) {
                    if (token == who->token && !endedTokens.contains(token))
                        return FakeReply::json(okReply(accountsData(path, *who)));
                }
                if (token.empty() && answersNobodyAsTheFirstAccount)
                    return FakeReply::json(okReply(accountsData(path, wanjia)));
                return FakeReply::json({ { "code", 1002 }, { "msg", expiredMessage } });
            });
        }
    }

    // A server of the operator's own that answers a read without a login as if it came from the
    // first account: the app must not count on hearing "1002".
    bool answersNobodyAsTheFirstAccount { false };
    // Logins the server has ended (a restart, a log-in elsewhere).
    std::set<std::string> endedTokens;

    void keepLogin(const Account& who) { JOVLoginInfoTools::saveUserLoginInfo(who.login()); }

    void launch()
    {
        delegate = std::make_shared<AppDelegate>();
        platform::core::Application::current().setDelegate(delegate);
        delegate->didFinishLaunching({});
        ui.pump();
        ui.advance(0.5);
        ui.advance(1.5);
    }

    // Replies held back come one round at a time, as many as were held when the round began, each
    // round a second and a little apart so that every toast is seen in exactly one round. So an
    // endless run of requests stays bounded here and shows in the counts.
    void playRounds(int rounds = 12)
    {
        for (int round = 0; round < rounds; ++round) {
            for (auto held = env.server().heldReplyCount(); held > 0; --held)
                env.server().deliverHeldReply(0);
            ui.pump();
            noteToasts();
            ui.advance(1.1);
        }
    }
    // The toasts on screen now; each lives a second.
    void noteToasts()
    {
        for (auto* toast : ui.findAll<JOVBaseTipsView>())
            toastsSeen.push_back(toast->label().text());
    }

    std::size_t asked(const std::string& path) { return env.server().requestsTo(path).size(); }
    long expiredToasts() const { return std::count(toastsSeen.begin(), toastsSeen.end(), std::string(expiredMessage)); }

    // The mine tab, then one of its entries.
    void openFromTheMineTab(const std::string& entry)
    {
        ASSERT_TRUE(ui.tapText("我的"));
        ui.advance(1);
        if (!entry.empty()) {
            ASSERT_TRUE(ui.tapText(entry)) << entry;
            ui.advance(1);
        }
    }
    void openTheLikedVideos()
    {
        ASSERT_TRUE(ui.tapTextOrName("my_tab_btn_video"));
        ui.advance(1);
        ASSERT_TRUE(ui.tapText("点赞"));
        ui.advance(1);
    }

    // The log-out of the account settings, reached from the mine tab's settings row.
    void logOutThroughTheSettings()
    {
        auto* stack = ui.topScreen()->navigationController();
        ASSERT_NE(stack, nullptr);
        stack->popToRootViewController(false);
        ui.pump();
        ASSERT_TRUE(ui.tapText("我的"));
        ui.advance(1);
        auto* mine = dynamic_cast<JOVTabMineVC*>(ui.topScreen());
        ASSERT_NE(mine, nullptr) << ui.outline();
        ASSERT_TRUE(ui.tap(*mine->setBtn()));
        ui.advance(1);
        auto* settings = dynamic_cast<JOVAccountSettingVC*>(ui.topScreen());
        ASSERT_NE(settings, nullptr) << ui.outline();
        ASSERT_TRUE(ui.scrollTo(*settings->tableView, { 0, 100000 }));
        ASSERT_TRUE(ui.tapText("退出登录"));
        ui.advance(1);
        ASSERT_FALSE(JOVLoginInfoTools::isLoggedIn());
    }

    // Every file of the data folder, settings and keychain included, as written to disk.
    std::string dataFolderText()
    {
        platform::core::UserDefaults::current().synchronize();
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(env.folder() / "data")) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        return all;
    }

    std::shared_ptr<AppDelegate> delegate;
    platform::testing::UiDriver ui { env };
    std::vector<std::string> toastsSeen;
};

// --- Reads answered "1002" ---

struct RefusedReadsCase {
    const char* name;
    // A login kept from the last launch that the server no longer knows.
    bool keepsALapsedLogin;
};

void PrintTo(const RefusedReadsCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedReadsTest : public LoginChangesInTheAppTest, public ::testing::WithParamInterface<RefusedReadsCase> { };

// A server that answers "1002" to the gift list and the liked videos when they come without a login
// it knows (and to the feed, the user record and every list of an account): the app asks each only a
// few times, whatever the user taps, shows at most the one "登录已过期" of the one login that ended, and
// every tap lands: the tab bar, the game tab's "礼包", the video tab's "点赞".
TEST_P(RefusedReadsTest, TheAppAsksAFewTimesAndTakesTaps)
{
    const auto& c = GetParam();
    auto& server = env.server();
    for (const char* path : { "gift/gift", "game/follow_list", "game/index" }) {
        server.route(path, [](const FakeRequest&) { return FakeReply::json({ { "code", 1002 }, { "msg", expiredMessage } }); });
    }
    if (c.keepsALapsedLogin)
        keepLogin({ "tk-lapsed", "10009", "old2023", "丙", "", "", "", "" });
    server.setHoldsReplies(true);
    launch();
    playRounds();

    ASSERT_TRUE(ui.tapText("礼包"));
    playRounds(3);
    EXPECT_NE(ui.find<GiftPackListView>(), nullptr);
    openTheLikedVideos();
    playRounds(3);
    EXPECT_NE(ui.find<JOVFollowBaseView>(), nullptr);
    ASSERT_TRUE(ui.drag(ui.find<JOVFollowBaseView>()->collectionView(), 0, 150));
    playRounds(3);
    openFromTheMineTab("");
    playRounds(3);
    EXPECT_NE(ui.findText("登录"), nullptr);
    ASSERT_TRUE(ui.tapText("游戏"));
    playRounds();

    for (const char* path : { "gift/gift", "game/follow_list", "game/index", "user/userinfo" })
        EXPECT_LE(asked(path), 3u) << path;
    EXPECT_EQ(asked("game/follow_list"), 0u) << "nobody's likes are not asked for";
    EXPECT_EQ(expiredToasts(), c.keepsALapsedLogin ? 1 : 0);
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
}

std::string refusedReadsName(const ::testing::TestParamInfo<RefusedReadsCase>& info)
{
    return info.param.keepsALapsedLogin ? "LapsedLogin" : "NobodyLoggedIn";
}

INSTANTIATE_TEST_SUITE_P(Logins, RefusedReadsTest,
    ::testing::Values(RefusedReadsCase { "nobody logged in", false }, RefusedReadsCase { "a login the server no longer knows", true }),
    refusedReadsName);

// --- A log-out while a read of the account is on its way ---

struct LateReadCase {
    const char* name;
    const char* path;
    // How the user comes to the screen that asks.
    std::function<void(LoginChangesInTheAppTest&)> open;
};

void PrintTo(const LateReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class LateReadTest : public LoginChangesInTheAppTest, public ::testing::WithParamInterface<LateReadCase> {
public:
    void openFrom(const std::string& entry) { openFromTheMineTab(entry); }
    void openLikes() { openTheLikedVideos(); }
};

// The user logs out in the account settings while the screen's read is on its way (its answer comes
// late, after the log-out). Afterwards no request for it goes out without a login, and the data folder
// holds nothing of the account: no token, phone, e-mail, name or ID-card number.
TEST_P(LateReadTest, ALogOutMeanwhileLeavesNothingOfTheAccount)
{
    const auto& c = GetParam();
    answersNobodyAsTheFirstAccount = true;
    keepLogin(wanjia);
    launch();
    env.server().setHoldsReplies(true);
    c.open(*this);
    ASSERT_GE(env.server().heldReplyCount(c.path), 1u) << c.path;
    logOutThroughTheSettings();
    env.server().setHoldsReplies(false);
    playRounds(4);

    for (const auto& request : env.server().requestsTo(c.path))
        EXPECT_EQ(request.field("token"), wanjia.token) << "asked with nobody logged in";
    EXPECT_FALSE(JOVLoginInfoTools::getUserInformation().isPresent());
    const auto disk = dataFolderText();
    for (const auto& secret : wanjia.secrets())
        EXPECT_EQ(disk.find(secret), std::string::npos) << secret;
}

const std::vector<LateReadCase> lateReads {
    { "the user record", "user/userinfo", [](auto& test) { static_cast<LateReadTest&>(test).openFrom(""); } },
    { "my gifts", "user/gift", [](auto& test) { static_cast<LateReadTest&>(test).openFrom("我的礼包"); } },
    { "my games", "user/my_down_game", [](auto& test) { static_cast<LateReadTest&>(test).openFrom("我的游戏"); } },
    { "the cloud games", "User/my_cloud_game", [](auto& test) { static_cast<LateReadTest&>(test).openFrom("我的游戏"); } },
    { "the collection", "user/my_collect_game", [](auto& test) { static_cast<LateReadTest&>(test).openFrom("我的游戏"); } },
    { "the bill", "user/myorder", [](auto& test) { static_cast<LateReadTest&>(test).openFrom("游戏账单"); } },
    { "the messages", "user/get_tip_lists", [](auto& test) { static_cast<LateReadTest&>(test).openFrom("消息中心"); } },
    { "the bound coins", "user/bind_list", [](auto& test) { static_cast<LateReadTest&>(test).openFrom("绑币"); } },
    { "the withdrawal settings", "cash_out/get_cash_out_set", [](auto& test) { static_cast<LateReadTest&>(test).openFrom("平台币"); } },
    { "the liked videos", "game/follow_list", [](auto& test) { static_cast<LateReadTest&>(test).openLikes(); } },
};

std::string lateReadName(const ::testing::TestParamInfo<LateReadCase>& info)
{
    std::string name = info.param.path;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Reads, LateReadTest, ::testing::ValuesIn(lateReads), lateReadName);

// --- A change of login with a screen of the account open ---

struct OpenScreenCase {
    const char* entry;
    // What the screen says when the account has nothing: never while it merely lost its rows.
    const char* emptyText;
    const char* name;
};

void PrintTo(const OpenScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class OpenScreenTest : public LoginChangesInTheAppTest, public ::testing::WithParamInterface<OpenScreenCase> {
protected:
    std::vector<std::string> shown() const { return ui.visibleTexts(); }
    bool showsMarkOf(const Account& who) const
    {
        for (const auto& text : shown()) {
            if (text.find(who.mark + "的") != std::string::npos || text.find(who.mark + "昵称") != std::string::npos)
                return true;
        }
        return false;
    }
    // Taps every "复制" shown: the pasteboard holds what the last one copied.
    void copyEverything()
    {
        for (auto* copy : ui.findAllText("复制"))
            ui.tap(*copy);
        ui.advance(1.5);
    }
};

// A screen of the account open when the login ends, and when another account logs in: at once it
// shows nothing of the account that went, copies none of its codes, and does not call itself empty;
// then it shows the new account's own.
TEST_P(OpenScreenTest, ShowsNothingOfTheAccountThatWent)
{
    const auto& c = GetParam();
    keepLogin(wanjia);
    launch();
    openFromTheMineTab(c.entry);
    playRounds(2);
    ASSERT_TRUE(showsMarkOf(wanjia)) << ui.outline();
    auto* screen = ui.topScreen();

    // The login ends: the server no longer knows it, and says so to the next read of the account,
    // the user record the tab roots ask for.
    platform::core::Pasteboard::current().setString("");
    endedTokens.insert(wanjia.token);
    RequestHttpEngine::requestForkUserUserInfo();
    ui.pump();
    noteToasts();
    ASSERT_FALSE(JOVLoginInfoTools::isLoggedIn());
    ASSERT_EQ(ui.topScreen(), screen);
    EXPECT_FALSE(showsMarkOf(wanjia)) << ui.outline();
    EXPECT_THAT(shown(), Not(Contains(std::string(c.emptyText))));
    copyEverything();
    EXPECT_EQ(platform::core::Pasteboard::current().string().value_or(""), "");
    playRounds(2);
    EXPECT_FALSE(showsMarkOf(wanjia));
    EXPECT_THAT(shown(), Not(Contains(std::string(c.emptyText))));
    EXPECT_EQ(expiredToasts(), 1) << "one ended login, one word of it";

    // Another account logs in, as the login screens store it.
    JOVLoginInfoTools::saveUserLoginInfo(xiaoyu.login());
    ui.pump();
    EXPECT_FALSE(showsMarkOf(wanjia));
    playRounds(2);
    EXPECT_FALSE(showsMarkOf(wanjia)) << ui.outline();
    EXPECT_TRUE(showsMarkOf(xiaoyu)) << ui.outline();
    copyEverything();
    EXPECT_EQ(platform::core::Pasteboard::current().string().value_or("").find("CODE-" + wanjia.userId), std::string::npos);
}

const std::vector<OpenScreenCase> openScreens {
    { "我的礼包", "~空空如也~", "MyGifts" },
    { "游戏账单", "~空空如也~", "Bill" },
    { "消息中心", "暂无消息", "Messages" },
    { "我的游戏", "~空空如也~", "MyGames" },
    { "绑币", "~空空如也~", "BoundCoins" },
    { "", "~空空如也~", "MineTab" },
};

std::string openScreenName(const ::testing::TestParamInfo<OpenScreenCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, OpenScreenTest, ::testing::ValuesIn(openScreens), openScreenName);

} // namespace

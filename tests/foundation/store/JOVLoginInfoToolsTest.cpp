#include "foundation/store/CoreArchive.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/core/Keychain.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>

#include <functional>

using namespace platform::core;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr char loginChanged[] = "kJOVCenterUserInfoChange";
constexpr char accountLoginChanged[] = "kRURAVOAccountLoginInfoNotification";
constexpr char userInfoChanged[] = "kDAZADAINFOForUserInfoChange";

// The record replies as the server sends them; tests change them field by field.
const json loginReply = json::parse(R"({"account": "player1", "password": "", "balance": 12.5,
    "head_img": "https://img.example/a.png", "nickname": "玩家", "token": "tok-1", "user_id": 42,
    "is_register": "0"})");
const json userReply = json::parse(R"({"account": "player1", "balance": 128.5, "tip_count": 3, "vip_level": "2",
    "receive_address": {"address_name": "Li", "address_phone": "13800138000",
                        "consignee_address": "Guangdong", "address_detail": "No. 100"}})");
const json appReply = json::parse(R"({"app_name": "Box", "ios_version": "2.0"})");
const json switchReply = json::parse(R"({"model": "3", "trade_show": "1"})");
const json protocolReply = json::parse(R"({"post_title": "User agreement", "url": "https://a.example/u"})");

class JOVLoginInfoToolsTest : public platform::testing::EnvironmentTest {
protected:
    static std::vector<std::string> notices()
    {
        std::vector<std::string> names;
        for (const auto& notice : NotificationCenter::current().history())
            names.push_back(notice.name);
        return names;
    }

    // A login stored and announced, with the history cleared after.
    void logIn(const json& reply = loginReply)
    {
        JOVLoginInfoTools::saveUserLoginInfo(reply);
        env.pump();
        NotificationCenter::current().clearHistory();
    }

    // Silences the store's expected warnings.
    platform::testing::CapturedLog quiet;
};

// Each record the store keeps, with its save, its read (as JSON, to compare) and its key.
struct RecordKind {
    const char* key;
    std::function<void(const json&)> save;
    std::function<std::optional<json>()> read;
    json reply;
};

template<typename Record>
std::optional<json> asJson(const OptionalRecord<Record>& record)
{
    if (!record)
        return std::nullopt;
    return JsonRecord::write(*record);
}

std::vector<RecordKind> recordKinds()
{
    using T = JOVLoginInfoTools;
    return {
        { "kRURAVOUserInformation", T::saveUserInfo, [] { return asJson(T::getUserInformation()); }, userReply },
        { "kRURAVOBaseAPPInfomation", T::saveIndexAppInfo, [] { return asJson(T::getIndexAppInformation()); },
            appReply },
        { "kJOVGameGetModelInfomation", T::savekGameGetModel, [] { return asJson(T::getkGameGetModel()); },
            switchReply },
        { "kJOVUserProtocolModelNotification", T::saveJOVUserProtocolModel,
            [] { return asJson(T::getJOVUserProtocolModel()); }, protocolReply },
        { "kRURAVOAccountLoginInfo", T::saveUserLoginInfo, [] { return asJson(T::getUserLoginInfo()); },
            loginReply },
    };
}

} // namespace

TEST_F(JOVLoginInfoToolsTest, ALoginSurvivesARestartOfTheStore)
{
    JOVLoginInfoTools::saveUserLoginInfo(loginReply);
    env.relaunchDefaults();

    const auto login = JOVLoginInfoTools::getUserLoginInfo();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->account, "player1");
    EXPECT_EQ(login->user_id, "42");
    EXPECT_EQ(login->balance, "12.5");
    EXPECT_EQ(login->token, "tok-1");
    EXPECT_EQ(login->password, "");
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), "tok-1");
    EXPECT_EQ(JOVLoginInfoTools::getUserAccountName(), "player1");
    EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn());

    // Kept as the server's JSON text, not as an object of the defaults file.
    const auto stored = UserDefaults::current().stringForKey("kRURAVOAccountLoginInfo");
    ASSERT_TRUE(stored);
    EXPECT_EQ(json::parse(*stored), loginReply);
}

TEST_F(JOVLoginInfoToolsTest, LoginNoticesArriveInOrderAfterTheCurrentTask)
{
    std::vector<std::string> events;
    auto first = NotificationCenter::current().addObserver(loginChanged, [&](const Notification&) {
        events.push_back(std::string(loginChanged) + (JOVLoginInfoTools::isLoggedIn() ? " logged in" : " logged out"));
    });
    auto second = NotificationCenter::current().addObserver(accountLoginChanged,
        [&](const Notification& notice) {
            events.push_back(accountLoginChanged);
            EXPECT_EQ(notice.sender, nullptr);
            EXPECT_EQ(notice.userInfo, json::object());
        });

    MainQueue::post([&] {
        JOVLoginInfoTools::saveUserLoginInfo(loginReply);
        events.push_back("saved");
    });
    MainQueue::post([&] { events.push_back("task queued before the save"); });
    env.pump();

    EXPECT_THAT(events, ElementsAre("saved", "task queued before the save",
                            std::string(loginChanged) + " logged in", accountLoginChanged));
}

TEST_F(JOVLoginInfoToolsTest, NothingIsPostedDuringTheSaveOfALogin)
{
    JOVLoginInfoTools::saveUserLoginInfo(loginReply);
    EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn());
    EXPECT_THAT(notices(), IsEmpty());
    env.pump();
    EXPECT_THAT(notices(), ElementsAre(loginChanged, accountLoginChanged));
}

TEST_F(JOVLoginInfoToolsTest, ALoginWithoutATokenIsStoredButLoggedOut)
{
    auto reply = loginReply;
    reply.erase("token");
    JOVLoginInfoTools::saveUserLoginInfo(reply);
    env.pump();

    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), "");
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
    EXPECT_TRUE(JOVLoginInfoTools::getUserLoginInfo());
    EXPECT_THAT(notices(), ElementsAre(loginChanged, accountLoginChanged));
}

TEST_F(JOVLoginInfoToolsTest, ALoginThatIsNotAnObjectChangesNothing)
{
    logIn();
    for (const auto& value : { json(nullptr), json("tok-2"), json(5), json::array({ loginReply }) }) {
        SCOPED_TRACE(value.dump());
        JOVLoginInfoTools::saveUserLoginInfo(value);
        env.pump();
        EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), "tok-1");
        EXPECT_EQ(JOVLoginInfoTools::getUserAccountName(), "player1");
        EXPECT_EQ(JOVLoginInfoTools::getUserLoginInfo()->token, "tok-1");
        EXPECT_THAT(notices(), IsEmpty());
    }
}

TEST_F(JOVLoginInfoToolsTest, RemovingTheLoginKeepsEverythingElseAndPostsAtOnce)
{
    logIn();
    JOVLoginInfoTools::saveUserInfo(userReply);
    JOVLoginInfoTools::saveIndexAppInfo(appReply);
    JOVLoginInfoTools::savekGameGetModel(switchReply);
    JOVLoginInfoTools::saveJOVUserProtocolModel(protocolReply);
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    JOVLoginInfoTools::saveYKAccount("guest7");
    JOVLoginInfoTools::saveUserAgreeTipsStatus("1");
    JOVLoginInfoTools::saveNewFeatureVersion();
    CoreArchive::setStr("9", "kGuideNewFeatureVersionKey");
    NotificationCenter::current().clearHistory();

    JOVLoginInfoTools::removeLoginInfo();
    EXPECT_THAT(notices(), ElementsAre(loginChanged, accountLoginChanged));

    // Read after a restart too: the removal must be on disk, not only in memory.
    for (const bool restarted : { false, true }) {
        SCOPED_TRACE(restarted ? "after a restart" : "at once");
        if (restarted)
            env.relaunchDefaults();
        EXPECT_FALSE(JOVLoginInfoTools::getUserLoginInfo());
        EXPECT_FALSE(JOVLoginInfoTools::getUserInformation());
        EXPECT_FALSE(JOVLoginInfoTools::getUserInfomationToken().isPresent());
        EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());

        EXPECT_EQ(JOVLoginInfoTools::getUserAccountName(), "player1");
        EXPECT_EQ(JOVLoginInfoTools::getkGameGetModel()->trade_show, "1");
        EXPECT_EQ(JOVLoginInfoTools::getIndexAppInformation()->app_name, "Box");
        EXPECT_EQ(JOVLoginInfoTools::getJOVUserProtocolModel()->post_title, "User agreement");
        EXPECT_EQ(JOVLoginInfoTools::getAPPBaseModelStatus(), "2");
        EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "guest7");
        EXPECT_EQ(JOVLoginInfoTools::getUserAgreeTipsStatus(), "1");
        EXPECT_TRUE(JOVLoginInfoTools::getNewFeatureVersion().isPresent());
        EXPECT_EQ(CoreArchive::strForKey("kGuideNewFeatureVersionKey"), "9");
    }
    env.pump();
    EXPECT_THAT(notices(), ElementsAre(loginChanged, accountLoginChanged));
}

// A user record is the logged-in user's own: with nobody logged in, or naming another user than the
// stored login (by user id, else by account name), nothing of it is kept, its phone and ID-card number
// least of all, and no screen hears of it.
TEST_F(JOVLoginInfoToolsTest, AUserRecordIsKeptOnlyForTheUserLoggedIn)
{
    const json phoneAndCard = { { "phone", "13800138000" }, { "idcard", "110101199003074518" } };
    const auto record = [&](const json& names) {
        auto user = phoneAndCard;
        user.update(names);
        return user;
    };
    struct Case {
        const char* name;
        json login;
        json user;
        bool kept;
    };
    const Case cases[] = {
        { "nobody logged in", nullptr, record({ { "user_id", 42 }, { "account", "player1" } }), false },
        { "a login without a token", { { "account", "player1" }, { "user_id", 42 } }, record({ { "user_id", 42 } }), false },
        { "another user id", loginReply, record({ { "user_id", 43 }, { "account", "player1" } }), false },
        { "another account, no user id", loginReply, record({ { "account", "xiaoyu88" } }), false },
        { "the same user id, the account renamed", loginReply, record({ { "user_id", "42" }, { "account", "player2" } }), true },
        { "the same account", loginReply, record({ { "account", "player1" } }), true },
        { "naming no one", loginReply, phoneAndCard, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JOVLoginInfoTools::removeLoginInfo();
        if (!c.login.is_null())
            logIn(c.login);
        NotificationCenter::current().clearHistory();
        JOVLoginInfoTools::saveUserInfo(c.user);
        EXPECT_EQ(JOVLoginInfoTools::getUserInformation().isPresent(), c.kept);
        EXPECT_EQ(UserDefaults::current().stringForKey("kRURAVOUserInformation").has_value(), c.kept);
        EXPECT_EQ(notices().size(), c.kept ? 1u : 0u);
    }
}

// A login of another user takes the record of the user before it away; a login of the same user (a
// renewed token, a changed password) keeps it until the next record comes.
TEST_F(JOVLoginInfoToolsTest, ALoginOfAnotherUserTakesTheOldUsersRecordAway)
{
    logIn();
    JOVLoginInfoTools::saveUserInfo({ { "user_id", 42 }, { "phone", "13800138000" } });
    auto renewed = loginReply;
    renewed["token"] = "tok-2";
    logIn(renewed);
    EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->phone, "13800138000");

    auto other = loginReply;
    other["token"] = "tok-3";
    other["user_id"] = 43;
    other["account"] = "xiaoyu88";
    JOVLoginInfoTools::saveUserLoginInfo(other);
    EXPECT_FALSE(JOVLoginInfoTools::getUserInformation().isPresent());
    EXPECT_FALSE(UserDefaults::current().stringForKey("kRURAVOUserInformation").has_value());
}

// With no login stored there is nothing to end: no notice, and what the web pages hold stays.
TEST_F(JOVLoginInfoToolsTest, RemovingNoLoginChangesNothing)
{
    JOVLoginInfoTools::saveYKAccount("guest7");
    NotificationCenter::current().clearHistory();
    EXPECT_EQ(JOVLoginInfoTools::removeLoginInfo(), JOVLoginInfoTools::EndedLogin::written);
    env.pump();
    EXPECT_THAT(notices(), IsEmpty());
    EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "guest7");

    // A login record without a token is a login to end.
    JOVLoginInfoTools::saveUserLoginInfo({ { "account", "player1" } });
    env.pump();
    NotificationCenter::current().clearHistory();
    JOVLoginInfoTools::removeLoginInfo();
    EXPECT_THAT(notices(), ElementsAre(loginChanged, accountLoginChanged));
}

// A log-out whose settings write fails must not come back at the next launch. A write refused once is
// made again before the app ends; one that fails to the end leaves the login in the settings file, and
// the keychain, a store of its own, keeps which login ended, so that the next launch ends it before
// anything reads it. Only with the keychain failing too may the login come back, and the log-out says
// so.
TEST_F(JOVLoginInfoToolsTest, ALogOutWhoseWriteFailsNeverComesBackAtTheNextLaunch)
{
    struct Case {
        const char* name;
        bool failsToTheEnd;
        bool keychainFails;
        JOVLoginInfoTools::EndedLogin told;
        bool loggedInAtTheNextLaunch;
    };
    const Case cases[] = {
        { "one refused write", false, false, JOVLoginInfoTools::EndedLogin::keptByKeychain, false },
        { "writes failing to the end", true, false, JOVLoginInfoTools::EndedLogin::keptByKeychain, false },
        { "the keychain failing too", true, true, JOVLoginInfoTools::EndedLogin::notKept, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        env.pump();
        UserDefaults::current().setFailsWrites(true);
        Keychain::current().setFailsWrites(c.keychainFails);
        EXPECT_EQ(JOVLoginInfoTools::removeLoginInfo(), c.told);
        EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn()) << "gone for this run whatever the disk says";
        env.pump();
        if (!c.failsToTheEnd)
            UserDefaults::current().setFailsWrites(false);
        Keychain::current().setFailsWrites(false);

        // The next launch, as the app delegate starts it.
        env.relaunchDefaults();
        JOVLoginInfoTools::forgetLoginEndedEarlier();
        EXPECT_EQ(JOVLoginInfoTools::isLoggedIn(), c.loggedInAtTheNextLaunch);
        env.relaunchDefaults();
        JOVLoginInfoTools::forgetLoginEndedEarlier();
        EXPECT_EQ(JOVLoginInfoTools::isLoggedIn(), c.loggedInAtTheNextLaunch) << "and at the launch after";
        JOVLoginInfoTools::removeLoginInfo();
        env.pump();
    }

    // A login made after the failed log-out is the user's, and stays.
    logIn();
    UserDefaults::current().setFailsWrites(true);
    JOVLoginInfoTools::removeLoginInfo();
    UserDefaults::current().setFailsWrites(false);
    logIn({ { "token", "tok-2" }, { "user_id", 43 }, { "account", "player2" } });
    env.relaunchDefaults();
    JOVLoginInfoTools::forgetLoginEndedEarlier();
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), "tok-2");
}

TEST_F(JOVLoginInfoToolsTest, SavingTheUserRecordPostsBeforeReturning)
{
    logIn();
    bool storedWhenHeard = false;
    auto observation = NotificationCenter::current().addObserver(userInfoChanged, [&](const Notification&) {
        storedWhenHeard = JOVLoginInfoTools::getUserInformation().isPresent();
    });

    JOVLoginInfoTools::saveUserInfo(userReply);
    EXPECT_THAT(notices(), ElementsAre(userInfoChanged));
    EXPECT_TRUE(storedWhenHeard);

    const auto user = JOVLoginInfoTools::getUserInformation();
    EXPECT_EQ(user->balance, "128.5");
    EXPECT_EQ(user->tip_count, "3");
    EXPECT_EQ(user->addressModel->address_detail, "No. 100");
}

TEST_F(JOVLoginInfoToolsTest, RecordsAreStoredAsTheServersJsonText)
{
    logIn();
    for (const auto& kind : recordKinds()) {
        SCOPED_TRACE(kind.key);
        kind.save(kind.reply);
        const auto stored = UserDefaults::current().stringForKey(kind.key);
        ASSERT_TRUE(stored);
        EXPECT_EQ(json::parse(*stored), kind.reply);
        EXPECT_TRUE(kind.read());
    }
}

TEST_F(JOVLoginInfoToolsTest, SavingSomethingThatIsNotAnObjectKeepsTheOldContent)
{
    // The last is an object, but larger than any record can be.
    const json notObjects[] = { nullptr, "text", 12, json::array({ 1, 2 }), json::object({ { "bad", "\xff" } }),
        json::object({ { "nickname", std::string(JOVLoginInfoTools::maximumRecordBytes, 'x') } }) };
    for (const auto& kind : recordKinds()) {
        SCOPED_TRACE(kind.key);
        kind.save(kind.reply);
        env.pump();
        const auto before = kind.read();
        NotificationCenter::current().clearHistory();
        for (const auto& value : notObjects) {
            SCOPED_TRACE(value.dump(-1, ' ', false, json::error_handler_t::replace));
            kind.save(value);
            env.pump();
            EXPECT_EQ(kind.read(), before);
        }
        EXPECT_THAT(notices(), IsEmpty());
    }
}

TEST_F(JOVLoginInfoToolsTest, AStoredTextThatIsNotARecordReadsAsNoRecord)
{
    const std::vector<json> damaged = { "{\"account\": \"play", "", "not json", "[{\"account\": \"a\"}]", "12",
        "\"text\"", json::object({ { "account", "stored as an object, not as text" } }) };
    for (const auto& kind : recordKinds()) {
        SCOPED_TRACE(kind.key);
        for (const auto& value : damaged) {
            SCOPED_TRACE(value.dump());
            UserDefaults::current().setObject(kind.key, value);
            EXPECT_EQ(kind.read(), std::nullopt);
        }
    }
}

TEST_F(JOVLoginInfoToolsTest, AFreshInstallHoldsNothing)
{
    EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "");
    EXPECT_FALSE(JOVLoginInfoTools::getUserInfomationToken().isPresent());
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
    EXPECT_FALSE(JOVLoginInfoTools::getUserAccountName().isPresent());
    EXPECT_FALSE(JOVLoginInfoTools::getAPPBaseModelStatus().isPresent());
    EXPECT_FALSE(JOVLoginInfoTools::getUserAgreeTipsStatus().isPresent());
    EXPECT_FALSE(JOVLoginInfoTools::getNewFeatureVersion().isPresent());
    for (const auto& kind : recordKinds()) {
        SCOPED_TRACE(kind.key);
        EXPECT_EQ(kind.read(), std::nullopt);
    }
    // A missing record reads as one whose every field is empty.
    EXPECT_EQ(JOVLoginInfoTools::getUserLoginInfo()->user_id.str(), "");
}

TEST_F(JOVLoginInfoToolsTest, LoggedInExactlyWhenTheStoredTokenIsNotEmpty)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool loggedIn;
    };
    const Case cases[] = {
        { "no token stored", [] { }, false },
        { "an empty token", [] { JOVLoginInfoTools::saveUserInfomationToken(json::object({ { "token", "" } })); },
            false },
        { "a null token", [] { JOVLoginInfoTools::saveUserInfomationToken(json::object({ { "token", nullptr } })); },
            false },
        { "a token of the wrong kind",
            [] { JOVLoginInfoTools::saveUserInfomationToken(json::object({ { "token", { { "v", 1 } } } })); }, false },
        { "a token", [] { JOVLoginInfoTools::saveUserInfomationToken(json::object({ { "token", "t" } })); }, true },
        { "a numeric token", [] { JOVLoginInfoTools::saveUserInfomationToken(json::object({ { "token", 7 } })); },
            true },
        { "a token without a login record",
            [] {
                JOVLoginInfoTools::saveUserLoginInfo(loginReply);
                UserDefaults::current().removeObjectForKey("kRURAVOAccountLoginInfo");
            },
            true },
        { "a login record without a token",
            [] {
                JOVLoginInfoTools::saveUserLoginInfo(loginReply);
                UserDefaults::current().removeObjectForKey("kRURAVOUserInfomationToken");
            },
            false },
    };
    for (const auto& [name, arrange, loggedIn] : cases) {
        SCOPED_TRACE(name);
        UserDefaults::current().removeObjectForKey("kRURAVOUserInfomationToken");
        UserDefaults::current().removeObjectForKey("kRURAVOAccountLoginInfo");
        arrange();
        EXPECT_EQ(JOVLoginInfoTools::isLoggedIn(), loggedIn);
    }
}

TEST_F(JOVLoginInfoToolsTest, TokenAndAccountNameTakeTheEntryAsText)
{
    JOVLoginInfoTools::saveUserInfomationToken(json::object({ { "token", 123 } }));
    JOVLoginInfoTools::saveUserAccountName(json::object({ { "account", nullptr } }));
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), "123");
    EXPECT_EQ(JOVLoginInfoTools::getUserAccountName(), "");

    JOVLoginInfoTools::saveUserAccountName(json::object({ { "account", "player2" } }));
    JOVLoginInfoTools::saveUserInfomationToken(json::object());
    EXPECT_EQ(JOVLoginInfoTools::getUserAccountName(), "player2");
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), "");
}

TEST_F(JOVLoginInfoToolsTest, PlainValuesAreStoredUnchangedUnderTheirKeys)
{
    env.setBundleSettings({ { "CFBundleVersion", "37" } });
    JOVLoginInfoTools::saveNewFeatureVersion();
    JOVLoginInfoTools::saveUserAgreeTipsStatus("1");
    JOVLoginInfoTools::saveAPPBaseModelStatus("");
    JOVLoginInfoTools::saveYKAccount("guest7");
    NotificationCenter::current().clearHistory();
    env.relaunchDefaults();

    auto& defaults = UserDefaults::current();
    EXPECT_EQ(defaults.stringForKey("kJOVNewFeatureVersionKey"), "37");
    EXPECT_EQ(defaults.stringForKey("kJOVUserAgreeTipsStatus"), "1");
    EXPECT_EQ(defaults.stringForKey("kRURAVOBaseModelStatus"), "");
    EXPECT_EQ(defaults.stringForKey("kRURAVOYkLoginAccount"), "guest7");
    EXPECT_EQ(JOVLoginInfoTools::getNewFeatureVersion(), "37");
    EXPECT_EQ(JOVLoginInfoTools::getUserAgreeTipsStatus(), "1");
    EXPECT_EQ(JOVLoginInfoTools::getAPPBaseModelStatus(), "");
    EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "guest7");
    EXPECT_THAT(notices(), IsEmpty());
}

TEST_F(JOVLoginInfoToolsTest, ABundleWithoutABuildStoresTheEmptyBuild)
{
    JOVLoginInfoTools::saveNewFeatureVersion();
    EXPECT_EQ(JOVLoginInfoTools::getNewFeatureVersion(), "");
}

TEST_F(JOVLoginInfoToolsTest, ConvertsObjectsToJsonTextAndBack)
{
    const auto object = json::parse(R"({"a": 1, "b": ["x", null], "c": {"d": "文字"}})");
    const auto text = JOVLoginInfoTools::convertNSDictionaryToJsonString(object);
    ASSERT_TRUE(text.isPresent());
    EXPECT_NE(text.str().find('\n'), std::string::npos) << "pretty-printed";
    EXPECT_EQ(JOVLoginInfoTools::convertJsonStringToNSDictionary(text), object);
    EXPECT_EQ(JOVLoginInfoTools::convertJsonStringToNSDictionary(
                  JOVLoginInfoTools::convertNSDictionaryToJsonString(json::array({ 1 }))),
        json::array({ 1 }));

    for (const auto& value : { json(nullptr), json("x"), json(3), json(true), json::object({ { "s", "\xc3" } }) }) {
        SCOPED_TRACE(value.dump(-1, ' ', false, json::error_handler_t::replace));
        EXPECT_FALSE(JOVLoginInfoTools::convertNSDictionaryToJsonString(value).isPresent());
    }
    for (const Text& value : { Text(), Text(""), Text("{\"a\": "), Text("\"x\""), Text("3"), Text("null") }) {
        SCOPED_TRACE(value);
        EXPECT_EQ(JOVLoginInfoTools::convertJsonStringToNSDictionary(value), std::nullopt);
    }
}

TEST_F(JOVLoginInfoToolsTest, CoreArchiveKeepsTextsAcrossARestart)
{
    EXPECT_FALSE(CoreArchive::strForKey("kGuideNewFeatureVersionKey").isPresent());
    CoreArchive::setStr("37", "kGuideNewFeatureVersionKey");
    CoreArchive::setStr("", "kOther");
    env.relaunchDefaults();
    EXPECT_EQ(CoreArchive::strForKey("kGuideNewFeatureVersionKey"), "37");
    EXPECT_EQ(CoreArchive::strForKey("kOther"), "");
}

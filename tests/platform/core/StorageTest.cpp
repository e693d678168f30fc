/*
 * Checks what is kept on disk: user defaults, keychain items, and the bundle's settings and
 * folders. The tests change a store through its current object, or change the files behind its
 * back, and then read the result again. Relaunching the defaults ends one store and starts another
 * on the same file, so tests ask for the current object anew afterwards. Switches that make writes
 * fail stand in for a broken disk.
 */
#include "platform/core/Bundle.h"
#include "platform/core/FileIO.h"
#include "platform/core/Keychain.h"
#include "platform/core/Log.h"
#include "platform/core/UserDefaults.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sys/stat.h>

using namespace platform::core;
using platform::testing::EnvironmentTest;
using ::testing::ElementsAre;

using StorageTest = EnvironmentTest;

TEST_F(StorageTest, DefaultsSurviveARelaunch)
{
    UserDefaults::current().setString("kToken", "abc");
    UserDefaults::current().setObject("kRecord", { { "id", 7 } });
    UserDefaults::current().setString("kGone", "x");
    UserDefaults::current().removeObjectForKey("kGone");

    // No turn has ended since the changes, so they reach the file only because the old store
    // writes them as it ends.
    env.relaunchDefaults();
    auto& defaults = UserDefaults::current();
    EXPECT_EQ(defaults.stringForKey("kToken"), "abc");
    EXPECT_EQ(defaults.objectForKey("kRecord")["id"], 7);
    EXPECT_FALSE(defaults.hasKey("kGone"));
}

// The changes of one turn are written together as the turn ends: a process killed right after that
// turn, with no chance to write anything more, still finds them on its next launch.
TEST_F(StorageTest, ATurnsChangesSurviveAKillRightAfterTheTurn)
{
    UserDefaults::current().setString("kEarlier", "kept");
    env.pump();

    // The block runs in a child process, so its changes never reach this process's memory and the
    // file is the only link between the two. SIGKILL cannot be caught, which rules out a last
    // write from a destructor or an exit handler.
    EXPECT_EXIT(
        {
            auto& defaults = UserDefaults::current();
            defaults.setString("kToken", "abc");
            defaults.setObject("kRecord", { { "id", 7 } });
            defaults.removeObjectForKey("kEarlier");
            env.pump();
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    // A separate store on the same path reads what the child left. "kEarlier" was on disk before
    // the child started, so its absence shows that removals are written as well.
    const UserDefaults relaunched(UserDefaults::current().file());
    EXPECT_EQ(relaunched.stringForKey("kToken"), "abc");
    EXPECT_EQ(relaunched.objectForKey("kRecord")["id"], 7);
    EXPECT_FALSE(relaunched.hasKey("kEarlier"));
}

// A write that fails (a full disk, an I/O error) is not forgotten: what it should have written goes
// with the next change, and before the store ends; in between, the end of each turn does not try it
// again and again.
TEST_F(StorageTest, AFailedWriteIsTriedAgainAtTheNextChangeAndBeforeTheStoreEnds)
{
    platform::testing::CapturedLog log;
    auto& defaults = UserDefaults::current();
    defaults.setString("kToken", "abc");
    env.pump();
    // Opens a new store on the file at each call, so it shows what is on disk and not what the
    // store under test holds in memory.
    const auto onDisk = [&defaults](const char* key) { return UserDefaults(defaults.file()).stringForKey(key); };
    ASSERT_EQ(onDisk("kToken"), "abc");

    defaults.setFailsWrites(true);
    defaults.removeObjectForKey("kToken");
    env.pump();
    env.pump();
    env.pump();
    EXPECT_EQ(onDisk("kToken"), "abc") << "the write failed";
    const auto failures = [&log] {
        const auto lines = log.lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.find("could not be written") != std::string::npos; });
    };
    // Three turns ended after the removal, but only the first tried to write. Each attempt logs a
    // line, so the count of lines is the count of attempts.
    EXPECT_EQ(failures(), 1) << "tried once, not at every turn";
    // Asking outright does try again at once, and the result tells the caller that it failed. It
    // comes after the count above, which its own log line would upset.
    EXPECT_FALSE(defaults.synchronize());

    // The disk is back: the next change writes what the failed write held too.
    defaults.setFailsWrites(false);
    env.pump();
    EXPECT_EQ(onDisk("kToken"), "abc") << "nothing changed since: nothing was tried";
    defaults.setString("kMode", "2");
    env.pump();
    // Only "kMode" was changed in this turn. The earlier removal goes with it, so a write carries
    // the whole state and not just the latest change.
    EXPECT_FALSE(onDisk("kToken"));
    EXPECT_EQ(onDisk("kMode"), "2");

    // Or, without a change, before the store ends.
    defaults.setFailsWrites(true);
    defaults.removeObjectForKey("kMode");
    env.pump();
    EXPECT_EQ(onDisk("kMode"), "2");
    defaults.setFailsWrites(false);
    // The old store still holds the removal that failed, and writes it as it ends. The new store
    // then finds no "kMode".
    env.relaunchDefaults();
    EXPECT_FALSE(UserDefaults::current().hasKey("kMode"));
}

TEST_F(StorageTest, RegistrationDomainIsAFallbackThatIsNeverWritten)
{
    auto& defaults = UserDefaults::current();
    // The test goes through the order of lookup: the registered value answers at first, a set
    // value hides it, and removing that one uncovers it again.
    defaults.registerDefaults({ { "UserAgent", "Agent/1" } });
    EXPECT_EQ(defaults.stringForKey("UserAgent"), "Agent/1");
    defaults.setString("UserAgent", "Mine");
    EXPECT_EQ(defaults.stringForKey("UserAgent"), "Mine");
    defaults.removeObjectForKey("UserAgent");
    EXPECT_EQ(defaults.stringForKey("UserAgent"), "Agent/1");

    env.relaunchDefaults();
    // The new store has registered nothing, so the key could only come from the file. Its absence
    // shows that the fallback was not saved.
    EXPECT_FALSE(UserDefaults::current().hasKey("UserAgent"));
}

TEST_F(StorageTest, StringForKeyGivesNumbersAsTextAndNothingForOtherKinds)
{
    auto& defaults = UserDefaults::current();
    defaults.setObject("n", 12);
    defaults.setObject("list", nlohmann::json::array({ 1 }));
    EXPECT_EQ(defaults.stringForKey("n"), "12");
    // A value of another kind and an absent key give the same empty answer, so a caller who must
    // tell them apart has to use something else, such as hasKey.
    EXPECT_EQ(defaults.stringForKey("list"), std::nullopt);
    EXPECT_EQ(defaults.stringForKey("absent"), std::nullopt);
}

TEST_F(StorageTest, ATornTemporaryFileFromACrashDoesNotReplaceTheRealOne)
{
    UserDefaults::current().setString("kToken", "kept");
    const auto file = UserDefaults::current().file();
    std::ofstream(file.string() + ".tmp") << "{\"kToken\": \"half";

    env.relaunchDefaults();
    EXPECT_EQ(UserDefaults::current().stringForKey("kToken"), "kept");
    // A second change makes the store save once more, so the value has to survive a later write as
    // well as the first read.
    UserDefaults::current().setString("kOther", "1");
    env.relaunchDefaults();
    EXPECT_EQ(UserDefaults::current().stringForKey("kToken"), "kept");
}

TEST_F(StorageTest, ACorruptDefaultsFileReadsAsEmptyAndIsReported)
{
    platform::testing::CapturedLog log;
    const auto file = UserDefaults::current().file();
    // Nothing has been saved yet in this test, so the folder may not exist, and opening the stream
    // would fail without a word.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "{not json";
    // The old store has no changes to write, so ending it leaves the damaged text in place for the
    // new one to read.
    env.relaunchDefaults();
    EXPECT_FALSE(UserDefaults::current().hasKey("kToken"));
    EXPECT_EQ(log.lines().size(), 1u);
    // A damaged file must not block the store: the next save replaces it, and the launch after
    // that reads it normally.
    UserDefaults::current().setString("kToken", "new");
    env.relaunchDefaults();
    EXPECT_EQ(UserDefaults::current().stringForKey("kToken"), "new");
}

TEST_F(StorageTest, KeychainItemsAddLoadRemoveInAnOwnerOnlyFile)
{
    auto& keychain = Keychain::current();
    // The length is given because the value holds a zero byte. Built from the bare literal it
    // would end after "id", and the test would miss a store that cuts values short or cannot keep
    // bytes that are not text.
    EXPECT_EQ(keychain.add("svc", "svc", std::string("id\0\xff", 4)), Keychain::Status::success);
    EXPECT_EQ(keychain.add("svc", "svc", "other"), Keychain::Status::duplicateItem);
    // Still the first value, so adding a duplicate reports it and does not overwrite.
    EXPECT_EQ(keychain.load("svc", "svc"), std::string("id\0\xff", 4));
    EXPECT_EQ(keychain.load("svc", "other"), std::nullopt);

    struct stat info {};
    ASSERT_EQ(::stat(env.environment().files.keychainFile().c_str(), &info), 0);
    // The mask drops the file type bits from the mode. What remains must be read and write for the
    // owner and nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_EQ(keychain.remove("svc", "svc"), Keychain::Status::success);
    EXPECT_EQ(keychain.remove("svc", "svc"), Keychain::Status::itemNotFound);
    EXPECT_EQ(keychain.load("svc", "svc"), std::nullopt);
}

TEST_F(StorageTest, AKeychainThatFailsWritesReportsIt)
{
    auto& keychain = Keychain::current();
    keychain.setFailsWrites(true);
    EXPECT_EQ(keychain.add("svc", "svc", "x"), Keychain::Status::writeFailed);
    // An item that could not be written must not linger in memory either, or it would seem stored
    // until the next launch.
    EXPECT_EQ(keychain.load("svc", "svc"), std::nullopt);
}

TEST_F(StorageTest, BundleSettingsKeepTypesAndOrderAndAChangedFileIsReadAfresh)
{
    // The JSON library reads a list of pairs that start with a string as an object, and other
    // lists as arrays. "CFBundleURLTypes" thus becomes an array of two objects, "b" before "a",
    // which would show any sorting.
    env.setBundleSettings({ { "VAROBASEURL", "http://127.0.0.1:8650" }, { "VAROPromoteID", 12 },
        { "CFBundleURLTypes", { { { "CFBundleURLName", "b" } }, { { "CFBundleURLName", "a" } } } } });
    auto& bundle = Bundle::current();
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROBASEURL"), "http://127.0.0.1:8650");
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROPromoteID"), "12");
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleURLTypes")[0]["CFBundleURLName"], "b");
    EXPECT_TRUE(bundle.objectForInfoDictionaryKey("Missing").is_null());
    std::vector<std::string> keys;
    // The dictionary is kept in a local because items() only refers to it, so it has to live as
    // long as the loop.
    const auto info = bundle.infoDictionary();
    for (const auto& [key, value] : info.items())
        keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("VAROBASEURL", "VAROPromoteID", "CFBundleURLTypes"));

    env.setBundleSettings({ { "VAROBASEURL", "http://other" } });
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROBASEURL"), "http://other");
}

// The settings and listings are kept in memory; however the bundle is changed on disk, the next use
// sees the change, even one within the file system's clock tick that leaves size and time alone.
TEST_F(StorageTest, BundleSeesEveryChangeOnDisk)
{
    auto& bundle = Bundle::current();
    const auto info = env.bundleFolder() / "Info.json";
    const auto channel = env.bundleFolder() / "TLQChannel";
    // Truncates and rewrites the same file, unlike an atomic write that puts a new file in its
    // place, so a change of file identity cannot give the edit away.
    const auto writeInPlace = [&](const std::string& text) { std::ofstream(info, std::ios::trunc) << text; };
    // Changed long ago, always at the same moment.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const auto settle = [&](const std::filesystem::path& path) { std::filesystem::last_write_time(path, longAgo); };

    writeInPlace(R"({"VAROPromoteID": "1000"})");
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROPromoteID"), "1000");
    // The new text is as long as the old one and may be written within the same clock tick, so
    // neither size nor time is sure to differ.
    writeInPlace(R"({"VAROPromoteID": "2000"})");
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROPromoteID"), "2000");

    // Long unchanged, then changed in place and its time set back as it was.
    settle(info);
    // Reading here lets the bundle remember the file with its old time. Without this read, the
    // next change would not be tested against a remembered state that looks settled.
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROPromoteID"), "2000");
    writeInPlace(R"({"VAROPromoteID": "3000"})");
    settle(info);
    // Size and modification time now match those of the previous read exactly, so a check on these
    // two alone would still answer "2000".
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROPromoteID"), "3000");

    std::filesystem::remove(info);
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROPromoteID"), std::nullopt);

    // An absent folder lists as empty, and that answer must give way too once the folder appears.
    EXPECT_TRUE(bundle.contentsOfFolder("TLQChannel").empty());
    std::filesystem::create_directories(channel);
    std::ofstream(channel / "7#&a") << "x";
    EXPECT_THAT(bundle.contentsOfFolder("TLQChannel"), ElementsAre("7#&a"));
    std::filesystem::rename(channel / "7#&a", channel / "8#&a");
    EXPECT_THAT(bundle.contentsOfFolder("TLQChannel"), ElementsAre("8#&a"));
    settle(channel);
    // The rename keeps the number of entries and the length of the name, and the folder's time is
    // set back afterwards, so only the name itself differs.
    std::filesystem::rename(channel / "8#&a", channel / "9#&a");
    settle(channel);
    EXPECT_THAT(bundle.contentsOfFolder("TLQChannel"), ElementsAre("9#&a"));
}

// Within one reading the bundle shows one version of its files, and a change from then on shows at
// the first read after it.
TEST_F(StorageTest, OneReadingOfTheBundleSeesOneVersionOfItsFiles)
{
    auto& bundle = Bundle::current();
    const auto channel = env.bundleFolder() / "TLQChannel";
    std::filesystem::create_directories(channel);
    std::ofstream(channel / "7#&a") << "x";
    env.setBundleSettings({ { "VAROPromoteID", "1000" } });
    {
        // The reading lasts as long as this object. Both the setting and the listing are read once
        // before the files change, and must stay as they were until the scope closes.
        const Bundle::OneReading reading(bundle);
        EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROPromoteID"), "1000");
        EXPECT_THAT(bundle.contentsOfFolder("TLQChannel"), ElementsAre("7#&a"));
        env.setBundleSettings({ { "VAROPromoteID", "2000" } });
        std::filesystem::rename(channel / "7#&a", channel / "8#&a");
        {
            // An inner reading joins the outer one: it does not look at the files afresh when it
            // begins, and its end does not end the outer reading, as the checks after it show.
            const Bundle::OneReading nested(bundle);
            EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROPromoteID"), "1000");
        }
        EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROPromoteID"), "1000");
        EXPECT_THAT(bundle.contentsOfFolder("TLQChannel"), ElementsAre("7#&a"));
    }
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROPromoteID"), "2000");
    EXPECT_THAT(bundle.contentsOfFolder("TLQChannel"), ElementsAre("8#&a"));
}

TEST_F(StorageTest, AnOverriddenSettingWinsOverTheFileEvenWhenTheFileChangesOrIsDamaged)
{
    env.setBundleSettings({ { "VAROBASEURL", "http://127.0.0.1:8650" }, { "CFBundleVersion", "7" } });
    auto& bundle = Bundle::current();
    // The override covers one key only; the version below still comes from the file.
    bundle.overrideInfoDictionaryKey("VAROBASEURL", "http://127.0.0.1:9000");
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROBASEURL"), "http://127.0.0.1:9000");
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("CFBundleVersion"), "7");

    env.setBundleSettings({ { "VAROBASEURL", "http://other" } });
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROBASEURL"), "http://127.0.0.1:9000");

    // The file can no longer be parsed at all, so the override must answer without depending on a
    // successful read.
    FileIO::writeAtomically(env.bundleFolder() / "Info.json", "{ damaged");
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("VAROBASEURL"), "http://127.0.0.1:9000");
}

TEST_F(StorageTest, BundleFolderListingIsInByteOrder)
{
    const auto folder = env.bundleFolder() / "TLQChannel";
    std::filesystem::create_directories(folder);
    // Created out of order on purpose. By bytes "B" (0x42) comes before "a" (0x61) and "b" (0x62),
    // and 0xe4 comes last. Ignoring case would put "a_7" first, and comparing signed characters
    // would move the last name to the front.
    for (const char* name : { "b_12", "B_3", "a_7", "\xe4\xb8\xad" })
        std::ofstream(folder / name) << "x";
    EXPECT_THAT(Bundle::current().contentsOfFolder("TLQChannel"), ElementsAre("B_3", "a_7", "b_12", "\xe4\xb8\xad"));
    EXPECT_TRUE(Bundle::current().contentsOfFolder("None").empty());
    EXPECT_TRUE(Bundle::current().pathForResource("TLQChannel/a_7").has_value());
    // A path into a subfolder finds a file, but the folder itself does not count as a resource.
    EXPECT_FALSE(Bundle::current().pathForResource("TLQChannel").has_value());
}

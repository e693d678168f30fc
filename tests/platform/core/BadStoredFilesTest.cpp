#include "platform/core/FileIO.h"
#include "platform/core/Keychain.h"
#include "platform/core/SafeJson.h"
#include "platform/core/UserDefaults.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace platform::core;
using platform::testing::EnvironmentTest;

namespace {

std::string nestedArrays(int depth, const std::string& inside = "1")
{
    return std::string(static_cast<std::size_t>(depth), '[') + inside + std::string(static_cast<std::size_t>(depth), ']');
}

unsigned modeOf(const std::filesystem::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

using BadStoredFilesTest = EnvironmentTest;

TEST(SafeJsonTest, TextsNestedPastTheLimitAreRefusedAndValuesThatDeepAreNeverWritten)
{
    const int limit = SafeJson::maximumNesting;
    EXPECT_TRUE(SafeJson::parse(nestedArrays(limit)));
    EXPECT_TRUE(SafeJson::parseOrdered("{\"a\":" + nestedArrays(limit - 1) + "}"));
    EXPECT_FALSE(SafeJson::parse(nestedArrays(limit + 1)));
    EXPECT_FALSE(SafeJson::parseOrdered(nestedArrays(100000)));
    EXPECT_FALSE(SafeJson::parse("{\"a\":1"));

    // A value built in code one level past what may be read.
    auto deep = *SafeJson::parse(nestedArrays(limit));
    EXPECT_EQ(SafeJson::nesting(deep), limit);
    EXPECT_TRUE(SafeJson::write(deep));
    EXPECT_FALSE(SafeJson::write(nlohmann::json::array({ deep })));
    // Bytes that are not UTF-8 are written replaced, never a failure.
    EXPECT_EQ(SafeJson::write(nlohmann::json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
}

TEST_F(BadStoredFilesTest, AStoreFileNestedFarTooDeepLaunchesEmptyAndIsSetAside)
{
    const std::string poison = "{\"kToken\":" + nestedArrays(100000) + "}";
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::function<void()> launchAndUse;
    };
    const Case cases[] = {
        { "settings", env.environment().files.defaultsFile(),
            [&] {
                env.relaunchDefaults();
                EXPECT_FALSE(UserDefaults::current().hasKey("kToken"));
                UserDefaults::current().setString("kToken", "new");
                env.relaunchDefaults();
                EXPECT_EQ(UserDefaults::current().stringForKey("kToken"), "new");
            } },
        { "keychain", env.environment().files.keychainFile(),
            [&] {
                EXPECT_EQ(Keychain::current().load("svc", "acct"), std::nullopt);
                EXPECT_EQ(Keychain::current().add("svc", "acct", "id"), Keychain::Status::success);
                EXPECT_EQ(Keychain::current().load("svc", "acct"), "id");
            } },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        platform::testing::CapturedLog log;
        ASSERT_TRUE(FileIO::writeAtomically(item.file, poison));
        item.launchAndUse();
        EXPECT_EQ(FileIO::read(item.file.string() + ".damaged"), poison);
        EXPECT_FALSE(log.lines().empty());
    }
}

TEST_F(BadStoredFilesTest, AValueTooDeepToReadBackIsNotStored)
{
    auto deep = *SafeJson::parse(nestedArrays(SafeJson::maximumNesting));
    UserDefaults::current().setString("kKept", "yes");
    UserDefaults::current().setObject("kDeep", deep);
    EXPECT_FALSE(UserDefaults::current().hasKey("kDeep"));
    env.relaunchDefaults();
    EXPECT_EQ(UserDefaults::current().stringForKey("kKept"), "yes");
}

TEST_F(BadStoredFilesTest, StoredFilesAndTheirFoldersArePrivateOldOnesIncluded)
{
    UserDefaults::current().setString("kToken", "secret");
    UserDefaults::current().synchronize();
    const auto defaults = env.environment().files.defaultsFile();
    EXPECT_EQ(modeOf(defaults), 0600u);
    EXPECT_EQ(modeOf(defaults.parent_path()), 0700u);

    // What an earlier version left: readable by everyone.
    const auto data = env.folder() / "old-data";
    const auto oldFile = data / "Library" / "Preferences" / "defaults.json";
    std::filesystem::create_directories(oldFile.parent_path());
    ASSERT_TRUE(FileIO::writeAtomically(oldFile, "{}", std::filesystem::perms(0644)));
    std::filesystem::permissions(oldFile.parent_path(), std::filesystem::perms(0755));
    // A link leads out of the folder: what it points at is not the app's to change.
    const auto outside = env.folder() / "outside";
    ASSERT_TRUE(FileIO::writeAtomically(outside, "x", std::filesystem::perms(0644)));
    std::filesystem::create_symlink(outside, data / "link");
    const auto shared = data / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared, std::filesystem::perms(01777));

    FileIO::makePrivate(data);
    EXPECT_EQ(modeOf(oldFile), 0600u);
    EXPECT_EQ(modeOf(oldFile.parent_path()), 0700u);
    EXPECT_EQ(modeOf(data), 0700u);
    EXPECT_EQ(modeOf(shared), 01777u);
    EXPECT_EQ(modeOf(outside), 0644u);
}

TEST_F(BadStoredFilesTest, AFolderIsWritableOnlyWhenAFileCanBeMadeInIt)
{
    const auto file = env.folder() / "a-file";
    ASSERT_TRUE(FileIO::writeAtomically(file, "x"));
    EXPECT_TRUE(FileIO::canWriteIn(env.folder()));
    EXPECT_FALSE(FileIO::canWriteIn(file));
    EXPECT_FALSE(FileIO::makeFolders(file / "Preferences"));
    EXPECT_FALSE(FileIO::canWriteIn(env.folder() / "missing"));
}

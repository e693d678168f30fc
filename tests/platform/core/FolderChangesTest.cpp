#include "platform/core/FolderChanges.h"
#include "platform/core/FileIO.h"
#include "platform/testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

using platform::core::FileIO;
using platform::core::FolderChanges;

namespace {

class FolderChangesTest : public ::testing::Test {
protected:
    platform::testing::TemporaryFolder m_folder;
    const std::filesystem::path root = m_folder.path();
    FolderChanges changes;
};

} // namespace

// Every kind of change to a watched folder's entries is noticed once, and reading is none.
TEST_F(FolderChangesTest, EveryChangeOfAnEntryIsNoticedOnceAndReadingIsNone)
{
    const auto file = root / "Info.json";
    FileIO::writeAtomically(file, "{}");
    changes.watch(root);
    EXPECT_FALSE(changes.changedSinceLastLook());

    EXPECT_EQ(FileIO::read(file), "{}");
    EXPECT_FALSE(changes.changedSinceLastLook());

    const std::vector<std::pair<const char*, std::function<void()>>> edits {
        { "written in place", [&] { std::ofstream(file, std::ios::app) << " "; } },
        { "replaced by a rename", [&] { FileIO::writeAtomically(file, "{\"a\": 1}"); } },
        { "its time set back", [&] { std::filesystem::last_write_time(file, std::filesystem::file_time_type {}); } },
        { "removed", [&] { std::filesystem::remove(file); } },
        { "a folder made", [&] { std::filesystem::create_directory(root / "TLQChannel"); } },
    };
    for (const auto& [edit, make] : edits) {
        make();
        EXPECT_TRUE(changes.changedSinceLastLook()) << edit;
        EXPECT_FALSE(changes.changedSinceLastLook()) << edit;
    }

    // Deeper than the watched folder's own entries, changes go unseen until that folder is watched.
    std::ofstream(root / "TLQChannel" / "7#&a") << "x";
    EXPECT_FALSE(changes.changedSinceLastLook());
    changes.watch(root / "TLQChannel");
    std::filesystem::rename(root / "TLQChannel" / "7#&a", root / "TLQChannel" / "8#&a");
    EXPECT_TRUE(changes.changedSinceLastLook());
}

// A folder that is not there yet is watched through the nearest one above it, which tells of its
// coming; one that goes away ends its watch, which counts as a change until it is watched again.
TEST_F(FolderChangesTest, MissingAndVanishedFoldersAreWatchedThroughTheFolderAbove)
{
    const auto channel = root / "a" / "TLQChannel";
    changes.watch(channel);
    EXPECT_FALSE(changes.changedSinceLastLook());
    std::filesystem::create_directory(root / "a");
    EXPECT_TRUE(changes.changedSinceLastLook());

    changes.watch(channel);
    std::filesystem::create_directory(channel);
    EXPECT_TRUE(changes.changedSinceLastLook());
    changes.watch(channel);
    std::ofstream(channel / "7#&a") << "x";
    EXPECT_TRUE(changes.changedSinceLastLook());

    std::filesystem::remove_all(root / "a");
    EXPECT_TRUE(changes.changedSinceLastLook());
    changes.watch(channel);
    EXPECT_FALSE(changes.changedSinceLastLook());
    std::filesystem::create_directories(channel);
    EXPECT_TRUE(changes.changedSinceLastLook());
}

// While a folder cannot be watched at all, nothing vouches for what was read from it.
TEST_F(FolderChangesTest, AFolderThatCannotBeWatchedMakesEveryLookAChangeUntilItIs)
{
    const std::filesystem::path nowhere = "relative/without/any/folder";
    changes.watch(nowhere);
    EXPECT_TRUE(changes.changedSinceLastLook());
    EXPECT_TRUE(changes.changedSinceLastLook());

    const auto current = std::filesystem::current_path();
    std::filesystem::current_path(root);
    std::filesystem::create_directories(nowhere);
    changes.watch(nowhere);
    std::filesystem::current_path(current);
    EXPECT_FALSE(changes.changedSinceLastLook());
    std::ofstream(root / nowhere / "7#&a") << "x";
    EXPECT_TRUE(changes.changedSinceLastLook());
}

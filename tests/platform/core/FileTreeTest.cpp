#include "platform/core/FileIO.h"
#include "platform/core/FileTree.h"
#include "platform/testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using platform::core::FileIO;
using platform::core::FileTree;

namespace {

namespace fs = std::filesystem;

} // namespace

TEST(FileTreeTest, TheSizeCountsEveryFileAtAnyDepthAndFollowsNoLink)
{
    platform::testing::TemporaryFolder folder;
    const auto root = folder.path() / "Caches";
    ASSERT_TRUE(FileIO::writeAtomically(root / "a", std::string(1000, 'a')));
    ASSERT_TRUE(FileIO::writeAtomically(root / "one" / "two" / "b", std::string(24, 'b')));
    ASSERT_TRUE(FileIO::writeAtomically(folder.path() / "outside", std::string(5000, 'o')));
    fs::create_directories(root / "empty");
    fs::create_symlink(folder.path() / "outside", root / "link");
    fs::create_directory_symlink(folder.path(), root / "loop");

    EXPECT_EQ(FileTree::totalFileSize(root), 1024u);
    EXPECT_EQ(FileTree::totalFileSize(folder.path() / "missing"), 0u);
    EXPECT_EQ(FileTree::totalFileSize(root / "a"), 0u);
}

TEST(FileTreeTest, RemovalTakesEverythingAndSaysSoAlsoForAFolderThatWasNotThere)
{
    platform::testing::TemporaryFolder folder;
    const auto root = folder.path() / "Caches";
    ASSERT_TRUE(FileIO::writeAtomically(root / "x" / "y" / "z", "z"));
    fs::create_directory_symlink(folder.path(), root / "loop");
    EXPECT_TRUE(FileTree::removeTree(root));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root)));
    // The link went, not what it pointed at.
    EXPECT_TRUE(fs::exists(folder.path()));
    EXPECT_TRUE(FileTree::removeTree(root));
}

TEST(FileTreeTest, WalkingWhileAnotherThreadWritesAndDeletesNeverThrows)
{
    platform::testing::TemporaryFolder folder;
    const auto root = folder.path() / "Caches";
    fs::create_directories(root);
    std::atomic<bool> stop { false };
    std::thread churn([&] {
        for (int i = 0; !stop; ++i) {
            const auto path = root / std::to_string(i % 50) / "f";
            FileIO::writeAtomically(path, "data");
            std::error_code error;
            fs::remove_all(path.parent_path(), error);
        }
    });
    for (int i = 0; i < 200; ++i)
        EXPECT_NO_THROW(FileTree::totalFileSize(root));
    stop = true;
    churn.join();
}

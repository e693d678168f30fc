// The avatars of many users live on disk, one file a user, and none of them in the server's memory
// once uploaded.

#include "server/areas/AvatarStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::size_t filesIn(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

} // namespace

TEST(AvatarStore, EachUsersNewestPictureIsAFileOfItsOwnAndTheFolderGoesWithTheStore)
{
    std::filesystem::path folder;
    {
        demo::AvatarStore avatars;
        folder = avatars.folder();
        const std::string large(1024 * 1024, 'x');
        for (int user = 0; user < 30; ++user) {
            const auto name = avatars.keep(std::to_string(10000 + user), { "image/png", large + std::to_string(user) });
            ASSERT_TRUE(name) << user;
            EXPECT_EQ(std::filesystem::file_size(folder / *name), large.size() + std::to_string(user).size());
        }
        EXPECT_EQ(filesIn(folder), 30u);

        // A new upload takes the place of the user's last: its old address answers nothing.
        const auto before = avatars.fileNameOf("10007");
        ASSERT_TRUE(before);
        const auto after = avatars.keep("10007", { "image/jpeg", "\xff\xd8\xff newer" });
        ASSERT_TRUE(after);
        EXPECT_NE(*after, *before);
        EXPECT_EQ(filesIn(folder), 30u);
        EXPECT_FALSE(avatars.read(*before));
        const auto newest = avatars.read(*after);
        ASSERT_TRUE(newest);
        EXPECT_EQ(newest->contentType, "image/jpeg");
        EXPECT_EQ(newest->content, "\xff\xd8\xff newer");
        EXPECT_EQ(avatars.read("10008-9.png").has_value(), avatars.fileNameOf("10008") == "10008-9.png");
        EXPECT_FALSE(avatars.read("../10001-1.png"));
        EXPECT_FALSE(avatars.fileNameOf("99999"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

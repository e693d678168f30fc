#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace demo {

// The users' avatars, each one a file in a folder of the server's own, made when the store is and
// removed with it: memory holds a line per user (which file is its newest picture), never the
// pictures, so that uploads of many accounts take disk rather than the server's memory, and a new
// upload takes the place of the last. Thread-safe.
class AvatarStore {
public:
    struct Picture {
        std::string contentType;
        std::string content;
    };

    AvatarStore();
    ~AvatarStore();
    AvatarStore(const AvatarStore&) = delete;
    AvatarStore& operator=(const AvatarStore&) = delete;

    // Keeps the picture as the user's avatar in place of the last one: its file name, new for every
    // upload so that no image cache shows the old picture; nothing when it could not be written.
    std::optional<std::string> keep(const std::string& userId, const Picture& picture);
    // The file name of the user's avatar, if the user has one.
    std::optional<std::string> fileNameOf(const std::string& userId) const;
    // The picture of a file name that `keep` gave and no later upload replaced.
    std::optional<Picture> read(const std::string& fileName) const;
    // How many pictures the user has uploaded while the store was.
    unsigned uploadsOf(const std::string& userId) const;
    // Where the pictures are.
    const std::filesystem::path& folder() const { return m_folder; }

private:
    struct Kept {
        std::string fileName;
        std::string contentType;
        unsigned uploads { 0 };
    };

    std::filesystem::path m_folder;
    mutable std::mutex m_mutex;
    unsigned m_uploads { 0 };
    std::map<std::string, Kept> m_byUser;
    // The user of each file name kept.
    std::map<std::string, std::string> m_userOfFile;
};

} // namespace demo

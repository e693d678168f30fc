#pragma once

#include <cstdint>
#include <filesystem>

namespace platform::core {

// Whole folders on disk: what they weigh and taking them away. Neither ever throws: other threads
// may write into or delete from the folder meanwhile (an image cache does), and an entry that
// vanishes mid-walk is simply no longer there.
class FileTree {
public:
    FileTree() = delete;

    // The bytes of every file below `folder`, at any depth; links are neither followed nor counted.
    // 0 for a folder that does not exist.
    static std::uintmax_t totalFileSize(const std::filesystem::path& folder);
    // Removes `folder` with everything in it, as much as can be removed when some entry cannot.
    // True when nothing of it is left (also when there was nothing).
    static bool removeTree(const std::filesystem::path& folder);
};

} // namespace platform::core

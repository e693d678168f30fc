#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::core {

// Whole-file reads and crash-safe writes.
class FileIO {
public:
    static std::optional<std::string> read(const std::filesystem::path& path);
    // Writes a temporary file beside `path`, flushes it to disk, then renames it over `path`, so a
    // crash leaves either the old file or the new one, never a torn one. Creates missing folders.
    static bool writeAtomically(const std::filesystem::path& path, const std::string& contents,
        std::filesystem::perms permissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
            | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
};

} // namespace platform::core

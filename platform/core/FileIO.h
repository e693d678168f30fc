#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::core {

// Whole-file reads and crash-safe writes. What it makes is private to the user: files 0600, folders
// 0700, since the app's files hold its login.
class FileIO {
public:
    static constexpr std::filesystem::perms privateFile = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    static constexpr std::filesystem::perms privateFolder = std::filesystem::perms::owner_all;

    static std::optional<std::string> read(const std::filesystem::path& path);
    // Writes a temporary file beside `path`, flushes it to disk, then renames it over `path`, so a
    // crash leaves either the old file or the new one, never a torn one. Creates missing folders.
    static bool writeAtomically(const std::filesystem::path& path, const std::string& contents,
        std::filesystem::perms permissions = privateFile);
    // Creates the folder and any missing parent as private folders; true when it is a folder now.
    static bool makeFolders(const std::filesystem::path& folder);
    // Makes a file, or a folder and everything in it, private (files 0600, folders 0700) where the
    // user owns them, without following links: files made before this rule are covered too. A shared
    // folder with the sticky bit (such as /tmp) keeps its mode.
    static void makePrivate(const std::filesystem::path& path);
    // Renames a damaged file to "<name>.damaged" (over an older damaged copy), so that it is out of
    // the way but can still be looked at; true when it was moved.
    static bool setAside(const std::filesystem::path& path);
    // Whether a file can be made in the folder: tried, not guessed from modes, which do not stop root
    // and do not show a read-only mount.
    static bool canWriteIn(const std::filesystem::path& folder);
};

} // namespace platform::core

#pragma once

#include <filesystem>
#include <set>

namespace platform::core {

// Whether anything in some folders may have changed since the last look, told by the kernel's change
// notices (inotify) at the cost of one system call, however many files the folders hold.
//
// A folder's entries are watched, not what lies deeper. A change is noticed from the moment its folder
// is watched: whoever keeps copies of files watches their folders before reading them. Where notices
// cannot be had (no inotify, or the user's watches used up), every look answers "changed", so that the
// caller falls back on looking at the files themselves.
//
// Not thread-safe: one owner uses it.
class FolderChanges {
public:
    FolderChanges();
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Watches `folder`, or, while it does not exist, the nearest folder above it that does, whose
    // notices then tell of its coming. Watching a folder again costs a system call and changes nothing.
    void watch(const std::filesystem::path& folder);
    // Whether anything changed in a watched folder (or may have) since the last look. A watch that
    // ended (its folder gone) counts as a change, and `watch` begins it again. While a folder could
    // not be watched at all, every look answers "changed".
    bool changedSinceLastLook();

private:
    int m_descriptor;
    // The folders that could not be watched.
    std::set<std::filesystem::path> m_unwatched;
};

} // namespace platform::core

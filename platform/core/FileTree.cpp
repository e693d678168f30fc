#include "platform/core/FileTree.h"

#include <system_error>
#include <vector>

namespace platform::core {

namespace {

namespace fs = std::filesystem;

// The entries of one folder as they are now; an unreadable folder has none.
std::vector<fs::directory_entry> entriesOf(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    fs::directory_iterator next(folder, error);
    for (const fs::directory_iterator end; !error && next != end; next.increment(error))
        entries.push_back(*next);
    return entries;
}

bool isRealFolder(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

std::uintmax_t sizeBelow(const fs::path& folder)
{
    std::uintmax_t total = 0;
    for (const auto& entry : entriesOf(folder)) {
        std::error_code error;
        const auto type = fs::symlink_status(entry.path(), error).type();
        if (error)
            continue;
        if (type == fs::file_type::directory) {
            total += sizeBelow(entry.path());
        } else if (type == fs::file_type::regular) {
            const auto size = fs::file_size(entry.path(), error);
            if (!error)
                total += size;
        }
    }
    return total;
}

void removeBelow(const fs::path& folder)
{
    for (const auto& entry : entriesOf(folder)) {
        if (isRealFolder(entry.path()))
            removeBelow(entry.path());
        std::error_code error;
        fs::remove(entry.path(), error);
    }
}

} // namespace

std::uintmax_t FileTree::totalFileSize(const std::filesystem::path& folder)
{
    return isRealFolder(folder) ? sizeBelow(folder) : 0;
}

bool FileTree::removeTree(const std::filesystem::path& folder)
{
    std::error_code error;
    if (isRealFolder(folder))
        removeBelow(folder);
    fs::remove(folder, error);
    const auto left = fs::symlink_status(folder, error);
    // A folder that cannot even be looked at may well still be there.
    if (error && error != std::errc::no_such_file_or_directory)
        return false;
    return !fs::exists(left);
}

} // namespace platform::core

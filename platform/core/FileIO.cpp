#include "platform/core/FileIO.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace platform::core {

std::optional<std::string> FileIO::read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

bool FileIO::writeAtomically(const std::filesystem::path& path, const std::string& contents, std::filesystem::perms permissions)
{
    if (!path.parent_path().empty())
        makeFolders(path.parent_path());
    const auto temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(permissions));
    if (fd < 0) {
        Log::error("cannot write " + temporary + ": " + std::strerror(errno));
        return false;
    }
    ::fchmod(fd, static_cast<mode_t>(permissions));
    const char* data = contents.data();
    std::size_t left = contents.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        Log::error("cannot write " + path.string() + ": " + std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename lives in the folder's entries: sync them too, or a power cut could bring back the
    // old file after the new one was reported written.
    const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    if (const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool FileIO::makeFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    if (folder.has_parent_path() && folder.parent_path() != folder)
        makeFolders(folder.parent_path());
    // Made 0700 from the start: no moment in which another user could open it.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return std::filesystem::is_directory(folder, error);
}

void FileIO::makePrivate(const std::filesystem::path& path)
{
    const auto own = [](const std::filesystem::path& entry, mode_t mode) {
        struct stat status {};
        if (::lstat(entry.c_str(), &status) != 0 || status.st_uid != ::geteuid() || S_ISLNK(status.st_mode)
            || (status.st_mode & S_ISVTX))
            return;
        if ((status.st_mode & 07777) != mode)
            ::chmod(entry.c_str(), mode);
    };
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
        own(path, 0600);
        return;
    }
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
        return;
    own(path, 0700);
    for (auto entry = std::filesystem::recursive_directory_iterator(path, std::filesystem::directory_options::skip_permission_denied, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        std::error_code ignored;
        const auto kind = entry->symlink_status(ignored);
        if (std::filesystem::is_directory(kind))
            own(entry->path(), 0700);
        else if (std::filesystem::is_regular_file(kind))
            own(entry->path(), 0600);
    }
}

bool FileIO::setAside(const std::filesystem::path& path)
{
    const auto aside = path.string() + ".damaged";
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        Log::error("cannot set " + path.string() + " aside: " + std::strerror(errno));
        return false;
    }
    return true;
}

bool FileIO::canWriteIn(const std::filesystem::path& folder)
{
    auto probe = (folder / ".write-test-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

} // namespace platform::core

#include "platform/core/FileStamp.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>

namespace platform::core {

namespace {

// Longer than the coarsest clock a file system stamps changes by (one second), with room for the
// stamp and the reading of the clock to disagree a little.
constexpr std::int64_t settlingNanoseconds = 2'000'000'000;

std::int64_t nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

FileStamp FileStamp::of(const std::filesystem::path& path)
{
    FileStamp stamp;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    stamp.m_takenNanoseconds = nanoseconds(now);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return stamp;
    stamp.m_exists = true;
    stamp.m_device = status.st_dev;
    stamp.m_inode = status.st_ino;
    stamp.m_size = status.st_size;
    stamp.m_modifiedNanoseconds = nanoseconds(status.st_mtim);
    stamp.m_changedNanoseconds = nanoseconds(status.st_ctim);
    return stamp;
}

bool FileStamp::sameAs(const FileStamp& other) const
{
    return m_exists == other.m_exists && m_device == other.m_device && m_inode == other.m_inode && m_size == other.m_size
        && m_modifiedNanoseconds == other.m_modifiedNanoseconds && m_changedNanoseconds == other.m_changedNanoseconds;
}

bool FileStamp::isSettled() const
{
    // An absent path that appears changes its stamp whenever that happens.
    if (!m_exists)
        return true;
    return std::max(m_modifiedNanoseconds, m_changedNanoseconds) < m_takenNanoseconds - settlingNanoseconds;
}

} // namespace platform::core

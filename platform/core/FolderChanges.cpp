#include "platform/core/FolderChanges.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

namespace platform::core {

namespace {

// Every change to the entries of a folder, or to the folder itself; reads are left out.
constexpr std::uint32_t changeEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE
    | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

FolderChanges::FolderChanges()
    : m_descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

FolderChanges::~FolderChanges()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void FolderChanges::watch(const std::filesystem::path& folder)
{
    if (m_descriptor < 0)
        return;
    auto path = folder;
    for (;;) {
        if (::inotify_add_watch(m_descriptor, path.c_str(), changeEvents | IN_ONLYDIR) >= 0) {
            m_unwatched.erase(folder);
            return;
        }
        // Another error (no watches left, no permission) leaves the folder unwatched.
        if ((errno != ENOENT && errno != ENOTDIR) || !path.has_relative_path()) {
            m_unwatched.insert(folder);
            return;
        }
        path = path.parent_path();
    }
}

bool FolderChanges::changedSinceLastLook()
{
    if (m_descriptor < 0)
        return true;
    bool changed = !m_unwatched.empty();
    // Only whether there were notices matters, not what they say. A read gives whole notices as
    // many as fit: one that leaves no room for the longest notice may have left some behind.
    alignas(inotify_event) char notices[4096];
    for (;;) {
        const auto length = ::read(m_descriptor, notices, sizeof notices);
        if (length <= 0)
            break;
        changed = true;
        if (static_cast<std::size_t>(length) < sizeof notices - sizeof(inotify_event) - NAME_MAX - 1)
            break;
    }
    return changed;
}

} // namespace platform::core

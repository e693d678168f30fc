#pragma once

#include "platform/core/FileStamp.h"

#include <filesystem>
#include <utility>

namespace platform::core {

// What was read from a file or folder, kept in memory and read again only when the path's stamp
// cannot vouch for it (see FileStamp). Not thread-safe: one owner uses it.
template<typename Contents>
class KeptCopy {
public:
    // Brings the copy up to date with `path`, reading it with `read` (which gives Contents) only when
    // needed. Answers whether the contents differ from the copy's before (always on the first call).
    template<typename Read>
    bool refresh(const std::filesystem::path& path, Read&& read)
    {
        auto stamp = FileStamp::of(path);
        if (m_read && stamp.sameAs(m_stamp) && m_stamp.isSettled())
            return false;
        // Stamped before the read: a change in between shows as a new stamp next time.
        auto contents = std::forward<Read>(read)();
        const bool changed = !m_read || !(contents == m_contents);
        m_stamp = stamp;
        m_contents = std::move(contents);
        m_read = true;
        return changed;
    }

    const Contents& contents() const { return m_contents; }

private:
    bool m_read { false };
    FileStamp m_stamp;
    Contents m_contents {};
};

} // namespace platform::core

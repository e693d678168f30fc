#pragma once

#include <cstdint>
#include <filesystem>

namespace platform::core {

// What the file system says of a file or folder without reading it: which one it is, its size and
// when it last changed. A copy of what a path held can be kept while the path's stamp stays the same.
//
// File systems stamp changes by a coarse clock (a tick of a few milliseconds, or a whole second), so
// a path changed again within the tick of its last change can keep its stamp. A copy read that soon
// after the last change is not settled: it holds only while the contents read again still match it.
// Once the last change lies further back than any tick, a later change always shows in the stamp.
class FileStamp {
public:
    // The path as it is now; an absent path has a stamp of its own.
    static FileStamp of(const std::filesystem::path& path);

    bool exists() const { return m_exists; }
    // Same path contents as far as the stamps can tell.
    bool sameAs(const FileStamp& other) const;
    // Whether a change after this stamp was taken must show in the path's next stamp.
    bool isSettled() const;

private:
    bool m_exists { false };
    std::uint64_t m_device { 0 };
    std::uint64_t m_inode { 0 };
    std::int64_t m_size { 0 };
    std::int64_t m_modifiedNanoseconds { 0 };
    std::int64_t m_changedNanoseconds { 0 };
    std::int64_t m_takenNanoseconds { 0 };
};

} // namespace platform::core

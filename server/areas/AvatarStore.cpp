/*
 * Stores each user's newest picture as a file in a temporary folder and finds it again by user or
 * by file name. `keep` writes the file first and only then enters it in two maps that mirror each
 * other, user to file and file to user. One mutex guards both maps and the upload counter. `read`
 * goes from file name to user to content type, so a name that has left the maps yields nothing,
 * whatever lies on disk.
 */
#include "server/areas/AvatarStore.h"

#include "server/DemoReplies.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace demo {

namespace {

std::filesystem::path newPrivateFolder()
{
    // `mkdtemp` replaces the six X's in place, so the text must be writable and holds the real
    // folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "gamebox-demo-avatars-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("no folder for the avatars in " + std::filesystem::temp_directory_path().string());
    return pattern;
}

} // namespace

AvatarStore::AvatarStore()
    : m_folder(newPrivateFolder())
{
}

AvatarStore::~AvatarStore()
{
    // With an error code the removal reports failure instead of throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::optional<std::string> AvatarStore::keep(const std::string& userId, const Picture& picture)
{
    std::lock_guard lock(m_mutex);
    // The counter is the whole store's and grows even when the write fails: if the store's third
    // upload is a PNG from user "7", it becomes "7-3.png".
    const std::string fileName = userId + "-" + std::to_string(++m_uploads) + (picture.contentType == "image/png" ? ".png" : ".jpg");
    {
        std::ofstream file(m_folder / fileName, std::ios::binary | std::ios::trunc);
        file.write(picture.content.data(), static_cast<std::streamsize>(picture.content.size()));
        // Flushing brings write errors such as a full disk to light here, before the maps change,
        // so a failed upload leaves the last avatar in place.
        if (!file.flush()) {
            std::error_code ignored;
            std::filesystem::remove(m_folder / fileName, ignored);
            return std::nullopt;
        }
    }
    unsigned uploads = 1;
    // The old file goes only once the new one is written. Its count carries over: after two
    // uploads the third stores 1 + 2 = 3.
    if (const auto old = m_byUser.find(userId); old != m_byUser.end()) {
        std::error_code ignored;
        std::filesystem::remove(m_folder / old->second.fileName, ignored);
        m_userOfFile.erase(old->second.fileName);
        uploads += old->second.uploads;
    }
    m_byUser[userId] = { fileName, picture.contentType, uploads };
    m_userOfFile[fileName] = userId;
    return fileName;
}

std::optional<std::string> AvatarStore::fileNameOf(const std::string& userId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_byUser.find(userId);
    return found == m_byUser.end() ? std::nullopt : std::optional(found->second.fileName);
}

unsigned AvatarStore::uploadsOf(const std::string& userId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_byUser.find(userId);
    return found == m_byUser.end() ? 0 : found->second.uploads;
}

std::optional<AvatarStore::Picture> AvatarStore::read(const std::string& fileName) const
{
    std::string contentType;
    {
        std::lock_guard lock(m_mutex);
        const auto user = m_userOfFile.find(fileName);
        if (user == m_userOfFile.end())
            return std::nullopt;
        // `at` finds the user because `keep` changes both maps under the same lock.
        contentType = m_byUser.at(user->second).contentType;
    }
    // Read outside the lock: a file replaced meanwhile is gone and reads as nothing, which no upload is.
    auto content = readFile(m_folder / fileName);
    if (content.empty())
        return std::nullopt;
    return Picture { contentType, std::move(content) };
}

} // namespace demo

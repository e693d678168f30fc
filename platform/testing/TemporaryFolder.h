#pragma once

#include <filesystem>
#include <string>

namespace platform::testing {

// A new, empty folder in the system's temporary folder, removed with everything in it when the
// object goes.
class TemporaryFolder {
public:
    // Named "<prefix>-" and six random characters.
    explicit TemporaryFolder(const std::string& prefix = "gamebox-test");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace platform::testing

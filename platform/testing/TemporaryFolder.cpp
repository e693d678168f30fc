/*
 * Ties a folder on disk to an object's lifetime.
 */
#include "platform/testing/TemporaryFolder.h"

#include <cstdlib>
#include <stdexcept>

namespace platform::testing {

TemporaryFolder::TemporaryFolder(const std::string& prefix)
{
    // mkdtemp replaces the six X's in this very buffer, so afterwards it holds the real name.
    auto pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

} // namespace platform::testing

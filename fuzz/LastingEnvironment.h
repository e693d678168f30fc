#pragma once

#include "platform/testing/TestEnvironment.h"

#include <filesystem>
#include <system_error>

// The app's environment for every input of a run, on the app's own resources: made once and never
// destroyed, since the app's objects that hold on to it have no safe order of destruction at exit.
// Its folder goes as the process ends all the same, or every run would leave one behind.
inline platform::testing::TestEnvironment& lastingEnvironment()
{
    static auto* environment = new platform::testing::TestEnvironment(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "resources");
    static const struct FolderRemoval {
        ~FolderRemoval()
        {
            std::error_code ignored;
            std::filesystem::remove_all(environment->folder(), ignored);
        }
    } removal;
    return *environment;
}

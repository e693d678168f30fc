#pragma once

#include "platform/testing/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

// A window test runs its window in a fresh copy of the test's process, which reports by its exit
// status and leaves by _Exit, without the leak check that the desktop's libraries would fail. _Exit
// runs no destructor, so the copy removes its own test folder first: else each run leaves one behind.
[[noreturn]] inline void endProcessCopy(const platform::testing::TestEnvironment& environment, int status)
{
    std::error_code ignored;
    std::filesystem::remove_all(environment.folder(), ignored);
    std::_Exit(status);
}

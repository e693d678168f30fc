#pragma once

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

// A fresh test environment whose bundle is a copy of the app's own (settings and artwork), for
// tests of the app's screens. Tests may still change the copy's settings.
class AppTest : public ::testing::Test {
protected:
    platform::testing::TestEnvironment env { std::filesystem::path(GAMEBOX_SOURCE_DIR) / "resources" };
};

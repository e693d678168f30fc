#pragma once

#include "foundation/store/Text.h"

#include <string>

// A plain text store over the environment's user defaults, apart from JOVLoginInfoTools; the
// first-run guide keeps its once-per-build mark here. Main thread only.
class CoreArchive {
public:
    CoreArchive() = delete;

    // Stores the text under the key, on disk when this returns.
    static void setStr(const std::string& str, const std::string& key);
    // The text under the key; absent when nothing is stored.
    static Text strForKey(const std::string& key);
};

#pragma once

#include <cstdint>

// A run of lanes: lanes start to start + length - 1.
struct DanmuPositionStruct {
    std::int64_t start { 0 };
    std::int64_t length { 0 };
};

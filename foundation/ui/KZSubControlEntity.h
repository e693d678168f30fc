#pragma once

#include <functional>
#include <string>

// One item of a KZAverageShowView.
struct KZSubControlEntity {
    // The caption under the icon; empty shows none.
    std::string name;
    // The icon's bundle image; empty shows none. It also names the item for tours and tests.
    std::string imgName;
    bool isSelect { false };
    std::function<void()> actionblock;
};

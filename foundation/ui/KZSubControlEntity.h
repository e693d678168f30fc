#pragma once

#include <functional>
#include <string>

// One item of a KZAverageShowView.
struct KZSubControlEntity {
    // The title; empty shows none.
    std::string name;
    // The icon's bundle image; empty shows none and makes the item a text item. It also names the
    // item for tours and tests.
    std::string imgName;
    // Whether the underline shows; only the owner changes it.
    bool isSelect { false };
    // Run when the item is tapped; may be unset.
    std::function<void()> actionblock;
};

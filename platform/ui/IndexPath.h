#pragma once

#include <compare>

namespace platform::ui {

// A place in a sectioned list: the row of a table, the item of a collection.
struct IndexPath {
    int section { 0 };
    int row { 0 };

    int item() const { return row; }

    auto operator<=>(const IndexPath&) const = default;
};

} // namespace platform::ui

#pragma once

#include <functional>

namespace platform::ui {

// Whether a list's data source counts otherwise than the list loaded it last: a screen switched the
// data under the list without reloading it. `sections` and `items` are the source's answers (unset:
// one section, no items); `loadedSections` and `loadedItems` what the list loaded.
bool dataCountsChanged(const std::function<int()>& sections, const std::function<int(int section)>& items,
    int loadedSections, const std::function<int(int section)>& loadedItems);

} // namespace platform::ui

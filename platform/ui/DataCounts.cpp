#include "platform/ui/DataCounts.h"

#include <algorithm>

namespace platform::ui {

bool dataCountsChanged(const std::function<int()>& sections, const std::function<int(int section)>& items,
    int loadedSections, const std::function<int(int section)>& loadedItems)
{
    const int count = sections ? std::max(0, sections()) : 1;
    if (count != loadedSections)
        return true;
    for (int s = 0; s < count; ++s) {
        if ((items ? std::max(0, items(s)) : 0) != loadedItems(s))
            return true;
    }
    return false;
}

} // namespace platform::ui

// Any bytes as a property list, and what the region sheet makes of any that reads.
#include "mine/MBZPickerView.h"
#include "platform/core/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto read = platform::core::PropertyList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (read)
        (void)MBZPickerView::isRegionData(*read);
    return 0;
}

#include "foundation/ui/FormatText.h"

#include <string_view>

std::string FormatText::fill(const std::string& format, std::initializer_list<std::string> values)
{
    static constexpr std::string_view marker = "%@";
    std::string filled;
    std::size_t from = 0;
    for (const auto& value : values) {
        const auto at = format.find(marker, from);
        if (at == std::string::npos)
            break;
        filled.append(format, from, at - from).append(value);
        from = at + marker.size();
    }
    return filled.append(format, from);
}

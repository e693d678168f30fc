#include "platform/core/VersionNumber.h"

#include "platform/core/LeadingNumber.h"

#include <algorithm>
#include <vector>

namespace platform::core {

namespace {

std::vector<long long> partsOf(std::string_view version)
{
    std::vector<long long> parts;
    for (;;) {
        const auto dot = version.find('.');
        parts.push_back(LeadingNumber::integerValue(version.substr(0, dot)));
        if (dot == std::string_view::npos)
            return parts;
        version.remove_prefix(dot + 1);
    }
}

} // namespace

int VersionNumber::compare(std::string_view a, std::string_view b)
{
    const auto first = partsOf(a);
    const auto second = partsOf(b);
    for (std::size_t index = 0; index < std::max(first.size(), second.size()); ++index) {
        const long long left = index < first.size() ? first[index] : 0;
        const long long right = index < second.size() ? second[index] : 0;
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

} // namespace platform::core

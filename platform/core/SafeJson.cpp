#include "platform/core/SafeJson.h"

#include "platform/core/JsonReader.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::core {

namespace {

template<typename Json>
int nestingOf(const Json& value)
{
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> pending { { &value, 0 } };
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured())
            continue;
        deepest = std::max(deepest, depth + 1);
        // Past the limit the answer is "too deep" whatever lies further down.
        if (deepest > SafeJson::maximumNesting)
            return deepest;
        for (const auto& child : *current)
            pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

template<typename Json>
std::optional<std::string> writeLimited(const Json& value, int indent)
{
    if (nestingOf(value) > SafeJson::maximumNesting)
        return std::nullopt;
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::optional<nlohmann::json> SafeJson::parse(std::string_view text)
{
    return JsonReader::read<nlohmann::json>(text, maximumNesting);
}

std::optional<nlohmann::ordered_json> SafeJson::parseOrdered(std::string_view text)
{
    return JsonReader::read<nlohmann::ordered_json>(text, maximumNesting);
}

int SafeJson::nesting(const nlohmann::json& value)
{
    return nestingOf(value);
}

int SafeJson::nesting(const nlohmann::ordered_json& value)
{
    return nestingOf(value);
}

std::optional<std::string> SafeJson::write(const nlohmann::json& value, int indent)
{
    return writeLimited(value, indent);
}

std::optional<std::string> SafeJson::write(const nlohmann::ordered_json& value, int indent)
{
    return writeLimited(value, indent);
}

} // namespace platform::core

#pragma once

#include "platform/core/JsonReader.h"
#include "platform/core/SafeJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace platform::testing {

// The value's kinds, leaf by leaf, with its keys: a dump alone would not tell 1 from 1u or 0.0 from
// -0.0, and operator== holds across them.
template<typename Json>
std::string jsonKinds(const Json& value)
{
    std::string kinds = std::to_string(static_cast<int>(value.type()));
    if (value.is_number_float() && std::signbit(value.template get<double>()))
        kinds += "-";
    if (value.is_structured()) {
        kinds += "(";
        for (const auto& item : value.items())
            kinds += item.key() + ":" + jsonKinds(item.value()) + ",";
        kinds += ")";
    }
    return kinds;
}

// How the platform's JSON reader and nlohmann's own parser disagree on the text, if they do: both
// must refuse it (nlohmann, which has no nesting limit, counts as refusing a text nested deeper than
// `maximumNesting`), or both read the same value, number kinds and key order included.
template<typename Json>
std::optional<std::string> jsonReaderDisagreement(std::string_view text, int maximumNesting = core::SafeJson::maximumNesting)
{
    const auto ours = core::JsonReader::read<Json>(text, maximumNesting);
    const Json theirs = Json::parse(text.begin(), text.end(), nullptr, false);
    const bool theyRead = !theirs.is_discarded() && core::SafeJson::nesting(theirs) <= maximumNesting;
    if (ours.has_value() != theyRead)
        return ours ? "only the reader reads it" : "only nlohmann reads it";
    if (!ours)
        return std::nullopt;
    const auto replace = Json::error_handler_t::replace;
    if (ours->dump(-1, ' ', false, replace) != theirs.dump(-1, ' ', false, replace))
        return "values differ: " + ours->dump(-1, ' ', false, replace) + " against " + theirs.dump(-1, ' ', false, replace);
    if (jsonKinds(*ours) != jsonKinds(theirs))
        return "kinds differ: " + jsonKinds(*ours) + " against " + jsonKinds(theirs);
    return std::nullopt;
}

} // namespace platform::testing

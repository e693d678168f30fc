// Any text, read by the platform's JSON reader and by nlohmann's own parser: both refuse it, or both
// build the same value, number kinds and key order included. A difference ends the run.
#include "platform/core/JsonReader.h"
#include "platform/core/SafeJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

template<typename Json>
std::string kindsOf(const Json& value)
{
    std::string kinds = std::to_string(static_cast<int>(value.type()));
    if (value.is_number_float() && std::signbit(value.template get<double>()))
        kinds += "-";
    if (value.is_structured()) {
        kinds += "(";
        for (const auto& item : value.items())
            kinds += item.key() + ":" + kindsOf(item.value()) + ",";
        kinds += ")";
    }
    return kinds;
}

template<typename Json>
void compare(std::string_view text)
{
    using platform::core::SafeJson;
    const auto ours = platform::core::JsonReader::read<Json>(text, SafeJson::maximumNesting);
    const Json theirs = Json::parse(text.begin(), text.end(), nullptr, false);
    // nlohmann has no nesting limit: a text it reads that nests deeper than ours allows is refused.
    const bool theyRead = !theirs.is_discarded() && SafeJson::nesting(theirs) <= SafeJson::maximumNesting;
    if (ours.has_value() != theyRead)
        std::abort();
    if (ours && (ours->dump(-1, ' ', false, Json::error_handler_t::replace) != theirs.dump(-1, ' ', false, Json::error_handler_t::replace)
                    || kindsOf(*ours) != kindsOf(theirs)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    compare<nlohmann::json>(text);
    compare<nlohmann::ordered_json>(text);
    return 0;
}

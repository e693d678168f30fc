#include "foundation/store/JsonRecord.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Every whole number up to 2^53 is exact in a double; beyond that the shortest text is the honest one.
constexpr double largestExactWholeNumber = 9007199254740992.0;

std::string decimalText(double number)
{
    if (std::trunc(number) == number && std::fabs(number) <= largestExactWholeNumber)
        return std::to_string(static_cast<std::int64_t>(number));
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

} // namespace

Text JsonRecord::textOf(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return value.get_ref<const std::string&>();
    case nlohmann::json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
        return decimalText(value.get<double>());
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? "1" : "0";
    default:
        return {};
    }
}

std::vector<Text> JsonRecord::readTextList(const nlohmann::json& value)
{
    std::vector<Text> texts;
    if (!value.is_array())
        return texts;
    for (const auto& element : value) {
        if (auto text = textOf(element); text.isPresent())
            texts.push_back(std::move(text));
    }
    return texts;
}

Text JsonRecord::textOfEntry(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found == object.end() ? Text() : textOf(*found);
}

nlohmann::json JsonRecord::jsonOf(const Text& text)
{
    if (!text.isPresent())
        return nullptr;
    return text.str();
}

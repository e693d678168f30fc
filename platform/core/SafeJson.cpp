#include "platform/core/SafeJson.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::core {

namespace {

// Builds the value as nlohmann's own parser does, and gives up as soon as a container opens deeper
// than the limit, so the guard costs no walk of its own over the text or the value.
template<typename Json>
class NestingLimitedBuilder {
public:
    explicit NestingLimitedBuilder(Json& result)
        : m_builder(result, false)
    {
    }

    bool null() { return m_builder.null(); }
    bool boolean(bool value) { return m_builder.boolean(value); }
    bool number_integer(typename Json::number_integer_t value) { return m_builder.number_integer(value); }
    bool number_unsigned(typename Json::number_unsigned_t value) { return m_builder.number_unsigned(value); }
    bool number_float(typename Json::number_float_t value, const typename Json::string_t& text)
    {
        return m_builder.number_float(value, text);
    }
    bool string(typename Json::string_t& value) { return m_builder.string(value); }
    bool binary(typename Json::binary_t& value) { return m_builder.binary(value); }
    bool key(typename Json::string_t& value) { return m_builder.key(value); }
    bool start_object(std::size_t size) { return enter() && m_builder.start_object(size); }
    bool end_object() { return leave() && m_builder.end_object(); }
    bool start_array(std::size_t size) { return enter() && m_builder.start_array(size); }
    bool end_array() { return leave() && m_builder.end_array(); }
    template<typename Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error)
    {
        return m_builder.parse_error(position, token, error);
    }

private:
    bool enter() { return m_depth++ < SafeJson::maximumNesting; }
    bool leave()
    {
        --m_depth;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_builder;
    int m_depth { 0 };
};

template<typename Json>
std::optional<Json> parseLimited(std::string_view text)
{
    Json value;
    NestingLimitedBuilder<Json> builder(value);
    // The SAX parser keeps its own stack of open containers on the heap; only the builder's count
    // decides how deep a text may go.
    if (!Json::sax_parse(text, &builder))
        return std::nullopt;
    return value;
}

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
    return parseLimited<nlohmann::json>(text);
}

std::optional<nlohmann::ordered_json> SafeJson::parseOrdered(std::string_view text)
{
    return parseLimited<nlohmann::ordered_json>(text);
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

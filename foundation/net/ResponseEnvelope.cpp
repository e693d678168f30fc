#include "foundation/net/ResponseEnvelope.h"

#include "foundation/store/JsonRecord.h"

namespace {

// Builds the value as nlohmann's own parser does, and gives up as soon as a container opens deeper
// than the limit, so the guard costs no walk of its own over the body or the value.
class NestingLimitedBuilder {
public:
    using json = nlohmann::json;

    explicit NestingLimitedBuilder(json& result)
        : m_builder(result, false)
    {
    }

    bool null() { return m_builder.null(); }
    bool boolean(bool value) { return m_builder.boolean(value); }
    bool number_integer(json::number_integer_t value) { return m_builder.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return m_builder.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) { return m_builder.number_float(value, text); }
    bool string(json::string_t& value) { return m_builder.string(value); }
    bool binary(json::binary_t& value) { return m_builder.binary(value); }
    bool key(json::string_t& value) { return m_builder.key(value); }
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
    bool enter() { return m_depth++ < ResponseEnvelope::maximumNesting; }
    bool leave()
    {
        --m_depth;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> m_builder;
    int m_depth { 0 };
};

} // namespace

nlohmann::json ResponseEnvelope::read(std::string_view body)
{
    // Copying or writing out a JSON value recurses once per level, so a body nested deeper than any
    // reply needs would overflow the stack of whoever reads it; such a body is no JSON to us.
    nlohmann::json reply;
    NestingLimitedBuilder builder(reply);
    if (!nlohmann::json::sax_parse(body, &builder))
        return nullptr;
    return reply;
}

const nlohmann::json& ResponseEnvelope::data(const nlohmann::json& reply)
{
    static const nlohmann::json none;
    if (!reply.is_object())
        return none;
    const auto found = reply.find("data");
    return found == reply.end() ? none : *found;
}

std::string ResponseEnvelope::code(const nlohmann::json& reply)
{
    return JsonRecord::textOfEntry(reply, "code").str();
}

std::string ResponseEnvelope::msg(const nlohmann::json& reply)
{
    return JsonRecord::textOfEntry(reply, "msg").str();
}

bool ResponseEnvelope::isSuccess(const nlohmann::json& reply)
{
    return code(reply) == successCode;
}

bool ResponseEnvelope::isLoginExpired(const nlohmann::json& reply)
{
    const auto text = code(reply);
    return text == "1002" || text == "1003";
}

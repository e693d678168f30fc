#include "foundation/net/ResponseEnvelope.h"

#include "foundation/store/JsonRecord.h"

nlohmann::json ResponseEnvelope::read(std::string_view body)
{
    // Copying or writing out a JSON value recurses once per level, so a body nested deeper than any
    // reply needs would overflow the stack of whoever reads it; such a body is no JSON to us.
    bool tooDeep = false;
    const auto watchDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start
            || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= maximumNesting)
            tooDeep = true;
        return true;
    };
    auto parsed = nlohmann::json::parse(body, watchDepth, false);
    if (parsed.is_discarded() || tooDeep)
        return nullptr;
    return parsed;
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

#include "foundation/net/ResponseEnvelope.h"

#include "foundation/store/JsonRecord.h"

namespace {

std::string entryText(const nlohmann::json& reply, const char* key)
{
    if (!reply.is_object())
        return {};
    const auto found = reply.find(key);
    return found == reply.end() ? std::string() : JsonRecord::textOf(*found).str();
}

} // namespace

nlohmann::json ResponseEnvelope::read(std::string_view body)
{
    auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded())
        return nullptr;
    return parsed;
}

std::string ResponseEnvelope::code(const nlohmann::json& reply)
{
    return entryText(reply, "code");
}

std::string ResponseEnvelope::msg(const nlohmann::json& reply)
{
    return entryText(reply, "msg");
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

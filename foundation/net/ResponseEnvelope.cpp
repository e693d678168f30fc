#include "foundation/net/ResponseEnvelope.h"

#include "foundation/net/TransportFailureReply.h"
#include "foundation/store/JsonRecord.h"
#include "platform/core/SafeJson.h"

nlohmann::json ResponseEnvelope::read(std::string_view body)
{
    return platform::core::SafeJson::parse(body).value_or(nullptr);
}

const nlohmann::json& ResponseEnvelope::data(const nlohmann::json& reply)
{
    static const nlohmann::json none;
    if (!reply.is_object())
        return none;
    const auto found = reply.find("data");
    return found == reply.end() ? none : *found;
}

const nlohmann::json& ResponseEnvelope::successData(const nlohmann::json& reply)
{
    static const nlohmann::json none;
    return isSuccess(reply) ? data(reply) : none;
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

bool ResponseEnvelope::isOutcomeUnknown(const nlohmann::json& reply)
{
    const auto text = code(reply);
    return text.empty() || text == TransportFailureReply::code;
}

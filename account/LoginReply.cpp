#include "account/LoginReply.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"

namespace LoginReply {

bool hasToken(const nlohmann::json& data)
{
    if (!data.is_object())
        return false;
    const auto token = data.find("token");
    if (token == data.end())
        return false;
    // An object, a list or a yes/no holds no token, whatever its text form would be.
    return (token->is_string() && !token->get_ref<const std::string&>().empty()) || token->is_number();
}

const nlohmann::json* login(const nlohmann::json& reply)
{
    if (!RequestHttpEngine::resultIsSuccess(reply))
        return nullptr;
    const auto& data = ResponseEnvelope::data(reply);
    return hasToken(data) ? &data : nullptr;
}

std::string failureText(const nlohmann::json& reply)
{
    return RequestHttpEngine::resultIsSuccess(reply) ? failureMessage : ResponseEnvelope::msg(reply);
}

} // namespace LoginReply

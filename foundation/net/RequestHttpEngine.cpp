#include "foundation/net/RequestHttpEngine.h"

#include "foundation/net/BaseNetManager.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/core/Unicode.h"

#include <string_view>

using platform::core::Unicode;

namespace {

bool isWordCharacter(std::string_view text, std::size_t& offset)
{
    const auto c = static_cast<unsigned char>(text[offset]);
    if (c < 0x80) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        offset += word ? 1 : 0;
        return word;
    }
    const auto character = Unicode::decode(text, offset);
    if (!character.valid || !Unicode::isWordCharacter(character.codePoint))
        return false;
    offset += character.size;
    return true;
}

// Consumes a run of \w, "-" and `extra`; whether anything was taken.
bool consumeRun(std::string_view text, std::size_t& offset, std::string_view extra)
{
    const auto start = offset;
    while (offset < text.size()) {
        const char c = text[offset];
        if (c == '-' || extra.find(c) != std::string_view::npos)
            ++offset;
        else if (!isWordCharacter(text, offset))
            break;
    }
    return offset > start;
}

// The host "([\w-]+\.)+[\w-]+": at least two labels of [\w-]+, joined by single dots.
bool isHost(std::string_view host)
{
    std::size_t labels = 0;
    std::size_t offset = 0;
    while (true) {
        if (!consumeRun(host, offset, {}))
            return false;
        ++labels;
        if (offset == host.size())
            return labels >= 2;
        if (host[offset] != '.')
            return false;
        ++offset;
    }
}

bool isWebAddress(std::string_view text)
{
    for (std::string_view scheme : { "http://", "https://" }) {
        if (!text.starts_with(scheme))
            continue;
        const auto rest = text.substr(scheme.size());
        // No host character is a "/", so the host ends at the first one.
        const auto slash = rest.find('/');
        if (!isHost(rest.substr(0, slash)))
            return false;
        if (slash == std::string_view::npos)
            return true;
        std::size_t offset = slash + 1;
        consumeRun(rest, offset, "./?%&=");
        return offset == rest.size();
    }
    return false;
}

} // namespace

void RequestHttpEngine::httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block)
{
    BaseNetManager::httpPOSTWithUrl(path, parameters, std::move(block));
}

void RequestHttpEngine::httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block,
    RequestUnansweredBlock unanswered)
{
    BaseNetManager::httpPOSTWithUrl(path, parameters, std::move(block), std::move(unanswered));
}

void RequestHttpEngine::httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block,
    RequestDroppedBlock dropped)
{
    BaseNetManager::httpPOSTWithUrl(path, parameters, std::move(block), std::move(dropped));
}

bool RequestHttpEngine::resultIsSuccess(const nlohmann::json& reply)
{
    return ResponseEnvelope::isSuccess(reply);
}

std::string RequestHttpEngine::requestFail(const nlohmann::json& reply)
{
    const auto message = ResponseEnvelope::msg(reply);
    return message.empty() ? defaultFailureMessage : message;
}

const nlohmann::json& RequestHttpEngine::dataDicWithData(const nlohmann::json& value)
{
    static const nlohmann::json empty = nlohmann::json::object();
    return value.is_object() ? value : empty;
}

nlohmann::json RequestHttpEngine::dataDicWithData(nlohmann::json&& value)
{
    return value.is_object() ? std::move(value) : nlohmann::json::object();
}

std::string RequestHttpEngine::checkURL(const nlohmann::json& value)
{
    if (!value.is_string())
        return {};
    const auto& text = value.get_ref<const std::string&>();
    return isWebAddress(text) ? text : std::string();
}

void RequestHttpEngine::requestForkUserUserInfo(std::function<void()> done)
{
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty()) {
        if (done)
            done();
        return;
    }
    // The road hands over only a record of the login still stored: another account's never lands.
    httpPOSTWithUrl(
        userInfoPath, {},
        [done](const nlohmann::json& reply) {
            storeUserRecord(reply);
            if (done)
                done();
        },
        RequestUnansweredBlock { done });
}

void RequestHttpEngine::requestForkUserUserInfo(OneRequestAtATime& action, RequestResultBlock read)
{
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty())
        return;
    action.post(userInfoPath, {}, [read = std::move(read)](const nlohmann::json& reply) {
        storeUserRecord(reply);
        if (read)
            read(reply);
    });
}

void RequestHttpEngine::requestForkUserUserInfoIfOutcomeUnknown(const nlohmann::json& reply, OneRequestAtATime& action, RequestResultBlock read)
{
    if (ResponseEnvelope::isOutcomeUnknown(reply))
        requestForkUserUserInfo(action, std::move(read));
}

void RequestHttpEngine::storeUserRecord(const nlohmann::json& reply)
{
    if (resultIsSuccess(reply))
        JOVLoginInfoTools::saveUserInfo(ResponseEnvelope::data(reply));
}

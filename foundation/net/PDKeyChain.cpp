#include "foundation/net/PDKeyChain.h"

#include "platform/core/Keychain.h"
#include "platform/core/Log.h"
#include "platform/core/SafeJson.h"

#include <nlohmann/json.hpp>

using platform::core::Keychain;

namespace {

constexpr int archiveVersion = 1;

std::optional<std::string> archive(const std::string& text)
{
    try {
        return nlohmann::json { { "archive", archiveVersion }, { "text", text } }.dump();
    } catch (const nlohmann::json::type_error&) {
        return std::nullopt;
    }
}

std::optional<std::string> unarchive(const std::string& data)
{
    const auto read = platform::core::SafeJson::parse(data);
    if (!read || !read->is_object())
        return std::nullopt;
    const auto& parsed = *read;
    const auto version = parsed.find("archive");
    const auto text = parsed.find("text");
    if (version == parsed.end() || *version != archiveVersion || text == parsed.end() || !text->is_string())
        return std::nullopt;
    return text->get<std::string>();
}

} // namespace

bool PDKeyChain::save(const std::string& key, const std::string& data)
{
    const auto archived = archive(data);
    if (!archived) {
        platform::core::Log::warning("keychain item " + key + " not saved: its text is not UTF-8");
        return false;
    }
    auto& keychain = Keychain::current();
    keychain.remove(key, key);
    return keychain.add(key, key, *archived) == Keychain::Status::success;
}

std::optional<std::string> PDKeyChain::load(const std::string& key)
{
    const auto data = Keychain::current().load(key, key);
    if (!data)
        return std::nullopt;
    return unarchive(*data);
}

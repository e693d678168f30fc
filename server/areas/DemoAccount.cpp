/*
 * Reads an account from its JSON entry and tells whether a typed name means that account.
 */
#include "server/areas/DemoAccount.h"

namespace demo {

namespace {

// A missing key, null, boolean or nested value reads as empty, so "is_unsubscribe" counts as
// pending for 1 or "1" but not for true.
std::string textOf(const nlohmann::json& entry, const char* key)
{
    if (!entry.contains(key))
        return {};
    const auto& value = entry[key];
    if (value.is_string())
        return value.get<std::string>();
    return value.is_number() ? value.dump() : std::string();
}

} // namespace

std::optional<DemoAccount> DemoAccount::fromJson(const nlohmann::json& entry)
{
    if (!entry.is_object())
        return std::nullopt;
    // The values go by position and must keep the order of the struct's fields; two swapped texts
    // would still compile.
    DemoAccount account {
        textOf(entry, "user_id"),
        textOf(entry, "account"),
        textOf(entry, "password"),
        textOf(entry, "phone"),
        textOf(entry, "email"),
        textOf(entry, "nickname"),
        textOf(entry, "vip_level"),
        textOf(entry, "real_name"),
        textOf(entry, "idcard"),
        textOf(entry, "is_unsubscribe") == "1",
        textOf(entry, "qq"),
    };
    if (account.userId.empty() || account.account.empty())
        return std::nullopt;
    return account;
}

bool DemoAccount::isNamed(const std::string& name) const
{
    // Without the empty check, no text would match every account that has no phone or address.
    return !name.empty() && (name == account || name == phone || name == email);
}

} // namespace demo

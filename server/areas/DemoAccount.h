#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace demo {

// One account of the demo operator, as fixtures/accounts.json lists it ("user_id", "account",
// "password", "phone", "email", "nickname", "qq", "vip_level", "real_name", "idcard" and "is_unsubscribe",
// "1" while a closure of the account is pending; numbers are read as their text).
struct DemoAccount {
    std::string userId;
    std::string account;
    std::string password;
    std::string phone;
    std::string email;
    std::string nickname;
    std::string vipLevel;
    std::string realName;
    std::string idCard;
    bool closurePending { false };
    std::string qq;

    // Nothing for an entry without a user id or an account name.
    static std::optional<DemoAccount> fromJson(const nlohmann::json& entry);
    // Whether `name` is this account's name, phone number or e-mail address; no text names nothing.
    bool isNamed(const std::string& name) const;
};

} // namespace demo

#pragma once

#include <nlohmann/json.hpp>

#include <string>

// What a reply must hold to log the user in, on every way in (password, SMS code, QQ, WeChat, guest,
// one-tap, registration, the guest account's renaming, a password change): success, and a "data"
// object whose "token" is text that is not empty. A reply that claims success without one logs no one
// in: nothing of it is stored, the screen stays, and the user is told that the login failed.
namespace LoginReply {

// The toast of a success without a token.
constexpr char failureMessage[] = "登录失败，请稍后再试";

// Whether `data` (a login reply's "data") carries a token: a non-empty text, or a number, which reads
// as its text like every value of a reply.
bool hasToken(const nlohmann::json& data);

// The reply's "data" when the reply is a successful login; null when it failed or has no token.
const nlohmann::json* login(const nlohmann::json& reply);

// What to tell the user of a reply that is no login: its "msg" when it failed (the toast's own text
// when there is none), failureMessage when it succeeded without a token.
std::string failureText(const nlohmann::json& reply);

} // namespace LoginReply

#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

// What every area of the demo server answers with, and the small text helpers they share.
namespace demo {

using Fields = std::multimap<std::string, std::string>;

// Envelope codes. "1002" is the one the app acts on: it ends the stored login.
constexpr int kSuccess = 200;
constexpr int kFailure = 0;
constexpr int kNoSuchPath = 404;
constexpr int kBrokenFixture = 500;
constexpr int kBadSignature = 1001;
constexpr int kLoginExpired = 1002;
constexpr int kBadUpload = 1004;

nlohmann::json envelope(int code, const std::string& message, nlohmann::json data = nlohmann::json::object());

// A request's field, or "" when it was not sent.
std::string field(const Fields& fields, const std::string& name);
// A whole decimal number, or `fallback` for any other text.
long numberOr(const std::string& text, long fallback);
// A whole decimal number from `lowest` to `highest`, or `fallback` for any other text, a number out
// of that range (however long) included.
long boundedNumberOr(const std::string& text, long lowest, long highest, long fallback);
// One page of `list` as the app asks for it: "page" from 1 to 100000, "limit" items a page from 1 to
// 100; a page or limit that is no such number is page 1 or 10 items.
nlohmann::json pageOf(const nlohmann::json& list, const Fields& fields);

// The server's rule for account names and passwords: 6 to 15 ASCII letters or digits.
bool isLettersOrDigits6To15(const std::string& text);
// A phone number as the server takes one: 11 digits.
bool isPhoneNumber(const std::string& text);

// `bytes` random bytes as lower-case hex: tokens and captcha challenges.
std::string randomHex(std::size_t bytes);
// `count` random characters of `alphabet`: new account names and passwords.
std::string randomText(std::size_t count, std::string_view alphabet);

std::string readFile(const std::filesystem::path& path);
void replaceAll(std::string& text, const std::string& from, const std::string& to);
// Demo content names the server's own address "{{BASE}}": it becomes the address the client reached
// the server at, so that pictures and pages load from wherever the server runs.
std::string withBase(std::string text, const std::string& baseURL);
nlohmann::json withBase(const nlohmann::json& value, const std::string& baseURL);

// A path of plain names, so that it stays inside the folder it is looked up in: no segment climbs
// out ("..") or names a hidden file, and no character is one a file system treats specially.
bool isSafeRelativePath(std::string_view path);

// A plain page with a heading and one paragraph.
std::string htmlPage(const std::string& title, const std::string& text);

} // namespace demo

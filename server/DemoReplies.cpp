/*
 * Builds the JSON replies and checks or reshapes the text that goes into them. Request fields
 * arrive as strings, so paging takes them through a lookup, a strict number parse and a range
 * check before it slices a list. Random text comes from OpenSSL, and a failure there throws
 * instead of returning predictable output. Nothing is kept between calls.
 */
#include "server/DemoReplies.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace demo {

nlohmann::json envelope(int code, const std::string& message, nlohmann::json data)
{
    return { { "code", code }, { "msg", message }, { "data", std::move(data) } };
}

std::string field(const Fields& fields, const std::string& name)
{
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

long numberOr(const std::string& text, long fallback)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text, so "12a" gives the fallback; from_chars itself reports
    // an error for empty text, a leading space or plus sign, and a number too big for long.
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

long boundedNumberOr(const std::string& text, long lowest, long highest, long fallback)
{
    const long value = numberOr(text, fallback);
    // Out of range gives the fallback, not the nearest bound: pageOf turns a limit of "500" into
    // 10, not 100.
    return value >= lowest && value <= highest ? value : fallback;
}

nlohmann::json pageOf(const nlohmann::json& list, const Fields& fields)
{
    // Bounded, so that the slice's ends stay far from overflowing whatever a client asks.
    constexpr long lastPage = 100000;
    constexpr long mostPerPage = 100;
    constexpr long defaultLimit = 10;
    const long page = boundedNumberOr(field(fields, "page"), 1, lastPage, 1);
    const long limit = boundedNumberOr(field(fields, "limit"), 1, mostPerPage, defaultLimit);
    nlohmann::json slice = nlohmann::json::array();
    if (!list.is_array())
        return slice;
    const auto size = static_cast<long>(list.size());
    // With 25 items, page 3 of 10 covers indexes 20 to 24; page 4 would start at 30, past the end,
    // and stays empty.
    for (long at = (page - 1) * limit; at < std::min(size, page * limit); ++at)
        slice.push_back(list[static_cast<std::size_t>(at)]);
    return slice;
}

std::string randomText(std::size_t count, std::string_view alphabet)
{
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random bytes");
    // The cast matters where char is signed: byte 200 would be -56 there, while as unsigned it
    // picks index 20 of 36 characters. The alphabet must not be empty, or the remainder divides by
    // zero.
    for (char& c : bytes)
        c = alphabet[static_cast<unsigned char>(c) % alphabet.size()];
    return bytes;
}

std::string randomHex(std::size_t bytes)
{
    std::vector<unsigned char> random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        throw std::runtime_error("no random bytes");
    std::string hex;
    char pair[3];
    for (const unsigned char byte : random) {
        // Zero padding keeps two digits a byte: 10 gives "0a", and 16 bytes give 32 characters.
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    // A file that cannot be opened yields an empty string, not an error.
    contents << in.rdbuf();
    return contents.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
    // again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string withBase(std::string text, const std::string& baseURL)
{
    replaceAll(text, "{{BASE}}", baseURL);
    return text;
}

nlohmann::json withBase(const nlohmann::json& value, const std::string& baseURL)
{
    // Working on the serialised text reaches strings at any depth, keys included. The base goes in
    // unescaped, so a quote or backslash in it would break the parse.
    return nlohmann::json::parse(withBase(value.dump(), baseURL));
}

bool isLettersOrDigits6To15(const std::string& text)
{
    return text.size() >= 6 && text.size() <= 15
        && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool isPhoneNumber(const std::string& text)
{
    return text.size() == 11 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool isSafeRelativePath(std::string_view path)
{
    std::size_t start = 0;
    while (true) {
        const auto end = path.find('/', start);
        const auto segment = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // An empty segment comes from an empty path, a leading or trailing slash, or "//".
        if (segment.empty() || segment.front() == '.')
            return false;
        for (const char c : segment) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
                || c == '-' || c == '.' || c == '@';
            if (!plain)
                return false;
        }
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

std::string htmlPage(const std::string& title, const std::string& text)
{
    return "<!doctype html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
        + title + "</title>\n<link rel=\"stylesheet\" href=\"/h5/page.css\">\n</head>\n<body>\n<header><h1>" + title
        + "</h1></header>\n<section><p>" + text + "</p></section>\n</body>\n</html>\n";
}

} // namespace demo

#include "server/DemoServer.h"

#include "server/ApiSignature.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace demo {

namespace {

// Envelope codes. "1002" is the one the app acts on: it ends the stored login.
constexpr int kSuccess = 200;
constexpr int kNoSuchPath = 404;
constexpr int kBrokenFixture = 500;
constexpr int kBadSignature = 1001;
constexpr int kLoginExpired = 1002;
constexpr int kBadUpload = 1004;

constexpr std::size_t kLargestAvatar = 2 * 1024 * 1024;
// Bounds what any one request may send; an avatar is the largest thing a client has to.
constexpr std::size_t kLargestRequest = 4 * 1024 * 1024;

nlohmann::json envelope(int code, const std::string& message, nlohmann::json data = nlohmann::json::object())
{
    return { { "code", code }, { "msg", message }, { "data", std::move(data) } };
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A path of plain names, so that it stays inside the folder it is looked up in: no segment climbs
// out ("..") or names a hidden file, and no character is one a file system treats specially.
bool isSafeRelativePath(std::string_view path)
{
    std::size_t start = 0;
    while (true) {
        const auto end = path.find('/', start);
        const auto segment = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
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

std::string field(const Fields& fields, const std::string& name)
{
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

// The server listens on 127.0.0.1 only, so its own address is known without trusting a Host header.
std::string baseURLOf(const httplib::Request& request)
{
    return "http://127.0.0.1:" + std::to_string(request.local_port);
}

std::string imageTypeOfName(const std::string& name)
{
    if (name.ends_with(".png"))
        return "image/png";
    if (name.ends_with(".jpg") || name.ends_with(".jpeg"))
        return "image/jpeg";
    return {};
}

// What the bytes are, whatever the upload claims.
std::string imageTypeOfContent(const std::string& content)
{
    if (content.starts_with("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (content.starts_with("\xff\xd8\xff"))
        return "image/jpeg";
    return {};
}

std::optional<std::string> base64Decoded(const std::string& text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0)
        return std::nullopt;
    // The decoder counts the padding as zero bytes.
    const int padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    bytes.resize(static_cast<std::size_t>(length - padding));
    return bytes;
}

std::string randomToken()
{
    std::array<unsigned char, 16> bytes {};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a token");
    std::string token;
    char pair[3];
    for (const unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        token += pair;
    }
    return token;
}

std::string htmlPage(const std::string& title, const std::string& text)
{
    return "<!doctype html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
        + title + "</title>\n</head>\n<body>\n<h1>" + title + "</h1>\n<p>" + text + "</p>\n</body>\n</html>\n";
}

// Web addresses carry the page code and the token in their path: the log keeps what comes before
// them. Control characters become "?" so that a request stays one line of the log.
std::string loggablePath(const std::string& path)
{
    std::string kept = path;
    for (const std::string marker : { "/auth_code/", "/app_token/" }) {
        if (const auto at = kept.find(marker); at != std::string::npos)
            kept = kept.substr(0, at + marker.size()) + "...";
    }
    for (char& c : kept) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return kept;
}

} // namespace

DemoServer::DemoServer(std::filesystem::path fixtures)
    : m_fixtures(std::move(fixtures))
{
    m_routes["user/userinfo"] = { true, [this](const ApiCall& call, const std::string& userId) { return userInfo(call, userId); } };
    // The page code is the reply's "data" itself, as a text: the app loads nothing for any other kind.
    m_routes["user/get_auth_code"] = { true, [](const ApiCall&, const std::string& userId) { return envelope(kSuccess, "成功", "demo" + userId); } };
    m_routes["user/head_imag"] = { true, [this](const ApiCall& call, const std::string& userId) { return uploadAvatar(call, userId); } };
}

std::string DemoServer::issueToken(const std::string& userId)
{
    const std::string token = randomToken();
    std::lock_guard lock(m_mutex);
    m_userByToken[token] = userId;
    return token;
}

void DemoServer::expireToken(const std::string& token)
{
    std::lock_guard lock(m_mutex);
    m_userByToken.erase(token);
}

// The app sends token and user id together; both must name the same live session.
std::optional<std::string> DemoServer::loggedInUser(const Fields& fields) const
{
    std::lock_guard lock(m_mutex);
    const auto session = m_userByToken.find(field(fields, "token"));
    if (session == m_userByToken.end() || session->second != field(fields, "user_id"))
        return std::nullopt;
    return session->second;
}

nlohmann::json DemoServer::fixture(const std::string& path, const std::string& baseURL) const
{
    const auto file = m_fixtures / "api" / (path + ".json");
    if (!isSafeRelativePath(path) || !std::filesystem::is_regular_file(file))
        return envelope(kNoSuchPath, "接口不存在");
    std::string text = readFile(file);
    replaceAll(text, "{{BASE}}", baseURL);
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        return envelope(kBrokenFixture, "演示数据有误");
    return parsed;
}

nlohmann::json DemoServer::answer(const ApiCall& call)
{
    if (!ApiSignature::isValid(call.fields))
        return envelope(kBadSignature, "签名错误");
    const auto route = m_routes.find(call.path);
    if (route == m_routes.end())
        return fixture(call.path, call.baseURL);
    std::string userId;
    if (route->second.needsLogin) {
        const auto user = loggedInUser(call.fields);
        if (!user)
            return envelope(kLoginExpired, "登录已过期，请重新登录");
        userId = *user;
    }
    return route->second.handler(call, userId);
}

std::string DemoServer::avatarFileName(const std::string& userId, const Avatar& avatar)
{
    // A new address for every upload, so that no image cache shows the old picture.
    return userId + "-" + std::to_string(avatar.version) + (avatar.contentType == "image/png" ? ".png" : ".jpg");
}

nlohmann::json DemoServer::userInfo(const ApiCall& call, const std::string& userId) const
{
    auto reply = fixture("user/userinfo", call.baseURL);
    if (!reply.contains("data") || !reply["data"].is_object())
        return reply;
    reply["data"]["user_id"] = userId;
    std::lock_guard lock(m_mutex);
    if (const auto avatar = m_avatarByUser.find(userId); avatar != m_avatarByUser.end())
        reply["data"]["head_img"] = call.baseURL + "/avatars/" + avatarFileName(userId, avatar->second);
    return reply;
}

nlohmann::json DemoServer::uploadAvatar(const ApiCall& call, const std::string& userId)
{
    const auto part = call.files.find("head_imag");
    if (part == call.files.end() || part->second.content.empty())
        return envelope(kBadUpload, "请选择头像图片");
    const std::string type = imageTypeOfContent(part->second.content);
    if (type.empty())
        return envelope(kBadUpload, "头像只支持 PNG 或 JPEG 图片");
    if (part->second.content.size() > kLargestAvatar)
        return envelope(kBadUpload, "头像图片不能超过 2MB");
    std::lock_guard lock(m_mutex);
    auto& avatar = m_avatarByUser[userId];
    ++avatar.version;
    avatar.contentType = type;
    avatar.content = part->second.content;
    return envelope(kSuccess, "头像修改成功", { { "head_img", call.baseURL + "/avatars/" + avatarFileName(userId, avatar) } });
}

void DemoServer::serveAvatar(const std::string& fileName, httplib::Response& response) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& [userId, avatar] : m_avatarByUser) {
        if (avatarFileName(userId, avatar) == fileName) {
            response.set_content(avatar.content, avatar.contentType);
            return;
        }
    }
    response.status = 404;
}

void DemoServer::serveWebPage(const std::string& page, httplib::Response& response) const
{
    if (!isSafeRelativePath(page)) {
        response.status = 404;
        return;
    }
    const auto file = m_fixtures / "pages" / (page + ".html");
    if (std::filesystem::is_regular_file(file))
        response.set_content(readFile(file), "text/html; charset=utf-8");
    else
        response.set_content(htmlPage("演示页面", "演示服务器没有为这个地址准备内容。"), "text/html; charset=utf-8");
}

// The operator's check of a page code: a code of a logged-in user sends the browser on to the page it
// names, which must be one of this server's own; anything else stops here.
void DemoServer::handOffWebPage(const httplib::Request& request, httplib::Response& response) const
{
    const auto code = base64Decoded(request.matches[1]);
    const auto target = base64Decoded(request.matches[2]);
    if (!code || !target || !target->starts_with(baseURLOf(request) + "/")) {
        response.status = 400;
        response.set_content(htmlPage("地址有误", "请回到 App 重新打开这个页面。"), "text/html; charset=utf-8");
        return;
    }
    bool known = false;
    {
        std::lock_guard lock(m_mutex);
        known = std::any_of(m_userByToken.begin(), m_userByToken.end(),
            [&](const auto& session) { return *code == "demo" + session.second; });
    }
    if (!known) {
        response.status = 403;
        response.set_content(htmlPage("登录已过期", "请回到 App 重新登录。"), "text/html; charset=utf-8");
        return;
    }
    response.set_redirect(*target);
}

std::string DemoServer::logLine(const httplib::Request& request, const httplib::Response& response)
{
    std::string code = std::to_string(response.status);
    if (request.path.starts_with("/app/")) {
        const auto reply = nlohmann::json::parse(response.body, nullptr, false);
        if (reply.is_object() && reply.contains("code"))
            code = reply["code"].is_string() ? reply["code"].get<std::string>() : reply["code"].dump();
    }
    return request.method + " " + loggablePath(request.path) + " " + code;
}

void DemoServer::attach(httplib::Server& server, LogSink log)
{
    server.set_payload_max_length(kLargestRequest);
    server.Post(R"(/app/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        ApiCall call;
        call.path = request.matches[1];
        call.baseURL = baseURLOf(request);
        for (const auto& [name, value] : request.params)
            call.fields.emplace(name, value);
        // A multipart request's text parts are fields like a form's; only the parts with a file
        // name are files.
        for (const auto& [name, part] : request.files) {
            if (part.filename.empty())
                call.fields.emplace(name, part.content);
            else
                call.files[name] = { part.filename, part.content_type, part.content };
        }
        response.set_content(answer(call).dump(), "application/json; charset=utf-8");
    });
    server.Get(R"(/images/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        const std::string type = imageTypeOfName(name);
        const auto file = m_fixtures / "images" / name;
        if (!isSafeRelativePath(name) || type.empty() || !std::filesystem::is_regular_file(file)) {
            response.status = 404;
            return;
        }
        response.set_content(readFile(file), type);
    });
    server.Get(R"(/avatars/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        serveAvatar(request.matches[1], response);
    });
    // Registered before the other /mobile/ pages, which would match it too.
    server.Get(R"(/mobile/user/check_auth_code/auth_code/(.*)/redirect_url/(.*)/request_source/app)",
        [this](const httplib::Request& request, httplib::Response& response) { handOffWebPage(request, response); });
    server.Get(R"(/mobile/([^/]+)/([^/]+)(/.*)?)", [this](const httplib::Request& request, httplib::Response& response) {
        // The operator's pages are named by their first two parts; the rest are page arguments.
        serveWebPage("mobile/" + std::string(request.matches[1]) + "/" + std::string(request.matches[2]), response);
    });
    server.Get(R"(/h5/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        serveWebPage(request.matches[1], response);
    });
    if (log)
        server.set_logger([log](const httplib::Request& request, const httplib::Response& response) { log(logLine(request, response)); });
}

} // namespace demo

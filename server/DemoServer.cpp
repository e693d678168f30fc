#include "server/DemoServer.h"

#include "server/ApiSignature.h"

#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace demo {

namespace {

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

// Keeps a request path inside the fixtures folder.
bool isSafeRelativePath(const std::string& path)
{
    return !path.empty() && path.find("..") == std::string::npos && path.front() != '/'
        && path.find('\\') == std::string::npos;
}

std::string field(const Fields& fields, const std::string& name)
{
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

} // namespace

DemoServer::DemoServer(std::filesystem::path fixtures)
    : m_fixtures(std::move(fixtures))
    , m_needsLogin { "user/userinfo", "user/get_auth_code" }
{
    m_handlers["user/userinfo"] = [this](const Fields& fields, const std::string& baseURL) {
        auto reply = fixture("user/userinfo", baseURL);
        std::lock_guard lock(m_mutex);
        reply["data"]["user_id"] = m_userByToken[field(fields, "token")];
        return reply;
    };
    m_handlers["user/get_auth_code"] = [this](const Fields& fields, const std::string&) {
        std::lock_guard lock(m_mutex);
        // The page code is the reply's "data" itself, as a text: the app loads nothing for any other kind.
        return nlohmann::json { { "code", 200 }, { "msg", "成功" }, { "data", "demo" + m_userByToken[field(fields, "token")] } };
    };
}

nlohmann::json DemoServer::failure(int code, const std::string& message)
{
    return { { "code", code }, { "msg", message }, { "data", nlohmann::json::object() } };
}

std::string DemoServer::issueToken(const std::string& userId)
{
    std::lock_guard lock(m_mutex);
    const std::string token = "demo-token-" + std::to_string(m_nextToken++);
    m_userByToken[token] = userId;
    return token;
}

void DemoServer::expireToken(const std::string& token)
{
    std::lock_guard lock(m_mutex);
    m_userByToken.erase(token);
    m_expiredTokens.insert(token);
}

bool DemoServer::isLoggedIn(const Fields& fields) const
{
    std::lock_guard lock(m_mutex);
    return m_userByToken.contains(field(fields, "token"));
}

nlohmann::json DemoServer::fixture(const std::string& path, const std::string& baseURL) const
{
    if (!isSafeRelativePath(path))
        return failure(404, "接口不存在");
    const auto file = m_fixtures / "api" / (path + ".json");
    if (!std::filesystem::is_regular_file(file))
        return failure(404, "接口不存在");
    std::string text = readFile(file);
    replaceAll(text, "{{BASE}}", baseURL);
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        return failure(500, "服务器数据有误");
    return parsed;
}

nlohmann::json DemoServer::answer(const std::string& path, const Fields& fields, const std::string& baseURL)
{
    if (!ApiSignature::isValid(fields))
        return failure(1001, "签名错误");
    if (m_needsLogin.contains(path) && !isLoggedIn(fields))
        return failure(1002, "登录已过期，请重新登录");
    if (const auto handler = m_handlers.find(path); handler != m_handlers.end())
        return handler->second(fields, baseURL);
    return fixture(path, baseURL);
}

void DemoServer::attach(httplib::Server& server)
{
    server.Post(R"(/app/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        Fields fields;
        for (const auto& [name, value] : request.params)
            fields.emplace(name, value);
        for (const auto& [name, file] : request.files) {
            if (file.filename.empty())
                fields.emplace(name, file.content);
        }
        const std::string baseURL = "http://" + request.get_header_value("Host");
        const auto reply = answer(request.matches[1], fields, baseURL);
        response.set_content(reply.dump(), "application/json; charset=utf-8");
        // One line a request; never the token or any other field.
        std::printf("POST %s %s\n", std::string(request.matches[1]).c_str(), reply.value("code", nlohmann::json()).dump().c_str());
        std::fflush(stdout);
    });
    server.Get(R"(/images/([\w.@-]+))", [this](const httplib::Request& request, httplib::Response& response) {
        const auto file = m_fixtures / "images" / std::string(request.matches[1]);
        if (!std::filesystem::is_regular_file(file)) {
            response.status = 404;
            return;
        }
        const bool png = file.extension() == ".png";
        response.set_content(readFile(file), png ? "image/png" : "image/jpeg");
    });
    server.Get(R"(/h5/([\w./-]*))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string page = request.matches[1];
        const auto file = m_fixtures / "pages" / (page + ".html");
        if (isSafeRelativePath(page) && std::filesystem::is_regular_file(file)) {
            response.set_content(readFile(file), "text/html; charset=utf-8");
            return;
        }
        response.set_content("<!doctype html><html><head><meta charset=\"utf-8\"><title>演示页面</title></head>"
                             "<body><h1>演示页面</h1><p>/h5/"
                + page + "</p></body></html>",
            "text/html; charset=utf-8");
    });
}

} // namespace demo

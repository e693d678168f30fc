#include "server/areas/WebPageArea.h"

#include "server/DemoCalendar.h"
#include "server/DemoServer.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <cctype>
#include <optional>

namespace demo {

namespace {

std::string imageTypeOfName(const std::string& name)
{
    if (name.ends_with(".png"))
        return "image/png";
    if (name.ends_with(".jpg") || name.ends_with(".jpeg"))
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

// A page code names its user: "demo" and the user id.
const std::string kPageCodePrefix = "demo";

} // namespace

WebPageArea::WebPageArea(DemoServer& server)
    : DemoArea(server)
{
    // The page code is the reply's "data" itself, as a text: the app loads nothing for any other kind.
    server.route("user/get_auth_code", DemoServer::Access::LoggedIn,
        [](const ApiCall&, const std::string& userId) { return envelope(kSuccess, "成功", kPageCodePrefix + userId); });
}

void WebPageArea::attach(httplib::Server& server)
{
    server.Get(R"(/images/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        const std::string type = imageTypeOfName(name);
        const auto file = this->server().fixturesFolder() / "images" / name;
        if (!isSafeRelativePath(name) || type.empty() || !std::filesystem::is_regular_file(file)) {
            response.status = 404;
            return;
        }
        response.set_content(readFile(file), type);
    });
    // Registered before the other /mobile/ pages, which would match it too.
    server.Get(R"(/mobile/user/check_auth_code/auth_code/(.*)/redirect_url/(.*)/request_source/app)",
        [this](const httplib::Request& request, httplib::Response& response) { handOffWebPage(request, response); });
    server.Get(R"(/mobile/game/open_game/game_id/([^/]+)/token/([^/]*)/is_ios/1/pid/([^/]*)\.html)",
        [this](const httplib::Request& request, httplib::Response& response) { serveGamePage(request, response); });
    server.Get(R"(/mobile/([^/]+)/([^/]+)(/.*)?)", [this](const httplib::Request& request, httplib::Response& response) {
        // The operator's pages are named by their first two parts; the rest are page arguments.
        serveWebPage("mobile/" + std::string(request.matches[1]) + "/" + std::string(request.matches[2]), request, response);
    });
    // What the pages share: their bridge to the app and their style.
    server.Get(R"(/h5/([a-z]+\.(js|css)))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        const auto file = this->server().fixturesFolder() / "pages" / name;
        if (!std::filesystem::is_regular_file(file)) {
            response.status = 404;
            return;
        }
        response.set_content(readFile(file), request.matches[2] == "js" ? "text/javascript; charset=utf-8" : "text/css; charset=utf-8");
    });
    server.Get(R"(/h5/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        serveWebPage(request.matches[1], request, response);
    });
}

void WebPageArea::serveWebPage(const std::string& page, const httplib::Request& request, httplib::Response& response) const
{
    if (!isSafeRelativePath(page)) {
        response.status = 404;
        return;
    }
    const auto file = server().fixturesFolder() / "pages" / (page + ".html");
    // The links a page hands the app (a share's, a picture's) are whole addresses of this server.
    if (std::filesystem::is_regular_file(file))
        response.set_content(withBase(DemoCalendar::withServedDays(readFile(file), server().calendarTime()), DemoServer::baseURLOf(request)),
            "text/html; charset=utf-8");
    else
        response.set_content(htmlPage("演示页面", "演示服务器没有为这个地址准备内容。"), "text/html; charset=utf-8");
}

// An H5 game's start page, for the game that the address names.
void WebPageArea::serveGamePage(const httplib::Request& request, httplib::Response& response) const
{
    const std::string gameId = request.matches[1];
    const auto game = server().games().find(gameId, DemoServer::baseURLOf(request));
    if (game.is_null()) {
        response.status = 404;
        response.set_content(htmlPage("游戏不存在", "请回到 App 换一个游戏。"), "text/html; charset=utf-8");
        return;
    }
    std::string page = readFile(server().fixturesFolder() / "pages" / "game" / "open_game.html");
    // Catalogue names and ids hold no markup; anything that could is left out rather than trusted.
    std::string name = game.value("game_name", "");
    std::erase_if(name, [](char c) { return c == '<' || c == '>' || c == '&' || c == '"' || c == '\''; });
    std::string id = gameId;
    std::erase_if(id, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    replaceAll(page, "{{GAME_NAME}}", name);
    replaceAll(page, "{{GAME_ID}}", id);
    response.set_content(page, "text/html; charset=utf-8");
}

// The operator's check of a page code: a code of a logged-in user sends the browser on to the page it
// names, which must be one of this server's own; anything else stops here.
void WebPageArea::handOffWebPage(const httplib::Request& request, httplib::Response& response) const
{
    const auto code = base64Decoded(request.matches[1]);
    const auto target = base64Decoded(request.matches[2]);
    if (!code || !target || !target->starts_with(DemoServer::baseURLOf(request) + "/")) {
        response.status = 400;
        response.set_content(htmlPage("地址有误", "请回到 App 重新打开这个页面。"), "text/html; charset=utf-8");
        return;
    }
    if (!code->starts_with(kPageCodePrefix) || !server().isLoggedIn(code->substr(kPageCodePrefix.size()))) {
        response.status = 403;
        response.set_content(htmlPage("登录已过期", "请回到 App 重新登录。"), "text/html; charset=utf-8");
        return;
    }
    response.set_redirect(*target);
}

} // namespace demo

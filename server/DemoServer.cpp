#include "server/DemoServer.h"

#include "platform/sdk/VouchedToken.h"
#include "server/ApiSignature.h"
#include "server/ClientText.h"
#include "server/areas/AccountArea.h"
#include "server/areas/BindingArea.h"
#include "server/areas/ArticleArea.h"
#include "server/areas/DiscoveryArea.h"
#include "server/areas/FeedArea.h"
#include "server/areas/GameArea.h"
#include "server/areas/GiftArea.h"
#include "server/areas/MyGamesArea.h"
#include "server/areas/OpenServerArea.h"
#include "server/areas/OtherLoginArea.h"
#include "server/areas/RankingArea.h"
#include "server/areas/SecurityArea.h"
#include "server/areas/UserCenterArea.h"
#include "server/areas/VideoArea.h"
#include "server/areas/WalletArea.h"
#include "server/areas/WebPageArea.h"

#include <httplib.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace demo {

namespace {

constexpr char kAvatarUploadPath[] = "/app/user/head_imag";

// Web addresses carry the page code and the token in their path: the log keeps what comes before
// them. Control characters become "?" so that a request stays one line of the log.
std::string loggablePath(const std::string& path)
{
    std::string kept = path;
    for (const std::string marker : { "/auth_code/", "/app_token/", "/token/" }) {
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

DemoServer::DemoServer(std::filesystem::path fixtures, Options options)
    : m_fixtures(std::move(fixtures))
    , m_options(options)
    , m_games(m_fixtures)
    , m_sessions(m_options.tokenLifetime)
{
    // One of each area; an area may look another up through area<T>(), so all are made before
    // any request is answered.
    m_areas.push_back(std::make_unique<AccountArea>(*this));
    m_areas.push_back(std::make_unique<OtherLoginArea>(*this));
    m_areas.push_back(std::make_unique<BindingArea>(*this));
    m_areas.push_back(std::make_unique<SecurityArea>(*this));
    m_areas.push_back(std::make_unique<UserCenterArea>(*this));
    m_areas.push_back(std::make_unique<FeedArea>(*this));
    m_areas.push_back(std::make_unique<OpenServerArea>(*this));
    m_areas.push_back(std::make_unique<RankingArea>(*this));
    m_areas.push_back(std::make_unique<DiscoveryArea>(*this));
    m_areas.push_back(std::make_unique<GameArea>(*this));
    m_areas.push_back(std::make_unique<GiftArea>(*this));
    m_areas.push_back(std::make_unique<MyGamesArea>(*this));
    m_areas.push_back(std::make_unique<ArticleArea>(*this));
    m_areas.push_back(std::make_unique<WalletArea>(*this));
    m_areas.push_back(std::make_unique<VideoArea>(*this));
    m_areas.push_back(std::make_unique<WebPageArea>(*this));
}

DemoServer::~DemoServer() = default;

// The server listens on 127.0.0.1 only, so its own address is known without trusting a Host header.
std::string DemoServer::baseURLOf(const httplib::Request& request)
{
    return "http://127.0.0.1:" + std::to_string(request.local_port);
}

void DemoServer::route(const std::string& path, Access access, Handler handler)
{
    m_routes[path] = { access, std::move(handler) };
}

void DemoServer::route(const std::string& path, const std::string& kindField, const std::string& kind, Access access, Handler handler)
{
    m_kindFields[path] = kindField;
    m_routes[path + "#" + kind] = { access, std::move(handler) };
}

const DemoServer::Route* DemoServer::routeFor(const ApiCall& call) const
{
    auto found = m_routes.find(call.path);
    if (found == m_routes.end()) {
        if (const auto kinds = m_kindFields.find(call.path); kinds != m_kindFields.end())
            found = m_routes.find(call.path + "#" + field(call.fields, kinds->second));
    }
    return found == m_routes.end() ? nullptr : &found->second;
}

std::chrono::steady_clock::time_point DemoServer::now() const
{
    return m_options.clock ? m_options.clock() : std::chrono::steady_clock::now();
}

std::time_t DemoServer::calendarTime() const
{
    // The fine clock, which outside services stamp their proofs with: `std::time` reads a coarse one
    // that may still be a second behind a proof stamped a moment ago.
    return m_options.calendar ? m_options.calendar() : platform::sdk::VouchedToken::secondsNow();
}

std::size_t DemoServer::largestBodyFor(const std::string& path)
{
    return path == kAvatarUploadPath ? largestUpload : largestBody;
}

std::string DemoServer::issueToken(const std::string& userId)
{
    const std::string token = randomHex(16);
    const auto issued = now();
    std::lock_guard lock(m_sessionMutex);
    m_sessions.add(token, userId, issued);
    return token;
}

void DemoServer::expireToken(const std::string& token)
{
    std::lock_guard lock(m_sessionMutex);
    m_sessions.end(token);
}

// The app sends token and user id together; both must name the same live session.
std::optional<std::string> DemoServer::loggedInUser(const Fields& fields) const
{
    const auto time = now();
    std::lock_guard lock(m_sessionMutex);
    const auto user = m_sessions.userOf(field(fields, "token"), time);
    if (!user || *user != field(fields, "user_id"))
        return std::nullopt;
    return user;
}

bool DemoServer::isLoggedIn(const std::string& userId) const
{
    const auto time = now();
    std::lock_guard lock(m_sessionMutex);
    return m_sessions.hasLiveLogin(userId, time);
}

std::size_t DemoServer::loginCount(const std::string& userId) const
{
    const auto time = now();
    std::lock_guard lock(m_sessionMutex);
    return m_sessions.liveLogins(userId, time);
}

nlohmann::json DemoServer::fixture(const std::string& path, const std::string& baseURL) const
{
    const auto file = m_fixtures / "api" / (path + ".json");
    if (!isSafeRelativePath(path) || !std::filesystem::is_regular_file(file))
        return envelope(kNoSuchPath, "接口不存在");
    auto parsed = nlohmann::json::parse(withBase(readFile(file), baseURL), nullptr, false);
    if (parsed.is_discarded())
        return envelope(kBrokenFixture, "演示数据有误");
    return parsed;
}

std::string DemoServer::newCode() const
{
    if (m_options.fixedCodes)
        return "123456";
    std::array<unsigned char, 4> bytes {};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a code");
    const unsigned number = (unsigned(bytes[0]) << 24 | unsigned(bytes[1]) << 16 | unsigned(bytes[2]) << 8 | bytes[3]) % 1000000;
    char code[8];
    std::snprintf(code, sizeof code, "%06u", number);
    return code;
}

void DemoServer::note(const std::string& line) const
{
    std::lock_guard lock(m_logMutex);
    if (m_log)
        m_log(line);
}

nlohmann::json DemoServer::answer(const ApiCall& call)
{
    const Route* route = routeFor(call);
    const bool checksItself = route && route->access == Access::Unsigned;
    if (!checksItself && !ApiSignature::isValid(call.fields))
        return envelope(kBadSignature, "签名错误");
    // Nothing that is not text is kept or answered with, so no later reply can break on it.
    for (const auto& [name, value] : call.fields) {
        if (!ClientText::isValidUtf8(value))
            return envelope(kFailure, name == "nickname" ? "昵称格式有误" : "参数格式有误");
    }
    // A request that needs a login, or whose answer is its user's own, is told when the login it
    // carries is no live session. Any other is answered as anyone's: the feature switches, the advert
    // and the lists of a launch still come when the login the app kept has ended (a restart of this
    // server ends every login), and the first request that needs it ends it. A "user_id" alone is no
    // login: a recovery names the account it resets by it.
    const bool carriesLogin = !field(call.fields, "token").empty();
    const bool needsLiveLogin = route && (route->access == Access::LoggedIn || (route->access == Access::ForItsUser && carriesLogin));
    std::optional<std::string> user;
    if (!checksItself && (needsLiveLogin || carriesLogin)) {
        user = loggedInUser(call.fields);
        if (!user && needsLiveLogin)
            return envelope(kLoginExpired, "登录已过期，请重新登录");
    }
    if (!route && m_kindFields.contains(call.path))
        return envelope(kFailure, "参数错误");
    if (!route)
        return fixture(call.path, call.baseURL);
    return route->handler(call, user.value_or(""));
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
    {
        std::lock_guard lock(m_logMutex);
        m_log = log;
    }
    server.set_payload_max_length(largestUpload);
    server.Post(R"(/app/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        ApiCall call;
        call.path = request.matches[1];
        call.baseURL = baseURLOf(request);
        call.clientAddress = request.remote_addr;
        call.body = request.body;
        call.cookie = request.get_header_value("Cookie");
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
        // A reply never fails on text: should anything but UTF-8 reach one, it is replaced.
        response.set_content(answer(call).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json; charset=utf-8");
    });
    for (const auto& area : m_areas)
        area->attach(server);
    if (log)
        server.set_logger([log](const httplib::Request& request, const httplib::Response& response) { log(logLine(request, response)); });
}

} // namespace demo

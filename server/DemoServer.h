#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace httplib {
class Server;
}

namespace demo {

using Fields = std::multimap<std::string, std::string>;

// The operator's server as the app meets it, answered from fixture files plus the little state that
// a flow needs (who is logged in). Every API reply is the envelope {"code", "msg", "data"}.
class DemoServer {
public:
    explicit DemoServer(std::filesystem::path fixtures);

    // Routes: POST /app/<path> (signed form or multipart), GET /images/<file>, GET /h5/<page>.
    void attach(httplib::Server& server);

    // Answers one API call; `baseURL` replaces "{{BASE}}" in fixtures so images point back here.
    nlohmann::json answer(const std::string& path, const Fields& fields, const std::string& baseURL);

    // Sessions: a token names a logged-in user until it is expired.
    std::string issueToken(const std::string& userId);
    void expireToken(const std::string& token);

private:
    using Handler = std::function<nlohmann::json(const Fields&, const std::string& baseURL)>;

    nlohmann::json fixture(const std::string& path, const std::string& baseURL) const;
    bool isLoggedIn(const Fields& fields) const;
    static nlohmann::json failure(int code, const std::string& message);

    std::filesystem::path m_fixtures;
    std::map<std::string, Handler> m_handlers;
    std::set<std::string> m_needsLogin;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_userByToken;
    std::set<std::string> m_expiredTokens;
    unsigned m_nextToken { 1 };
};

} // namespace demo

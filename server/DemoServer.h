#pragma once

#include "server/DemoReplies.h"
#include "server/DemoSessions.h"
#include "server/GameCatalogue.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace demo {

class DemoArea;

// A file part of a multipart request.
struct UploadedFile {
    std::string fileName;
    std::string contentType;
    std::string content;
};

// One call of the API as the handlers see it.
struct ApiCall {
    std::string path;
    Fields fields;                               // the text fields, "md5_sign" included
    std::map<std::string, UploadedFile> files;   // multipart file parts by part name
    std::string body;                            // the request's body as it came
    std::string cookie;                          // its Cookie header, which ties a picture captcha to the code request
    std::string baseURL;                         // "http://127.0.0.1:<port>", where the fixtures' addresses point
    // The address the request came from: what a limit may count by, since a client cannot choose it.
    // Many users may share it (every one does on 127.0.0.1); the device a call names
    // ("equipment_num") is whatever its client likes, and no limit counts by it.
    std::string clientAddress;
};

struct DemoServerOptions {
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Calendar = std::function<std::time_t()>;

    // How long a login lasts; a restart ends every login too.
    std::chrono::seconds tokenLifetime { std::chrono::hours(24) };
    // Every verification code the server sends is the same known one, and so is every captcha
    // picture's answer, for tours and tests.
    bool fixedCodes { false };
    // What every lifetime, expiry and lock-out is measured by; the steady clock unless a test moves
    // time on by hand.
    Clock clock {};
    // The date and time of day: what the demo content's days are counted from and what outside
    // services' proofs are checked against; the system's (the clock the proofs are stamped with)
    // unless a test serves another day.
    Calendar calendar {};
};

// The operator's server as the app meets it, answered from fixture files plus the little state that
// a flow needs. Every API reply is the envelope {"code", "msg", "data"}; a path without a handler is
// answered from api/<path>.json, in which "{{BASE}}" stands for this server's own address.
//
// The paths are grouped by area (accounts, games, gifts, user centre, ...), each a `DemoArea` under
// areas/ that registers its handlers here and keeps its own state under its own lock. Handlers run on
// the HTTP server's threads.
class DemoServer {
public:
    using LogSink = std::function<void(const std::string& line)>;
    using Handler = std::function<nlohmann::json(const ApiCall&, const std::string& userId)>;

    using Options = DemoServerOptions;

    // Whatever the access, a signed request that carries a login ("token" with "user_id") which is no
    // live session is answered "1002".
    enum class Access {
        Anyone,   // the handler gets the session's user id when the request names a live one, else ""
        ForItsUser, // as Anyone, but what it answers is the user's own (claimed, liked, collected): a login
                    // it carries that is no live session is answered "1002" rather than with a stranger's
        LoggedIn, // answered "1002" without a live session; the handler gets the session's user id
        Unsigned, // no signed form: the handler checks what the request carries (the captcha's endpoints)
    };

    explicit DemoServer(std::filesystem::path fixtures, Options options = {});
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Routes:
    //   POST /app/<path>     the API: a signed form or multipart request
    //   and what each area serves besides (pictures, pages, avatars, videos)
    // With a sink, every request is logged there in one line: method, path (credentials cut off), code.
    void attach(httplib::Server& server, LogSink log = {});

    // Sessions: a token names a logged-in user until it lapses or is expired; a user's newest logins
    // are kept (DemoSessions::perUser), and a new one ends that user's oldest.
    std::string issueToken(const std::string& userId);
    void expireToken(const std::string& token);
    std::optional<std::string> loggedInUser(const Fields& fields) const;
    // Whether the user has a live session.
    bool isLoggedIn(const std::string& userId) const;
    // How many live sessions the user has.
    std::size_t loginCount(const std::string& userId) const;

    // For the areas.
    void route(const std::string& path, Access access, Handler handler);
    // A path that carries several operations told apart by one field (as "user/user_update_data" by
    // its "code_type"): each operation its own handler; a request naming none of them is refused.
    void route(const std::string& path, const std::string& kindField, const std::string& kind, Access access, Handler handler);
    nlohmann::json fixture(const std::string& path, const std::string& baseURL) const;
    const std::filesystem::path& fixturesFolder() const { return m_fixtures; }
    const Options& options() const { return m_options; }
    const GameCatalogue& games() const { return m_games; }
    // "http://127.0.0.1:<port>" of the server that took the request.
    static std::string baseURLOf(const httplib::Request& request);
    // A new six-digit verification code ("123456" with fixed codes), as a phone or mailbox would get it.
    std::string newCode() const;
    // A line of the server's own in its log, such as a verification code that a phone would receive.
    void note(const std::string& line) const;
    // The time by the options' clock.
    std::chrono::steady_clock::time_point now() const;
    // The date and time of day by the options' calendar, in Unix seconds.
    std::time_t calendarTime() const;

    // Request bodies are small forms; only the avatar upload carries a picture.
    static constexpr std::size_t largestBody = 1024 * 1024;
    static constexpr std::size_t largestUpload = 2 * 1024 * 1024 + 64 * 1024;
    // The largest body that a request to `path` (the address's path, "/app/..." for the API) may send.
    static std::size_t largestBodyFor(const std::string& path);

    template <class Area>
    Area& area() const
    {
        for (const auto& each : m_areas) {
            if (auto* found = dynamic_cast<Area*>(each.get()))
                return *found;
        }
        std::abort();
    }

private:
    struct Route {
        Access access { Access::Anyone };
        Handler handler;
    };

    // The one-line record of a request; an API request's code is its envelope's.
    static std::string logLine(const httplib::Request& request, const httplib::Response& response);

    nlohmann::json answer(const ApiCall& call);
    // The handler of the call's path, and of its kind where the path has kinds; null for none.
    const Route* routeFor(const ApiCall& call) const;

    std::filesystem::path m_fixtures;
    Options m_options;
    GameCatalogue m_games;
    std::map<std::string, Route> m_routes;
    // The field that tells the kinds of a path apart; its routes are kept as "<path>#<kind>".
    std::map<std::string, std::string> m_kindFields;
    std::vector<std::unique_ptr<DemoArea>> m_areas;
    mutable std::mutex m_sessionMutex;
    DemoSessions m_sessions;
    mutable std::mutex m_logMutex;
    LogSink m_log;
};

} // namespace demo

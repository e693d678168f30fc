#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace demo {

using Fields = std::multimap<std::string, std::string>;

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
    std::string baseURL;                         // "http://127.0.0.1:<port>", where the fixtures' addresses point
};

// The operator's server as the app meets it, answered from fixture files plus the little state that
// a flow needs (who is logged in, their new avatar). Every API reply is the envelope
// {"code", "msg", "data"}; a path's fixture is api/<path>.json, in which "{{BASE}}" stands for this
// server's own address. Handlers run on the HTTP server's threads; the state is locked.
class DemoServer {
public:
    using LogSink = std::function<void(const std::string& line)>;

    explicit DemoServer(std::filesystem::path fixtures);

    // Routes:
    //   POST /app/<path>     the API: a signed form or multipart request
    //   GET  /images/<file>  the pictures that fixtures name
    //   GET  /avatars/<file> avatars that users uploaded
    //   GET  /h5/<page>, /mobile/<page>  simple web pages, and the hand-off that logs a web page in
    // With a sink, every request is logged there in one line: method, path (credentials cut off), code.
    void attach(httplib::Server& server, LogSink log = {});

    // Sessions: a token names a logged-in user until it is expired.
    std::string issueToken(const std::string& userId);
    void expireToken(const std::string& token);

private:
    using Handler = std::function<nlohmann::json(const ApiCall&, const std::string& userId)>;
    struct Route {
        bool needsLogin { false };
        Handler handler;
    };
    struct Avatar {
        unsigned version { 0 };
        std::string contentType;
        std::string content;
    };

    // The one-line record of a request; an API request's code is its envelope's.
    static std::string logLine(const httplib::Request& request, const httplib::Response& response);

    nlohmann::json answer(const ApiCall& call);
    nlohmann::json fixture(const std::string& path, const std::string& baseURL) const;
    std::optional<std::string> loggedInUser(const Fields& fields) const;

    nlohmann::json userInfo(const ApiCall& call, const std::string& userId) const;
    nlohmann::json uploadAvatar(const ApiCall& call, const std::string& userId);
    static std::string avatarFileName(const std::string& userId, const Avatar& avatar);
    void serveAvatar(const std::string& fileName, httplib::Response& response) const;

    void serveWebPage(const std::string& path, httplib::Response& response) const;
    void handOffWebPage(const httplib::Request& request, httplib::Response& response) const;

    std::filesystem::path m_fixtures;
    std::map<std::string, Route> m_routes;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_userByToken;
    std::map<std::string, Avatar> m_avatarByUser;
};

} // namespace demo

#pragma once

#include "server/areas/DemoArea.h"

#include <string>

namespace httplib {
struct Request;
struct Response;
}

namespace demo {

// The operator's web pages and pictures: /images/<file> (what fixtures name), /mobile/<page> and
// /h5/<page> from pages/ with the script and style they share, an H5 game's start page (a small
// game that names the catalogue's game), the page-code hand-off that logs a web page in, and the
// page code itself.
class WebPageArea : public DemoArea {
public:
    explicit WebPageArea(DemoServer& server);
    void attach(httplib::Server& server) override;

private:
    void serveWebPage(const std::string& path, const httplib::Request& request, httplib::Response& response) const;
    void handOffWebPage(const httplib::Request& request, httplib::Response& response) const;
    void serveGamePage(const httplib::Request& request, httplib::Response& response) const;
};

} // namespace demo

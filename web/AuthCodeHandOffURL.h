#pragma once

#include <functional>
#include <memory>
#include <string>

// How a web page host logs one of the operator's pages in: it asks the server for a one-time page
// code and loads a server address that checks the code, logs the page in and redirects to the target.
//
// Main thread only.
class AuthCodeHandOffURL {
public:
    AuthCodeHandOffURL() = delete;

    static constexpr char requestPath[] = "user/get_auth_code";

    // "<base>/mobile/user/check_auth_code/auth_code/<code>/redirect_url/<target>/request_source/app"
    // with code and target in standard Base64, put in as they are: "+", "/" and "=" stay raw and
    // nothing is percent-escaped, as the server reads them that way.
    static std::string urlWithCode(const std::string& code, const std::string& target);

    // The operator's page at a site path ending in the token's place, for the stored login:
    // "<base><path><token>.html".
    static std::string siteTarget(const std::string& path);

    // Asks for a page code when a token is stored (without one nothing happens). A successful reply
    // whose "data" is a text hands that code to `onCode`; another "data" runs only `onNoCode` (when
    // given); a failed reply runs `onFailure` (when given) and then shows its "msg" in a toast.
    // `onReply`, when given, runs first for every reply. A reply dropped because the login changed
    // meanwhile runs `onReply` and `onFailure`, with no toast. Once `requester` is gone, the reply does
    // nothing at all.
    static void requestCode(std::weak_ptr<const void> requester, std::function<void(const std::string& code)> onCode,
        std::function<void()> onFailure = {}, std::function<void()> onReply = {}, std::function<void()> onNoCode = {});
};

#pragma once

#include <optional>
#include <string>

// How the general page and the game player treat a link their page follows: links to WeChat and
// Alipay go to those apps instead of the page (an Alipay order link is told to come back to this
// app), everything else loads as usual. Pure functions; any thread.
class WebLinkRules {
public:
    WebLinkRules() = delete;

    struct Decision {
        bool allow { true };
        // The address handed to the system, when one is.
        std::optional<std::string> handedOn;
    };

    // The link's text, percent-decoded, up to its first "://" (all of it without one); "" when the
    // decoded bytes are no UTF-8 text.
    static std::string catchURLSchemeFromURL(const std::string& url);
    // The rules in order: a link naming "weixin" goes to WeChat, one naming "alipay" to Alipay, both
    // cancelled; anything else is allowed. `generalPage` allows a link with an empty scheme text at once.
    static Decision decide(const std::string& url, bool generalPage);
    // Whether the address is one a web view does not show, so that following it leaves the app for
    // another (any scheme but http, https and about: "tel:" too).
    static bool leavesTheApp(const std::string& url);
    // An Alipay link whose decoded text holds a JSON object from its first "{": the object's
    // "fromAppUrlScheme" set to the bundle identifier, written back and escaped again; the link as
    // it came when there is no object.
    static std::string alipayLinkReturningHere(const std::string& url);
};

#pragma once

#include "foundation/net/CommonFunc.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/web/ScriptMessage.h"
#include "platform/web/UserContentController.h"
#include "platform/web/WebView.h"
#include "web/JOVTabTransViewController.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The code and target of a hand-off address on the server at `base`, or nothing when `url` is not one.
struct WebHandOff {
    std::string code;
    std::string target;
};

inline std::optional<WebHandOff> readWebHandOff(const std::string& url, const std::string& base)
{
    const std::string prefix = base + "/mobile/user/check_auth_code/auth_code/";
    const std::string middle = "/redirect_url/";
    const std::string suffix = "/request_source/app";
    if (url.rfind(prefix, 0) != 0 || url.size() < prefix.size() + suffix.size()
        || url.compare(url.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const auto split = url.find(middle, prefix.size());
    if (split == std::string::npos)
        return std::nullopt;
    const auto code = CommonFunc::textFromBase64String(url.substr(prefix.size(), split - prefix.size()));
    const auto targetStart = split + middle.size();
    const auto target = CommonFunc::textFromBase64String(url.substr(targetStart, url.size() - suffix.size() - targetStart));
    if (!code || !target)
        return std::nullopt;
    return WebHandOff { *code, *target };
}

// Two tabs, each in its stack: a plain screen, and the trade tab on the operator's trade site.
struct TradeTabs {
    std::shared_ptr<platform::ui::TabBarController> tabs = std::make_shared<platform::ui::TabBarController>();
    std::shared_ptr<JOVTabTransViewController> trade = std::make_shared<JOVTabTransViewController>();

    TradeTabs()
    {
        trade->setWebUrl(JOVTabTransViewController::sitePath);
        tabs->setViewControllers({ std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>()),
            std::make_shared<platform::ui::NavigationController>(trade) });
    }
};

// A web page host that writes down the names of the messages that reach it, and does nothing else
// with them.
template<typename Host>
class Listening : public Host {
public:
    std::vector<std::string> heard;
    void didReceiveScriptMessage(platform::web::UserContentController&, const platform::web::ScriptMessage& message) override
    {
        heard.push_back(message.name);
    }
};

// What the web page host tests share: a bundle with a base address and promote id, a login, the
// server's page-code answer, and the reading of a hand-off address back into its code and target.
class WebHostTest : public platform::testing::EnvironmentTest {
protected:
    static constexpr char base[] = "http://box.example";
    static constexpr char codePath[] = "user/get_auth_code";

    WebHostTest() { env.setBundleSettings({ { "VAROBASEURL", base }, { "TLQPromoteID", "77" } }); }

    static void logIn(const std::string& token = "tk1")
    {
        JOVLoginInfoTools::saveUserInfomationToken({ { "token", token } });
    }

    void answerCode(const nlohmann::json& data)
    {
        env.server().route(codePath,
            platform::testing::FakeReply::json({ { "code", 200 }, { "msg", "ok" }, { "data", data } }));
    }

    std::size_t codeRequests() { return env.server().requestsTo(codePath).size(); }

    static std::optional<WebHandOff> readHandOff(const std::string& url) { return readWebHandOff(url, base); }

    // The target of the page that the web view loaded last, or "" when it loaded no hand-off.
    static std::string loadedTarget(const platform::web::WebView& webView)
    {
        if (webView.loadedRequests().empty())
            return {};
        const auto handOff = readHandOff(webView.loadedRequests().back().url);
        return handOff ? handOff->target : std::string();
    }

    platform::testing::UiDriver ui { env };
};

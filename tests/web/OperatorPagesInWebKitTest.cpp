#include "WebHostFixture.h"
#include "platform/core/Application.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/SharedWebEngines.h"
#include "web/BaseWebViewController.h"
#include "web/JOVPlayGameWkWebViewVC.h"
#include "web/JOVWkWebViewVC.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform::ui;
using platform::core::Application;
using ::testing::IsEmpty;

namespace {

// Every name any host registers, for the pages to try.
std::vector<std::string> everyName()
{
    std::vector<std::string> names;
    for (const auto* list : { &BaseWebViewController::scriptMessageNames(), &JOVWkWebViewVC::scriptMessageNames(),
             &JOVPlayGameWkWebViewVC::scriptMessageNames() }) {
        for (const auto& name : *list) {
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    return names;
}

// The operator's site and another one (another port on 127.0.0.1), as the real engine shows them
// in the web hosts. The operator's page holds a frame of its own and one of the other site; each frame
// posts every name its host offers, the other site's at once, the operator's when asked. Both sites
// offer links that ask for a new window and lead out of the app.
class OperatorPagesInWebKitTest : public WebHostTest {
protected:
    OperatorPagesInWebKitTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", operatorSite.baseURL() }, { "CFBundleIdentifier", "com.gamebox.app" } });
        env.environment().webEngines = sharedWebEngines(PLATFORM_WEB_ENGINE_HOST_PATH);
        // The engine's process is up before anything is timed.
        EXPECT_FALSE(env.environment().webEngines->platformUserAgent().empty()) << "the web engine's process did not start";
        logIn("tk1");
        answerCode("c0de");
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack);
        Application::current().setCanOpenScheme("weixin", true);
        serve();
    }
    ~OperatorPagesInWebKitTest() override
    {
        stack->setViewControllers({ std::make_shared<ViewController>() }, false);
        ui.pump();
        env.environment().webEngines.reset();
    }

    void serve()
    {
        const std::string postAll = "function postAll() { " + nlohmann::json(everyName()).dump()
            + ".forEach(function (name) { var handler = window.webkit.messageHandlers[name]; if (handler) handler.postMessage('1'); }); }";
        // Links of 30 points each from the top of their page, so that a finger finds them in a frame.
        const std::string links = "<style>body{margin:0} a{display:block;height:30px}</style>"
                                  "<a target='_blank' href='weixin://dl/business'>weixin</a>"
                                  "<a target='_blank' href='alipays://platformapi/startapp?appId=1'>alipays</a>"
                                  "<a target='_blank' href='tel:10010'>tel</a>";
        // The hand-off address of any page: the operator's page itself.
        operatorSite.server().Get(R"(/mobile/user/check_auth_code/.*)", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>operator</title><style>body{margin:0} iframe{position:absolute;left:0;border:0;width:300px;height:100px}</style>"
                                 "<iframe id='own' src='/own' style='top:0'></iframe>"
                                 "<iframe id='other' src='"
                    + otherSite.baseURL() + "/frame' style='top:" + std::to_string(frameTop) + "px' onload='this.dataset.loaded = 1'></iframe>",
                "text/html");
        });
        operatorSite.server().Get("/own", [postAll](const httplib::Request&, httplib::Response& response) {
            response.set_content("<script>" + postAll + "</script>", "text/html");
        });
        operatorSite.server().Get("/plain", [links](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>plain</title><iframe src='/own'></iframe>" + links, "text/html");
        });
        otherSite.server().Get("/frame", [postAll, links](const httplib::Request&, httplib::Response& response) {
            response.set_content(links + "<script>" + postAll + " postAll();</script>", "text/html");
        });
        otherSite.server().Get("/links", [links](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>elsewhere</title>" + links, "text/html");
        });
    }

    template<typename Host>
    std::shared_ptr<Host> open(const std::function<void(Host&)>& setUp)
    {
        auto host = std::make_shared<Host>();
        setUp(*host);
        stack->pushViewController(host, false);
        ui.pump();
        auto& web = *host->wkWebview();
        EXPECT_TRUE(env.runUntil([&] { return web.title() == "operator" && !web.isLoading(); }, patience));
        return host;
    }

    nlohmann::json evaluate(platform::web::WebView& web, const std::string& script)
    {
        bool answered = false;
        nlohmann::json result;
        web.evaluateJavaScript(script, [&](const nlohmann::json& value, const auto&) {
            answered = true;
            result = value;
        });
        EXPECT_TRUE(env.runUntil([&] { return answered; }, patience)) << script;
        return result;
    }

    // Has the main frame of `web` follow a link to `url`, and waits until its page has come.
    void go(platform::web::WebView& web, const std::string& url, const std::string& title)
    {
        evaluate(web, "location.href = " + nlohmann::json(url).dump() + "; 'going'");
        ASSERT_TRUE(env.runUntil([&] { return web.title() == title && !web.isLoading(); }, patience));
    }

    std::vector<std::string> opened() const
    {
        std::vector<std::string> urls;
        for (const auto& request : Application::current().openedURLs())
            urls.push_back(request.url);
        return urls;
    }

    static std::size_t countOf(const std::vector<std::string>& lines, const std::string& text)
    {
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    // Where the other site's frame lies in the operator's page, in points.
    static constexpr int frameTop = 200;
    // A ceiling for a busy machine, not a timing goal: the first page also starts WebKit's web process.
    static constexpr double patience = 60;

    platform::testing::LoopbackServer operatorSite;
    platform::testing::LoopbackServer otherSite;
    std::shared_ptr<NavigationController> stack;
};

} // namespace

TEST_F(OperatorPagesInWebKitTest, AFrameOfAnotherSiteReachesNoNameOfAnyHostAndTheOperatorsOwnFrameReachesEach)
{
    struct Opened {
        std::string label;
        std::shared_ptr<WebPageHost> host;
        std::vector<std::string> names;
        std::function<std::vector<std::string>()> heard;
    };
    const std::vector<std::function<Opened()>> hosts {
        [this] {
            auto tab = open<Listening<BaseWebViewController>>([](auto& host) { host.setWebUrl("/mobile/trade/index/is_app/1/app_token/"); });
            return Opened { "trade tab", tab, BaseWebViewController::scriptMessageNames(), [tab] { return tab->heard; } };
        },
        [this] {
            auto page = open<Listening<JOVWkWebViewVC>>([](auto& host) { host.setWkWebViewType(WkWebViewType::coupon); });
            return Opened { "coupons", page, JOVWkWebViewVC::scriptMessageNames(), [page] { return page->heard; } };
        },
        [this] {
            auto game = open<Listening<JOVPlayGameWkWebViewVC>>([](auto& host) { host.setGame_id("1001"); });
            return Opened { "player", game, JOVPlayGameWkWebViewVC::scriptMessageNames(), [game] { return game->heard; } };
        },
    };
    for (const auto& openHost : hosts) {
        platform::testing::CapturedLog log;
        const auto opened = openHost();
        SCOPED_TRACE(opened.label);
        auto& web = *opened.host->wkWebview();
        // The other site's frame posted every name at once: each was refused with a line of its own.
        const std::string refused = "inside the operator's page";
        ASSERT_TRUE(env.runUntil([&] { return countOf(log.lines(), refused) == opened.names.size(); }, patience));
        env.runLoop().runUntil([] { return false; }, 0.3);
        EXPECT_THAT(opened.heard(), IsEmpty());
        for (const auto& name : opened.names)
            EXPECT_EQ(countOf(log.lines(), "\"" + name + "\" was ignored: it came from a frame of " + otherSite.baseURL()), 1u) << name;

        // The operator's own frame, asked by its page, reaches every name.
        evaluate(web, "document.getElementById('own').contentWindow.postAll(); 'posted'");
        ASSERT_TRUE(env.runUntil([&] { return opened.heard().size() == opened.names.size(); }, patience));
        EXPECT_THAT(opened.heard(), ::testing::UnorderedElementsAreArray(opened.names));
        EXPECT_EQ(countOf(log.lines(), refused), opened.names.size());
        stack->popToRootViewController(false);
        ui.pump();
    }
}

TEST_F(OperatorPagesInWebKitTest, ANewWindowLeavesTheAppOnlyFromTheOperatorsPageAndThenOnce)
{
    const std::vector<std::string> links { "weixin", "alipays", "tel" };
    struct Host {
        std::string label;
        std::function<std::shared_ptr<WebPageHost>()> open;
        std::vector<std::string> handedOn;
    };
    const std::vector<Host> hosts {
        { "general page", [this] { return open<JOVWkWebViewVC>([](auto& page) { page.setWkWebViewType(WkWebViewType::coupon); }); },
            { "weixin://dl/business", "alipays://platformapi/startapp?appId=1", "tel:10010" } },
        { "player", [this] { return open<JOVPlayGameWkWebViewVC>([](auto& game) { game.setGame_id("1001"); }); },
            { "weixin://dl/business", "alipays://platformapi/startapp?appId=1", "telprompt://10010" } },
    };
    for (const auto& [label, openHost, handedOn] : hosts) {
        SCOPED_TRACE(label);
        platform::testing::CapturedLog log;
        const auto host = openHost();
        const auto* screen = ui.topScreen();
        auto& web = *host->wkWebview();
        const auto before = opened().size();
        const auto refusals = [&] { return countOf(log.lines(), "a link that leaves the app was refused"); };

        // A finger on each link of the other site's frame inside the operator's page.
        // The page has finished loading, its frames with it.
        ASSERT_EQ(evaluate(web, "document.getElementById('other').dataset.loaded"), "1");
        const auto frame = web.frameInWindow();
        for (std::size_t index = 0; index < links.size(); ++index) {
            ASSERT_TRUE(ui.tapAt({ frame.x() + 20, frame.y() + frameTop + 15 + 30 * static_cast<double>(index) }));
            ASSERT_TRUE(env.runUntil([&] { return refusals() == index + 1; }, patience)) << links[index];
        }
        // The same links on a page of the other site.
        go(web, otherSite.baseURL() + "/links", "elsewhere");
        for (std::size_t index = 0; index < links.size(); ++index) {
            bool tapped = false;
            web.tapElementShowingText(links[index], [&](bool found) { tapped = found; });
            ASSERT_TRUE(env.runUntil([&] { return tapped && refusals() == links.size() + index + 1; }, patience)) << links[index];
        }
        env.runLoop().runUntil([] { return false; }, 0.3);
        ui.advance(1);
        EXPECT_EQ(opened().size(), before);
        EXPECT_EQ(ui.topScreen(), screen);
        EXPECT_EQ(web.title(), "elsewhere");

        // On the operator's page, whose frames are all its own, each goes once.
        go(web, operatorSite.baseURL() + "/plain", "plain");
        for (std::size_t index = 0; index < links.size(); ++index) {
            web.tapElementShowingText(links[index], {});
            ASSERT_TRUE(env.runUntil([&] { return opened().size() == before + index + 1; }, patience)) << links[index];
        }
        env.runLoop().runUntil([] { return false; }, 0.3);
        const auto all = opened();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), handedOn);
        EXPECT_EQ(refusals(), 2 * links.size());
        stack->popToRootViewController(false);
        ui.pump();
    }
}

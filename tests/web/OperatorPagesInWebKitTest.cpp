#include "WebHostFixture.h"
#include "platform/core/Application.h"
#include "platform/net/Url.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/ServerGate.h"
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
        slowPay.open();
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
        // The other site's frame also does what the page around it asks of it: pays on its own site,
        // sends the page to the operator's slow payment, or turns into a frame of the operator's site.
        otherSite.server().Get("/frame", [this, postAll, links](const httplib::Request&, httplib::Response& response) {
            response.set_content(links + "<script>" + postAll + " postAll();"
                    " addEventListener('message', function (event) {"
                    " if (event.data === 'pay') location.href = '/pay';"
                    " if (event.data === 'top') top.location.href = " + nlohmann::json(operatorSite.baseURL() + "/slowpay").dump() + ";"
                    " if (event.data === 'move') location.href = " + nlohmann::json(operatorSite.baseURL() + "/own").dump() + "; });</script>",
                "text/html");
        });
        otherSite.server().Get("/links", [links](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>elsewhere</title>" + links, "text/html");
        });

        // An operator's page with a frame of its own site, a "srcdoc" one and one of the other site.
        // Once loaded, it tries to widen the origin of each of its documents to the host, as pages do
        // for a sign-on across subdomains, with the setter of every kind of realm (see
        // widenEveryRealm), and leaves the bridge's handlers in each frame; then the other site's
        // frame does the same and tries to reach the handlers through the page and each of its frames.
        // The page's title says how many it reached.
        operatorSite.server().Get("/kinds", [this, postAll](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>kinds</title><body><iframe name='child' src='/own'></iframe>"
                                 "<iframe name='srcdoc' srcdoc='<p>srcdoc</p>'></iframe><iframe name='stranger' src='"
                    + otherSite.baseURL() + "/kinds'></iframe><script>" + postAll + " " + widenEveryRealm
                    + " addEventListener('message', function (event) {"
                      " if (event.data && event.data.tried) document.title = 'reached ' + event.data.reached; });"
                      " onload = function () {"
                      " var kinds = [window, frames.child, frames.srcdoc];"
                      " widen(kinds);"
                      " kinds.forEach(function (frame) { try { frame.handlers = window.webkit.messageHandlers; } catch (e) {} });"
                      " frames.stranger.postMessage('try', '*'); };</script></body>",
                "text/html");
        });
        otherSite.server().Get("/kinds", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<body><script>" + std::string(widenEveryRealm) + " var names = " + nlohmann::json(everyName()).dump() + ";"
                    " addEventListener('message', function (event) {"
                    " if (event.data !== 'try') return;"
                    " widen([window]);"
                    " var reached = 0;"
                    " for (var index = -1; index < parent.frames.length; ++index) {"
                    "   try {"
                    "     var frame = index < 0 ? parent : parent.frames[index];"
                    "     if (frame === window) continue;"
                    "     var handlers = frame.handlers || frame.webkit.messageHandlers;"
                    "     names.forEach(function (each) { if (handlers[each]) handlers[each].postMessage('stranger'); });"
                    "     ++reached;"
                    "   } catch (error) {}"
                    " }"
                    " parent.postMessage({ tried: true, reached: reached }, '*'); });</script></body>",
                "text/html");
        });
        // The operator's slow payment, which answers when the test says so.
        operatorSite.server().Get("/slowpay", [this](const httplib::Request&, httplib::Response& response) {
            slowPay.pass();
            response.set_redirect("weixin://slow");
        });

        // A payment page whose own path answers with a redirect to WeChat, as H5 payments do, on the
        // operator's site and on the other one; the other site's page also leads to the operator's.
        operatorSite.server().Get("/pay", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("weixin://op-redirect");
        });
        otherSite.server().Get("/pay", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("weixin://other-redirect");
        });
        operatorSite.server().Get("/payer", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>payer</title><a href='/pay'>pay</a><a href='tel:10010'>dial</a>", "text/html");
        });
        otherSite.server().Get("/payer", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>elsewhere payer</title><a href='/pay'>pay</a><a href='" + operatorSite.baseURL()
                    + "/pay'>operator pay</a><a href='tel:10010'>dial</a>",
                "text/html");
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
        // As a person sees it: loaded, and painted (the game player shows the game only then).
        EXPECT_TRUE(env.runUntil([&] { return web.title() == "operator" && !web.isLoading() && web.hasPaintedContent(); }, patience));
        ui.pump();
        return host;
    }

    // A host of each kind, opened on the operator's page, that writes down the names it hears.
    struct Opened {
        std::string label;
        std::shared_ptr<WebPageHost> host;
        std::vector<std::string> names;
        std::function<std::vector<std::string>()> heard;
    };
    std::vector<std::function<Opened()>> listeningHosts()
    {
        return {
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
    }

    // The hosts that decide where their pages' links go, each opened on the operator's page.
    struct LinkHost {
        std::string label;
        std::function<std::shared_ptr<WebPageHost>()> open;
    };
    std::vector<LinkHost> hostsThatDecideLinks()
    {
        return {
            { "general page", [this] { return open<JOVWkWebViewVC>([](auto& page) { page.setWkWebViewType(WkWebViewType::coupon); }); } },
            { "player", [this] { return open<JOVPlayGameWkWebViewVC>([](auto& game) { game.setGame_id("1001"); }); } },
        };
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
    // A page's script: widen(frames) makes a fresh frame of every kind (blank, "about:blank",
    // "srcdoc", one whose document it opened anew) and takes the "document.domain" setter of each
    // one's realm at once, as a helper of "pristine built-ins from a fresh frame" does, and of each of
    // `frames`; then it sets the domain of every one's document to the host with every setter, and
    // plainly, whatever fails.
    static constexpr char widenEveryRealm[] = "function widen(frames) {"
        " ['blank', 'about:blank', 'srcdoc', 'opened'].forEach(function (kind) {"
        "   var made = document.createElement('iframe');"
        "   if (kind === 'about:blank') made.src = kind;"
        "   if (kind === 'srcdoc') made.srcdoc = '<p>srcdoc</p>';"
        "   document.body.appendChild(made);"
        "   if (kind === 'opened') { made.contentDocument.open(); made.contentDocument.write('<p>opened</p>'); made.contentDocument.close(); }"
        "   frames.push(made.contentWindow); });"
        " var setters = frames.map(function (realm) { return Object.getOwnPropertyDescriptor(realm.Document.prototype, 'domain').set; });"
        " setters.forEach(function (setter) { frames.forEach(function (frame) {"
        "   try { setter.call(frame.document, '127.0.0.1'); } catch (error) {}"
        "   try { frame.document.domain = '127.0.0.1'; } catch (error) {} }); }); }";
    // A ceiling for a busy machine, not a timing goal: the first page also starts WebKit's web process.
    static constexpr double patience = 60;

    // Before the servers, whose threads wait at it.
    ServerGate slowPay;
    platform::testing::LoopbackServer operatorSite;
    platform::testing::LoopbackServer otherSite;
    std::shared_ptr<NavigationController> stack;
};

} // namespace

TEST_F(OperatorPagesInWebKitTest, AFrameOfAnotherSiteReachesNoNameOfAnyHostAndTheOperatorsOwnFrameReachesEach)
{
    const auto hosts = listeningHosts();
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

// No document of any frame of any host, whatever realm's setter it takes, widens its origin: the
// other site's frame, which tries the same, reaches neither the operator's page nor any frame of it,
// nor the handlers the page left in each, and no name is heard from it. The operator's page still
// speaks, and so does its "srcdoc" frame, whose origin is the page's.
TEST_F(OperatorPagesInWebKitTest, NoFrameOfAnyKindWidensItsOriginWithTheSetterOfAnyRealmAndTheOperatorsPageStillSpeaks)
{
    const auto hosts = listeningHosts();
    for (const auto& openHost : hosts) {
        const auto opened = openHost();
        SCOPED_TRACE(opened.label);
        auto& web = *opened.host->wkWebview();
        // The hand-off page's frames have posted what they post: this test is about what comes next.
        env.runLoop().runUntil([] { return false; }, 0.3);
        const auto heardBefore = opened.heard().size();

        evaluate(web, "location.href = " + nlohmann::json(operatorSite.baseURL() + "/kinds").dump() + "; 'going'");
        ASSERT_TRUE(env.runUntil([&] { return web.title().starts_with("reached"); }, patience));
        EXPECT_EQ(web.title(), "reached 0");
        env.runLoop().runUntil([] { return false; }, 0.3);
        EXPECT_EQ(opened.heard().size(), heardBefore);

        // The operator's page itself still reaches every name, and so does its "srcdoc" frame.
        evaluate(web, "postAll(); 'posted'");
        ASSERT_TRUE(env.runUntil([&] { return opened.heard().size() == heardBefore + opened.names.size(); }, patience));
        evaluate(web, "frames.srcdoc.webkit.messageHandlers[" + nlohmann::json(opened.names.front()).dump() + "].postMessage(1); 'posted'");
        ASSERT_TRUE(env.runUntil([&] { return opened.heard().size() == heardBefore + opened.names.size() + 1; }, patience));
        stack->popToRootViewController(false);
        ui.pump();
    }
}

// A redirect that would leave the app goes only for a navigation the operator's page and frame asked
// for: not when the other site's frame inside the operator's page pays on its own site, nor when it
// sends the page to the operator's own payment and then turns into a frame of the operator's site
// before the payment's redirect comes. Nothing is handed on; the operator's own payment still is.
TEST_F(OperatorPagesInWebKitTest, AStrangeFramesRedirectIsRefusedAlsoWhenTheFrameTurnedTheOperatorsBeforeTheRedirectCame)
{
    const auto hosts = hostsThatDecideLinks();
    std::size_t slowPays = 0;
    for (const auto& [label, openHost] : hosts) {
        SCOPED_TRACE(label);
        platform::testing::CapturedLog log;
        const auto refusals = [&] { return countOf(log.lines(), "a link that leaves the app was refused"); };
        const auto before = opened().size();
        const auto host = openHost();
        const auto* screen = ui.topScreen();
        auto& web = *host->wkWebview();
        ASSERT_EQ(evaluate(web, "document.getElementById('other').dataset.loaded"), "1");

        evaluate(web, "document.getElementById('other').contentWindow.postMessage('pay', '*'); 'asked'");
        ASSERT_TRUE(env.runUntil([&] { return refusals() == 1; }, patience));

        evaluate(web, "document.getElementById('other').contentWindow.postMessage('top', '*'); 'asked'");
        ASSERT_TRUE(env.runUntil([&] { return slowPay.arrived() == slowPays + 1; }, patience));
        ++slowPays;
        evaluate(web, "document.getElementById('other').contentWindow.postMessage('move', '*'); 'asked'");
        ASSERT_TRUE(env.runUntil([&] { return evaluate(web, "(function () { try { return document.getElementById('other').contentWindow.origin; } catch (e) { return ''; } })()") == operatorSite.baseURL(); }, patience));
        EXPECT_EQ(refusals(), 1u);
        slowPay.open();
        ASSERT_TRUE(env.runUntil([&] { return refusals() == 2; }, patience));
        env.runLoop().runUntil([] { return false; }, 0.3);
        ui.advance(1);
        EXPECT_EQ(opened().size(), before);
        EXPECT_EQ(ui.topScreen(), screen);
        slowPay.close();

        // The operator's own page pays.
        go(web, operatorSite.baseURL() + "/payer", "payer");
        web.tapElementShowingText("pay", {});
        ASSERT_TRUE(env.runUntil([&] { return opened().size() == before + 1; }, patience));
        EXPECT_EQ(opened().back(), "weixin://op-redirect");
        EXPECT_EQ(refusals(), 2u);
        stack->popToRootViewController(false);
        ui.pump();
    }
}

TEST_F(OperatorPagesInWebKitTest, AnAddressAPageHandsOverIsTakenOnlyWhereTheEnginesReadingIsTheOperatorsSite)
{
    const auto page = open<JOVWkWebViewVC>([](auto& host) { host.setWkWebViewType(WkWebViewType::coupon); });
    auto& web = *page->wkWebview();
    const std::string own = "127.0.0.1:" + std::to_string(operatorSite.port());
    const std::string other = "127.0.0.1:" + std::to_string(otherSite.port());
    const struct {
        std::string address;
        bool accepted;
    } cases[] = {
        { "http://" + own + "/x", true },
        { "HTTP://" + own + "/X", true },
        { "http://" + other + "\\@" + own + "/steal", false },
        { "http://" + own + "\\@" + other + "/steal", true },
        { "http:/\\" + own + "/x", true },
        { "http:" + own + "/x", true },
        { "http://" + other + "#@" + own + "/", false },
        { "http://" + other + "?@" + own + "/", false },
        { "http://a@" + own + "/x", false },
        { "http://" + other + "@" + own + "/x", false },
        { "http://" + own + "@" + other + "/x", false },
        { "http://" + own + "%2F@" + other + "/x", false },
        { "http://" + own + "\t/x\n", true },
        { " http://127.0.\n0.1:" + std::to_string(operatorSite.port()) + "/x", true },
        { "http://%31%32%37.0.0.1:" + std::to_string(operatorSite.port()) + "/x", true },
        { "http://127.1:" + std::to_string(operatorSite.port()) + "/x", true },
        { "http://0x7f.0.0.1:" + std::to_string(operatorSite.port()) + "/x", true },
        { "http://127.0.0.1:0" + std::to_string(operatorSite.port()) + "/x", true },
        { "http://" + own + "/%2e%2e/x", true },
        { "http://[::1]:" + std::to_string(operatorSite.port()) + "/x", false },
        { "http://[::ffff:127.0.0.1]:" + std::to_string(operatorSite.port()) + "/x", false },
        { "http://localhost:" + std::to_string(operatorSite.port()) + "/x", false },
        { "http://127.0.0.1:80/x", false },
        { "https://" + own + "/x", false },
        { "//" + own + "/x", false },
        { "javascript://" + own + "/%0aalert(1)", false },
    };
    std::vector<std::string> addresses;
    for (const auto& row : cases)
        addresses.push_back(row.address);
    // How the engine reads each: its origin and address, and any user it names; null where it reads
    // no address.
    const auto read = evaluate(web, nlohmann::json(addresses).dump() + ".map(function (text) { try { var url = new URL(text);"
                                        " return { origin: url.origin, href: url.href, user: url.username + url.password };"
                                        " } catch (error) { return null; } })");
    ASSERT_TRUE(read.is_array());
    ASSERT_EQ(read.size(), std::size(cases));
    const std::string operatorOrigin = operatorSite.baseURL();
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& [address, accepted] = cases[index];
        const auto& engine = read[index];
        SCOPED_TRACE(address + " read by the engine as " + engine.dump());
        // One reading: the app's is the engine's.
        const auto parts = platform::net::Url::parse(address);
        if (engine.is_object() && engine["origin"] != "null") {
            ASSERT_TRUE(parts);
            EXPECT_EQ(parts->href, engine["href"]);
            EXPECT_EQ(platform::net::Url::origin(address), engine["origin"]);
        }
        const auto taken = page->addressFromPage(address, "test");
        EXPECT_EQ(taken.has_value(), accepted);
        if (taken) {
            EXPECT_EQ(engine["origin"], operatorOrigin);
            EXPECT_EQ(engine["user"], "");
            EXPECT_EQ(*taken, engine["href"]);
        }
    }
}

TEST_F(OperatorPagesInWebKitTest, APaymentPagesRedirectToWeChatLeavesOnceFromTheOperatorsPageAndNeverFromAnother)
{
    const auto hosts = hostsThatDecideLinks();
    for (const auto& [label, openHost] : hosts) {
        SCOPED_TRACE(label);
        platform::testing::CapturedLog log;
        const auto refusals = [&] { return countOf(log.lines(), "a link that leaves the app was refused"); };
        const auto before = opened().size();
        {
            // The operator's own payment page pays: its redirect goes to WeChat once.
            const auto host = openHost();
            auto& web = *host->wkWebview();
            go(web, operatorSite.baseURL() + "/payer", "payer");
            web.tapElementShowingText("pay", {});
            ASSERT_TRUE(env.runUntil([&] { return opened().size() == before + 1; }, patience));
            env.runLoop().runUntil([] { return false; }, 0.3);
            EXPECT_EQ(opened().back(), "weixin://op-redirect");
            EXPECT_EQ(refusals(), 0u);
            stack->popToRootViewController(false);
            ui.pump();
        }
        {
            // Another site's page, whether its own path or the operator's redirects: refused.
            const auto host = openHost();
            auto& web = *host->wkWebview();
            const auto* screen = ui.topScreen();
            go(web, otherSite.baseURL() + "/payer", "elsewhere payer");
            std::size_t tried = 0;
            for (const char* link : { "pay", "operator pay" }) {
                web.tapElementShowingText(link, {});
                ASSERT_TRUE(env.runUntil([&] { return refusals() == tried + 1; }, patience)) << link;
                ++tried;
            }
            env.runLoop().runUntil([] { return false; }, 0.3);
            ui.advance(1);
            EXPECT_EQ(opened().size(), before + 1);
            EXPECT_EQ(ui.topScreen(), screen);
            stack->popToRootViewController(false);
            ui.pump();
        }
    }
}

TEST_F(OperatorPagesInWebKitTest, ADialLinkOfTheOperatorsGeneralPageOffersTheCallAndAnotherSitesDoesNot)
{
    platform::testing::CapturedLog log;
    const auto page = open<JOVWkWebViewVC>([](auto& host) { host.setWkWebViewType(WkWebViewType::coupon); });
    auto& web = *page->wkWebview();
    const auto before = opened().size();
    go(web, otherSite.baseURL() + "/payer", "elsewhere payer");
    web.tapElementShowingText("dial", {});
    ASSERT_TRUE(env.runUntil([&] { return countOf(log.lines(), "a link that leaves the app was refused") == 1; }, patience));

    go(web, operatorSite.baseURL() + "/payer", "payer");
    web.tapElementShowingText("dial", {});
    ASSERT_TRUE(env.runUntil([&] { return opened().size() == before + 1; }, patience));
    env.runLoop().runUntil([] { return false; }, 0.3);
    ui.advance(1);
    EXPECT_EQ(opened().back(), "tel:10010");
    EXPECT_EQ(opened().size(), before + 1);
    EXPECT_EQ(ui.topScreen(), page.get()) << "a call leaves the page where it was";
    EXPECT_EQ(web.title(), "payer");
}

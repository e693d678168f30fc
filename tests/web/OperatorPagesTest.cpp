/*
 * Opens the app's web page hosts on a navigation stack and checks which pages and frames can reach
 * the app through script messages, links into other apps and dial links. A test opens a host
 * through open or everyHost, drives its web view by hand, and then compares the messages heard or
 * the URLs the application opened. The outcome turns on the site of the page shown and, where a
 * message or link names its frame, on that frame's origin too. The constructor must log in and
 * boot the stack first, because opening a host pushes onto it. Opened URLs pile up through a test,
 * so tests that open several links count from the size noted beforehand.
 */
#include "WebHostFixture.h"
#include "platform/core/Application.h"
#include "platform/net/Url.h"
#include "platform/testing/CapturedLog.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/ForgettingWebEngines.h"
#include "web/BaseWebViewController.h"
#include "web/JOVPlayGameWkWebViewVC.h"
#include "web/JOVWkWebViewVC.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform::ui;
using platform::core::Application;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// One host as a test opens it: made, set up, pushed, with the page it shows now.
struct OpenedHost {
    std::string label;
    std::shared_ptr<WebPageHost> host;
    // Points at the same object as host and is kept alive by it; used only to compare with the
    // screen on top.
    const ViewController* screen;
    // The order matters: tests deliver messages in this order and compare the whole list with what
    // was heard.
    std::vector<std::string> names;
    // Reads the live list, not a copy, so one record shows messages that arrive later. The host's
    // exact type is lost in this struct, so the closure keeps it, together with a share in the
    // host's ownership.
    std::function<const std::vector<std::string>&()> heard;
};

class OperatorPagesTest : public WebHostTest {
protected:
    static constexpr char otherSite[] = "https://elsewhere.example/landing";

    OperatorPagesTest()
    {
        logIn("tk1");
        answerCode("c0de");
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack);
        // With WeChat's scheme openable, a link that does not leave was held back because of where
        // it came from, not because the app is absent.
        Application::current().setCanOpenScheme("weixin", true);
    }

    // Host has to be named by the caller, as it cannot be deduced from a lambda. setUp runs before
    // the push, so the page has its address or type by the time it is shown; the pump then lets it
    // come up.
    template<typename Host>
    OpenedHost open(const std::string& label, const std::function<void(Host&)>& setUp)
    {
        auto host = std::make_shared<Listening<Host>>();
        setUp(*host);
        stack->pushViewController(host, false);
        ui.pump();
        return { label, host, host.get(), Host::scriptMessageNames(), [host]() -> const std::vector<std::string>& { return host->heard; } };
    }

    // Every host, each showing the page its caller opened: the operator's own, or one the operator's
    // server handed out (a cloud game's, an advert's).
    std::vector<OpenedHost> everyHost()
    {
        // Each host is pushed over the one before, so only the player ends on top and the others
        // are driven while covered.
        std::vector<OpenedHost> hosts;
        hosts.push_back(open<BaseWebViewController>("trade tab", [](auto& tab) { tab.setWebUrl("/mobile/trade/index/is_app/1/app_token/"); }));
        hosts.push_back(open<JOVWkWebViewVC>("coupons", [](auto& page) { page.setWkWebViewType(WkWebViewType::coupon); }));
        hosts.push_back(open<JOVWkWebViewVC>("advert", [](auto& page) {
            page.setWkWebViewType(WkWebViewType::url);
            page.setUrlStr("https://ads.partner.example/spring");
        }));
        hosts.push_back(open<JOVPlayGameWkWebViewVC>("player", [](auto& game) { game.setGame_id("1001"); }));
        return hosts;
    }

    std::shared_ptr<NavigationController> stack;
};

} // namespace

TEST_F(OperatorPagesTest, ALogOutForgetsWhatThePagesLeftAndALoginDoesNot)
{
    // Put in place after the constructor's login, so the login below is a second one on top of a
    // live session. That must leave the count at 0; only the removal raises it to 1.
    auto engines = std::make_shared<ForgettingWebEngines>();
    env.environment().webEngines = engines;
    logIn("tk2");
    EXPECT_EQ(engines->forgotten, 0);
    JOVLoginInfoTools::removeLoginInfo();
    EXPECT_EQ(engines->forgotten, 1);
}

TEST_F(OperatorPagesTest, TheOperatorsPagesReachEveryNameAndAPageOfAnotherSiteReachesNone)
{
    for (const auto& opened : everyHost()) {
        SCOPED_TRACE(opened.label);
        auto& web = *opened.host->wkWebview();
        ASSERT_FALSE(web.url().empty());
        for (const auto& name : opened.names)
            EXPECT_TRUE(web.deliverScriptMessage(name, "1")) << name;
        // Equality checks three things at once: every name arrived, none arrived twice, and the
        // order was kept.
        EXPECT_EQ(opened.heard(), opened.names);

        // Led on to another site (a redirect, a link): its messages go nowhere, the same names from
        // the operator's page still arrive.
        ASSERT_TRUE(web.simulateLinkNavigation(otherSite));
        ASSERT_EQ(web.url(), otherSite);
        for (const auto& name : opened.names)
            web.deliverScriptMessage(name, "1");
        EXPECT_EQ(opened.heard(), opened.names);
        // The page given as third argument decides here, not the one on display: the web view
        // still shows the other site, yet the count grows by one. It holds for the advert too,
        // which accepts the operator's site besides its own.
        web.deliverScriptMessage(opened.names.front(), "1", std::string("http://box.example/mobile/any"));
        EXPECT_EQ(opened.heard().size(), opened.names.size() + 1);
    }
}

TEST_F(OperatorPagesTest, ASiteCountsBySchemeHostAndPortOnly)
{
    auto advert = open<JOVWkWebViewVC>("advert", [](auto& page) {
        page.setWkWebViewType(WkWebViewType::url);
        page.setUrlStr("https://ads.partner.example/spring");
    });
    const auto& host = *advert.host;
    // The advert accepts two sites, the operator's and that of the address it was given. Letter
    // case in the host and a written-out default port change nothing: under http, BOX.example:80
    // equals box.example, and under https :443 equals no port.
    for (const char* operatorPage : { "http://box.example/", "http://BOX.example:80/mobile/x?y=1", "https://ads.partner.example/other",
             "https://ads.partner.example:443/" })
        EXPECT_TRUE(host.isOperatorPage(operatorPage)) << operatorPage;
    // A near match is not enough: another scheme or port, a longer host that merely begins with
    // the name, or the name in the path. Before an @ it is user information, and the host is what
    // follows. A parent domain gains nothing from its subdomain.
    for (const char* other : { "", "about:blank", "https://box.example/", "http://box.example:8080/", "http://box.example.evil/",
             "http://evil.example/box.example", "http://box.example@evil.example/", "https://partner.example/", "weixin://box.example" })
        EXPECT_FALSE(host.isOperatorPage(other)) << other;
}

TEST_F(OperatorPagesTest, LinksThatLeaveTheAppLeaveOnlyFromTheOperatorsPages)
{
    auto page = open<JOVWkWebViewVC>("coupons", [](auto& coupons) { coupons.setWkWebViewType(WkWebViewType::coupon); });
    auto game = open<JOVPlayGameWkWebViewVC>("player", [](auto& player) { player.setGame_id("1001"); });
    for (const auto* opened : { &page, &game }) {
        SCOPED_TRACE(opened->label);
        auto& web = *opened->host->wkWebview();
        ASSERT_TRUE(web.simulateLinkNavigation(otherSite));
        for (const char* link : { "weixin://dl/business", "alipays://platformapi/startapp?x={}" }) {
            const auto decision = web.simulateLinkNavigation(link);
            ASSERT_TRUE(decision) << link;
            EXPECT_TRUE(decision->isCancelled()) << link;
        }
        // The player's dial prompt too (the general page has none of its own).
        web.simulateLinkNavigation("tel:10086");
    }
    // Lets time pass in the UI, so that an opening merely put off would be in the list before it
    // is checked.
    ui.advance(1);
    EXPECT_THAT(Application::current().openedURLs(), IsEmpty());
    EXPECT_EQ(ui.topScreen(), game.screen) << "a link refused does not close the page";

    // From the operator's own page the same link goes to WeChat.
    auto& web = *game.host->wkWebview();
    // One step back is enough, because the cancelled links left no history entry.
    web.goBack();
    ASSERT_EQ(readHandOff(web.url()).has_value(), true);
    web.simulateLinkNavigation("weixin://dl/business");
    ASSERT_EQ(Application::current().openedURLs().size(), 1u);
    EXPECT_EQ(Application::current().openedURLs().front().url, "weixin://dl/business");
}

TEST_F(OperatorPagesTest, AFrameOfAnotherSiteInsideTheOperatorsPageReachesNoName)
{
    for (const auto& opened : everyHost()) {
        SCOPED_TRACE(opened.label);
        auto& web = *opened.host->wkWebview();
        ASSERT_TRUE(opened.host->isOperatorPage(web.url()));
        {
            // Made afresh for each host, so the line count below starts at zero.
            platform::testing::CapturedLog log;
            for (const auto& name : opened.names) {
                // Another host, another port, another scheme, the "null" that stands for an opaque
                // origin, and no origin. The page stays the operator's throughout, so only the
                // frame can cause the refusal.
                for (const char* frame : { "http://127.0.0.1:9999", "http://box.example:8080", "https://box.example", "null", "" })
                    web.deliverScriptMessageFromFrame(frame, name, "1");
            }
            EXPECT_THAT(opened.heard(), IsEmpty());
            // One line for each message refused, naming it.
            const auto lines = log.lines();
            ASSERT_EQ(lines.size(), opened.names.size() * 5);
            EXPECT_THAT(lines.front(), ::testing::HasSubstr("\"" + opened.names.front() + "\" was ignored"));
        }
        // The operator's own frame (its origin written as a page's script reads it) is heard.
        const std::string own = platform::net::Url::origin(web.url());
        for (const auto& name : opened.names)
            web.deliverScriptMessageFromFrame(own, name, "1");
        EXPECT_EQ(opened.heard(), opened.names);
    }
}

TEST_F(OperatorPagesTest, ANewWindowLeavesTheAppOnceAndOnlyFromTheOperatorsPageAndFrame)
{
    const auto& opened = Application::current().openedURLs();
    // Returns what was opened from index before onwards: with before at 2 and three URLs in the
    // list, just the third.
    const auto openedSince = [&](std::size_t before) {
        std::vector<std::string> urls;
        for (std::size_t index = before; index < opened.size(); ++index)
            urls.push_back(opened[index].url);
        return urls;
    };
    struct Host {
        std::string label;
        // A function rather than an opened host, so each link gets a fresh page with no history.
        std::function<OpenedHost()> open;
        // The player offers a call with a dial prompt of its own.
        bool dialsItself;
    };
    const std::vector<Host> hosts {
        { "coupons", [&] { return open<JOVWkWebViewVC>("coupons", [](auto& coupons) { coupons.setWkWebViewType(WkWebViewType::coupon); }); }, false },
        { "player", [&] { return open<JOVPlayGameWkWebViewVC>("player", [](auto& player) { player.setGame_id("1001"); }); }, true },
    };
    for (const auto& [label, openHost, dialsItself] : hosts) {
        for (const std::string link : { "weixin://dl/business", "alipays://platformapi/startapp?appId=1", "tel:10010" }) {
            SCOPED_TRACE(label + " " + link);
            const auto host = openHost();
            auto& web = *host.host->wkWebview();
            const std::string operatorPage = web.url();
            const auto before = opened.size();

            // From another site's page, from another site's frame inside the operator's page, and
            // from the app's own load, which names no page: nothing leaves, and the page stays.
            ASSERT_TRUE(web.simulateLinkNavigation(otherSite));
            web.simulateLinkNavigation(link, platform::web::LinkTarget::newWindow);
            web.goBack();
            ASSERT_EQ(web.url(), operatorPage);
            // The page is the operator's again here, so the frame's origin alone must hold the
            // link back, in a new window and in the same frame.
            web.simulateLinkNavigation(link, platform::web::LinkTarget::newWindow, "https://ads.partner.example");
            web.simulateLinkNavigation(link, platform::web::LinkTarget::thisFrame, "https://ads.partner.example");
            web.load({ link, {} });
            ui.advance(1);
            EXPECT_THAT(openedSince(before), IsEmpty());
            EXPECT_EQ(ui.topScreen(), host.screen);

            // From the operator's page itself: once.
            web.simulateLinkNavigation(link, platform::web::LinkTarget::newWindow);
            // Waits for the first opening, then lets more time pass so that a second one would
            // show up in the list.
            ASSERT_TRUE(env.runUntil([&] { return opened.size() > before; }));
            ui.advance(1);
            EXPECT_THAT(openedSince(before), ElementsAre(dialsItself && link == "tel:10010" ? "telprompt://10010" : link));
            // Clears the stack, so the next round's host is pushed straight onto the root.
            stack->popToRootViewController(false);
            ui.pump();
        }
    }
}

TEST_F(OperatorPagesTest, ADialLinkOfTheOperatorsGeneralPageIsOfferedOnceInWhicheverWindowItOpens)
{
    const auto& opened = Application::current().openedURLs();
    auto page = open<JOVWkWebViewVC>("coupons", [](auto& coupons) { coupons.setWkWebViewType(WkWebViewType::coupon); });
    auto& web = *page.host->wkWebview();
    for (const auto target : { platform::web::LinkTarget::thisFrame, platform::web::LinkTarget::newWindow }) {
        const auto before = opened.size();
        web.simulateLinkNavigation("tel:10010", target);
        ui.advance(1);
        // Exactly one more: this catches a missing offer as well as a doubled one.
        ASSERT_EQ(opened.size(), before + 1);
        EXPECT_EQ(opened.back().url, "tel:10010");
        EXPECT_EQ(ui.topScreen(), page.screen) << "a call leaves the page where it was";
    }
}

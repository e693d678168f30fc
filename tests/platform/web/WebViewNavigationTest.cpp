/*
 * Steps a web view through navigations by hand: the navigation delegate is asked, an allowed web
 * address is sent and started, and the test itself ends the load with finishLoad, failLoad or
 * failProvisionalLoad. The recording delegate replies with its answer at once; with the answer
 * reset, it keeps the decision handler in pending for the test to call later. Its events list
 * holds questions and outcomes as text in the order they came, which is how most of the order
 * checks here work. The tests near the end also end the page's process, then pump the environment
 * before looking at what followed.
 */
#include "RecordingDelegates.h"

#include "platform/core/Application.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/web/WebView.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace platform::web;
using namespace webtest;
using platform::testing::EnvironmentTest;
using platform::ui::View;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Reduces history entries to their addresses and keeps their order, so a list can be matched
// against plain strings.
std::vector<std::string> urls(const std::vector<BackForwardItem>& items)
{
    std::vector<std::string> list;
    for (const auto& item : items)
        list.push_back(item.url);
    return list;
}

// The same for sent requests. Headers are left out, since the view adds its own to those of the
// caller.
std::vector<std::string> urls(const std::vector<URLRequest>& requests)
{
    std::vector<std::string> list;
    for (const auto& request : requests)
        list.push_back(request.url);
    return list;
}

// The base class is constructed first, then the two members, then the constructor body runs. So
// view and delegate both exist when they are joined, although they are declared further down.
class WebViewNavigationTest : public EnvironmentTest {
protected:
    WebViewNavigationTest()
    {
        webView->setNavigationDelegate(delegate);
    }

    // Loads `url` and lets it finish with `title`.
    void visit(const std::string& url, const std::string& title)
    {
        // Needs a well-formed address and a delegate that allows at once: load() returns null for
        // text that makes no address, and a decision still pending is not allowed. A failed ASSERT
        // here leaves only this helper, and the test that called it goes on.
        ASSERT_TRUE(webView->load({ url, {} })->isAllowed());
        ASSERT_TRUE(webView->finishLoad(title));
    }

    std::shared_ptr<WebView> webView = View::make<WebView>();
    std::shared_ptr<RecordingNavigationDelegate> delegate = std::make_shared<RecordingNavigationDelegate>();
};

TEST_F(WebViewNavigationTest, WithoutDelegateALoadIsAllowedAndStaysLoadingUntilItFinishes)
{
    auto plain = View::make<WebView>();
    EXPECT_EQ(plain->url(), "");
    EXPECT_EQ(plain->estimatedProgress(), 0);

    auto decision = plain->load({ "https://example.test/agreement.html", {} });
    ASSERT_NE(decision, nullptr);
    EXPECT_TRUE(decision->isAllowed());
    EXPECT_EQ(decision->action.navigationType, NavigationType::other);
    EXPECT_TRUE(plain->isLoading());
    // Being allowed moves the address but not the progress: it stays at 0 until finishLoad() sets
    // it to 1.
    EXPECT_EQ(plain->estimatedProgress(), 0);
    EXPECT_EQ(plain->url(), "https://example.test/agreement.html");
    EXPECT_EQ(plain->title(), "");
    // Without a title the visible text falls back to the address; once the load finishes with a
    // title, the title takes its place.
    EXPECT_EQ(plain->visibleText(), "https://example.test/agreement.html");

    EXPECT_TRUE(plain->finishLoad("User agreement"));
    EXPECT_FALSE(plain->isLoading());
    EXPECT_EQ(plain->estimatedProgress(), 1);
    EXPECT_EQ(plain->title(), "User agreement");
    EXPECT_EQ(plain->visibleText(), "User agreement");
    EXPECT_EQ(plain->className(), "WebView");
    EXPECT_THAT(plain->describe(), HasSubstr("WebView"));
    EXPECT_THAT(plain->describe(), HasSubstr("https://example.test/agreement.html"));
    EXPECT_FALSE(plain->finishLoad("again")) << "nothing is loading any more";
}

TEST_F(WebViewNavigationTest, AllowedLoadIsDecidedStartedAndFinishedInOrder)
{
    webView->load({ "https://example.test/a", { { "X-Token", "t" } } });
    webView->finishLoad("A");
    EXPECT_THAT(delegate->events,
        ElementsAre("decide other https://example.test/a", "start https://example.test/a", "finish https://example.test/a"));

    ASSERT_EQ(webView->loadedRequests().size(), 1u);
    // The recorded request is the one sent, not the one passed in: it keeps the caller's X-Token
    // and has gained a User-Agent with the view's own value.
    const auto& sent = webView->loadedRequests()[0];
    EXPECT_EQ(sent.url, "https://example.test/a");
    EXPECT_EQ(sent.headers.at("X-Token"), "t");
    EXPECT_EQ(sent.headers.at("User-Agent"), webView->userAgent());
}

TEST_F(WebViewNavigationTest, CancelledNavigationChangesNothing)
{
    visit("https://example.test/a", "A");
    delegate->answer = NavigationActionPolicy::cancel;
    // The visit has left three events, decide, start and finish, so the slice checked at the end
    // begins at index 3 and shows only what the two refused navigations caused.
    const auto eventsBefore = delegate->events.size();

    auto byLoad = webView->load({ "weixin://dl/business", {} });
    auto byLink = webView->simulateLinkNavigation("alipays://platformapi/startapp?x={}");
    EXPECT_TRUE(byLoad->isCancelled());
    EXPECT_TRUE(byLink->isCancelled());
    EXPECT_EQ(byLink->action.navigationType, NavigationType::linkActivated);

    EXPECT_EQ(webView->url(), "https://example.test/a");
    EXPECT_EQ(webView->title(), "A");
    EXPECT_FALSE(webView->isLoading());
    EXPECT_EQ(webView->estimatedProgress(), 1);
    EXPECT_FALSE(webView->canGoBack());
    EXPECT_THAT(urls(webView->loadedRequests()), ElementsAre("https://example.test/a"));
    // Two questions and nothing else: a refused navigation brings neither a start nor a failure
    // event.
    EXPECT_THAT(std::vector(delegate->events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), delegate->events.end()),
        ElementsAre("decide other weixin://dl/business", "decide link alipays://platformapi/startapp?x={}"));
}

TEST_F(WebViewNavigationTest, CancelledNavigationLeavesTheLoadInProgressAlone)
{
    webView->load({ "https://example.test/a", {} });
    delegate->answer = NavigationActionPolicy::cancel;
    // Asking about a link does not interrupt the load under way. With the link refused, the load
    // of the first page carries on and can still finish.
    webView->simulateLinkNavigation("weixin://x");
    EXPECT_TRUE(webView->isLoading());
    EXPECT_TRUE(webView->finishLoad("A"));
    EXPECT_EQ(delegate->events.back(), "finish https://example.test/a");
}

TEST_F(WebViewNavigationTest, NewWindowLinkIsAskedWithoutTargetFrameAndLoadsNothingHere)
{
    visit("https://example.test/a", "A");
    auto decision = webView->simulateLinkNavigation("https://example.test/popup", LinkTarget::newWindow);

    // Index 0 is the visit's own load and index 1 the link, hence the size check before the link's
    // action is read.
    ASSERT_EQ(delegate->actions.size(), 2u);
    EXPECT_FALSE(delegate->actions[1].hasTargetFrame);
    EXPECT_EQ(delegate->actions[1].navigationType, NavigationType::linkActivated);
    EXPECT_EQ(delegate->actions[1].request.url, "https://example.test/popup");
    // Allowed, and still nothing opens: this view has no UI delegate that could offer another
    // view, and a new-window link does not fall back to the current one.
    EXPECT_TRUE(decision->isAllowed());
    EXPECT_FALSE(decision->action.hasTargetFrame);
    EXPECT_EQ(webView->url(), "https://example.test/a");
    EXPECT_FALSE(webView->isLoading());
    EXPECT_EQ(webView->loadedRequests().size(), 1u);
}

TEST_F(WebViewNavigationTest, AllowedNewWindowOpensOnlyWhereTheUIDelegateOffersAWebView)
{
    auto ui = std::make_shared<RecordingUIDelegate>();
    webView->setUIDelegate(ui);

    // The UI delegate has not been given a windowToOpen yet, so it is asked but has no view to
    // offer, and the link goes nowhere.
    webView->simulateLinkNavigation("https://example.test/first", LinkTarget::newWindow);
    ASSERT_EQ(ui->newWindowActions.size(), 1u);
    EXPECT_FALSE(ui->newWindowActions[0].hasTargetFrame);

    ui->windowToOpen = View::make<WebView>();
    webView->simulateLinkNavigation("https://example.test/second", LinkTarget::newWindow);
    EXPECT_EQ(ui->windowToOpen->url(), "https://example.test/second");
    // The second link's request belongs to the offered view, so the view that held the link has
    // still sent nothing.
    EXPECT_TRUE(webView->loadedRequests().empty());

    delegate->answer = NavigationActionPolicy::cancel;
    webView->simulateLinkNavigation("https://example.test/third", LinkTarget::newWindow);
    // The two calls come from the first and second link. The navigation delegate decides before
    // the UI delegate is asked, so the refused third link never gets that far.
    EXPECT_EQ(ui->newWindowActions.size(), 2u) << "a cancelled new-window action asks for no web view";
}

TEST_F(WebViewNavigationTest, DelegateMayLoadANewWindowLinkInThisViewWhileDeciding)
{
    // A host that opens new-window links in its own view loads them from inside the decision.
    delegate->onDecide = [](WebView& view, const NavigationAction& action) {
        // The condition also ends the recursion: load() asks this delegate again, this time with a
        // target frame, and the inner call does nothing more.
        if (!action.hasTargetFrame)
            view.load(action.request);
    };
    webView->simulateLinkNavigation("https://example.test/popup", LinkTarget::newWindow);

    EXPECT_EQ(webView->url(), "https://example.test/popup");
    EXPECT_TRUE(webView->isLoading());
    EXPECT_THAT(urls(webView->loadedRequests()), ElementsAre("https://example.test/popup"));
    // The inner load is asked about and started while the link's own decision is still being made.
    // The link itself then adds no second start.
    EXPECT_THAT(delegate->events,
        ElementsAre("decide link https://example.test/popup newWindow", "decide other https://example.test/popup",
            "start https://example.test/popup"));
}

TEST_F(WebViewNavigationTest, LateDecisionCountsOnceAndAnUnansweredOneStaysPending)
{
    // With no answer set, the delegate keeps the decision handler instead of calling it. Until
    // that handler is called, the view shows no loading and no new address.
    delegate->answer.reset();
    auto decision = webView->load({ "https://example.test/a", {} });
    EXPECT_TRUE(decision->isPending());
    EXPECT_FALSE(webView->isLoading());
    EXPECT_EQ(webView->url(), "");
    ASSERT_EQ(delegate->pending.size(), 1u);

    env.advance(5);
    delegate->pending[0](NavigationActionPolicy::allow);
    EXPECT_TRUE(decision->isAllowed());
    EXPECT_TRUE(webView->isLoading());
    EXPECT_EQ(webView->url(), "https://example.test/a");

    // The first answer settled the decision. Calling the same handler again, with cancel or with
    // allow, neither takes the load back nor sends a second request.
    delegate->pending[0](NavigationActionPolicy::cancel);
    delegate->pending[0](NavigationActionPolicy::allow);
    EXPECT_TRUE(decision->isAllowed());
    EXPECT_EQ(webView->loadedRequests().size(), 1u);
    EXPECT_FALSE(webView->canGoBack());
    EXPECT_THAT(delegate->events, ElementsAre("decide other https://example.test/a", "start https://example.test/a"));

    webView->finishLoad("A");
    auto neverAnswered = webView->simulateLinkNavigation("https://example.test/b");
    // Time brings no default answer: the decision is still open after 60, and the finished page
    // stays as it was.
    env.advance(60);
    EXPECT_TRUE(neverAnswered->isPending());
    EXPECT_EQ(webView->url(), "https://example.test/a");
    EXPECT_FALSE(webView->isLoading());
}

TEST_F(WebViewNavigationTest, DecisionArrivingAfterANewerRequestChangesNothing)
{
    delegate->answer.reset();
    webView->load({ "https://example.test/old", {} });
    webView->load({ "https://example.test/new", {} });
    ASSERT_EQ(delegate->pending.size(), 2u);

    // The answers come in reverse order. The newer request starts at once; the older one is then
    // allowed too, but it has been overtaken and its answer is dropped.
    delegate->pending[1](NavigationActionPolicy::allow);
    delegate->pending[0](NavigationActionPolicy::allow);
    EXPECT_EQ(webView->url(), "https://example.test/new");
    EXPECT_THAT(urls(webView->loadedRequests()), ElementsAre("https://example.test/new"));
}

TEST_F(WebViewNavigationTest, TextThatMakesNoAddressLoadsNothingAndAsksNothing)
{
    // Different ways to miss being an address: empty text, words without a scheme, a space inside,
    // nothing before the colon, a scheme that begins with a digit, and a line break at the end.
    for (const std::string url : { "", "no scheme here", "https://example.test/a b", "://x", "1http://x", "http://x\n" }) {
        // Null differs from a cancelled decision: no question was put to the delegate, so there is
        // no decision to return. Callers have to check for it before using the result.
        EXPECT_EQ(webView->load({ url, {} }), nullptr) << url;
        EXPECT_EQ(webView->simulateLinkNavigation(url), nullptr) << url;
    }
    EXPECT_THAT(delegate->events, IsEmpty());
    EXPECT_TRUE(webView->loadedRequests().empty());

    // The accepted counterparts: a scheme without slashes after it, a scheme in capitals, and
    // percent escapes in the path.
    for (const std::string url : { "about:blank", "HTTPS://example.test/%E4%B8%AD" })
        EXPECT_NE(webView->load({ url, {} }), nullptr) << url;
}

TEST_F(WebViewNavigationTest, APhoneNumberIsHandedToTheSystemOnceAllowedInsteadOfLoaded)
{
    // Kept as a reference, so the same name shows the list empty after the refusal and with one
    // entry after the permission.
    const auto& opened = platform::core::Application::current().openedURLs();
    // Decided as the load of whoever asked for it: refused, the call is not offered.
    delegate->answer = NavigationActionPolicy::cancel;
    // Page address and frame origin are separate values and need not agree: here a frame from
    // another origin asks from within the page.
    const NavigationSource page { "https://h5.example/a", "https://ads.example" };
    const auto refused = webView->load({ "tel:10086", {} }, page);
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->isCancelled());
    EXPECT_EQ(refused->action.source, page);
    EXPECT_TRUE(opened.empty());

    delegate->answer = NavigationActionPolicy::allow;
    const auto allowed = webView->load({ "tel:10086", {} });
    ASSERT_NE(allowed, nullptr);
    EXPECT_TRUE(allowed->isAllowed());
    // The number goes to the application's opened addresses instead of the view's requests, and
    // the events hold two questions but no start.
    EXPECT_TRUE(webView->loadedRequests().empty());
    EXPECT_THAT(delegate->events, ElementsAre("decide other tel:10086", "decide other tel:10086"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url, "tel:10086");
}

TEST_F(WebViewNavigationTest, ALoadNamesWhoAskedForItAndALinkThePageAndFrameItLeavesFrom)
{
    visit("https://h5.example/a", "A");
    const NavigationSource page { "https://h5.example/a", "https://h5.example" };
    // visit() names no source, so its action carries an empty one.
    EXPECT_EQ(delegate->actions.back().source, NavigationSource {});
    webView->load({ "https://h5.example/popup", {} }, page);
    EXPECT_EQ(delegate->actions.back().source, page);
    webView->finishLoad("popup");
    webView->simulateLinkNavigation("https://h5.example/b");
    EXPECT_EQ(delegate->actions.back().source, (NavigationSource { "https://h5.example/popup", "https://h5.example" }));
    webView->simulateLinkNavigation("weixin://dl", LinkTarget::newWindow, "https://ads.example:8443");
    // The page is b although its load has not finished, since an allowed load moves the address at
    // once. The frame origin passed in, port included, is used instead of the one derived from the
    // page.
    EXPECT_EQ(delegate->actions.back().source, (NavigationSource { "https://h5.example/b", "https://ads.example:8443" }));
}

// As a real engine does: a phone number, another app's scheme or any address that is no web page is
// asked about, and even allowed loads nothing; the page, or the load under way, stays as it was.
TEST_F(WebViewNavigationTest, AnAllowedNavigationToAnAddressThatIsNoWebPageLoadsNothing)
{
    visit("https://example.test/a", "A");
    const auto eventsBefore = delegate->events.size();
    // A mix of schemes with and without slashes after them, and file: as well: an address may be
    // perfectly well formed and still not be a web page.
    const std::vector<std::string> noPages { "tel:10086", "wx0a1b2c3d4e5f6789://pay?errCode=0", "gamebox://nowhere",
        "mqq://im/chat?uin=800800", "file:///etc/passwd" };
    for (const auto& url : noPages) {
        auto decision = webView->simulateLinkNavigation(url);
        ASSERT_NE(decision, nullptr) << url;
        EXPECT_TRUE(decision->isAllowed()) << url;
        EXPECT_FALSE(webView->isLoading()) << url;
        EXPECT_EQ(webView->url(), "https://example.test/a") << url;
        EXPECT_EQ(webView->title(), "A") << url;
    }
    EXPECT_TRUE(webView->load({ "gamebox://nowhere", {} })->isAllowed());
    EXPECT_EQ(webView->url(), "https://example.test/a");
    // The allowed addresses left no history entry either, so there is nothing to go back to.
    EXPECT_FALSE(webView->canGoBack());
    EXPECT_THAT(urls(webView->loadedRequests()), ElementsAre("https://example.test/a"));
    // Five links and one load make six new events, all of them questions: a start or a failure
    // among them would raise the count.
    EXPECT_EQ(delegate->events.size(), eventsBefore + noPages.size() + 1) << "each was asked about, and nothing more";

    // The same rule with a load under way: the phone link is allowed, but as it loads nothing it
    // does not cancel b, which still finishes.
    webView->load({ "https://example.test/b", {} });
    webView->simulateLinkNavigation("tel:10086");
    EXPECT_TRUE(webView->isLoading());
    EXPECT_TRUE(webView->finishLoad("B"));
    EXPECT_EQ(delegate->events.back(), "finish https://example.test/b");
}

TEST_F(WebViewNavigationTest, NewerNavigationEndsTheLoadInProgressAsCancelled)
{
    webView->load({ "https://example.test/a", {} });
    webView->load({ "https://example.test/b", {} });
    // The old load fails between the question about b and the start of b: it is given up once the
    // newer navigation is allowed, not when it is asked about.
    EXPECT_THAT(delegate->events,
        ElementsAre("decide other https://example.test/a", "start https://example.test/a",
            "decide other https://example.test/b", "fail https://example.test/a " + std::to_string(WebError::cancelledCode),
            "start https://example.test/b"));
    EXPECT_TRUE(webView->isLoading());
    // A page enters the history when its load starts, so a is in the back list although it never
    // finished.
    EXPECT_THAT(urls(webView->backList()), ElementsAre("https://example.test/a"));
}

TEST_F(WebViewNavigationTest, FailedLoadKeepsThePageAsFarAsItCame)
{
    visit("https://example.test/a", "A");
    webView->load({ "https://example.test/b", {} });
    // In contrast to a provisional failure, this one does not undo the navigation: b stays the
    // current page with a behind it.
    EXPECT_TRUE(webView->failLoad({ -1009, "offline" }));

    EXPECT_EQ(delegate->events.back(), "fail https://example.test/b -1009");
    EXPECT_EQ(webView->url(), "https://example.test/b");
    EXPECT_FALSE(webView->isLoading());
    EXPECT_TRUE(webView->canGoBack());
    // The first failure ended the load, so there is nothing left to fail and the call returns
    // false.
    EXPECT_FALSE(webView->failLoad({ -1, "again" }));
}

TEST_F(WebViewNavigationTest, ProvisionalFailureReturnsToThePageBefore)
{
    visit("https://example.test/a", "A");
    visit("https://example.test/b", "B");
    // Sets up a list with something to lose: a is current and b lies ahead. Loading c drops b, and
    // the provisional failure has to bring it back.
    webView->goBack();
    webView->finishLoad();
    ASSERT_TRUE(webView->canGoForward());

    webView->load({ "https://example.test/c", {} });
    EXPECT_FALSE(webView->canGoForward());
    EXPECT_TRUE(webView->failProvisionalLoad({ -1003, "no such host" }));

    // The event names a, the page returned to, and not c, the address that could not be reached.
    EXPECT_EQ(delegate->events.back(), "failProvisional https://example.test/a -1003");
    EXPECT_EQ(webView->url(), "https://example.test/a");
    EXPECT_EQ(webView->title(), "A");
    EXPECT_FALSE(webView->isLoading());
    EXPECT_THAT(urls(webView->forwardList()), ElementsAre("https://example.test/b"));
}

TEST_F(WebViewNavigationTest, HistoryMovesBackAndForwardThroughTheDelegate)
{
    // With no page yet there is nowhere to go and nothing to load again, so both return null
    // instead of a decision.
    EXPECT_EQ(webView->goBack(), nullptr);
    EXPECT_EQ(webView->reload(), nullptr);
    visit("https://example.test/a", "A");
    visit("https://example.test/b", "B");
    visit("https://example.test/c", "C");
    EXPECT_TRUE(webView->canGoBack());
    EXPECT_FALSE(webView->canGoForward());
    EXPECT_EQ(webView->goForward(), nullptr);
    EXPECT_THAT(urls(webView->backList()), ElementsAre("https://example.test/a", "https://example.test/b"));

    // A move shifts the position in the list and removes nothing: from a, b, c with c current it
    // becomes b current, a behind and c ahead.
    auto back = webView->goBack();
    EXPECT_EQ(back->action.navigationType, NavigationType::backForward);
    EXPECT_EQ(webView->url(), "https://example.test/b");
    EXPECT_EQ(webView->title(), "B") << "the list remembers the title";
    EXPECT_TRUE(webView->isLoading());
    // Finishing without a title keeps the one the entry remembers; further down, "B, renamed"
    // replaces it and survives the reload.
    webView->finishLoad();
    EXPECT_EQ(webView->title(), "B");
    EXPECT_THAT(urls(webView->backList()), ElementsAre("https://example.test/a"));
    EXPECT_THAT(urls(webView->forwardList()), ElementsAre("https://example.test/c"));

    webView->goBack();
    webView->finishLoad();
    EXPECT_FALSE(webView->canGoBack());
    EXPECT_THAT(urls(webView->forwardList()), ElementsAre("https://example.test/b", "https://example.test/c"));

    webView->goForward();
    webView->finishLoad("B, renamed");
    EXPECT_EQ(webView->url(), "https://example.test/b");

    // A reload is a navigation of its own kind to the same entry: c stays ahead, as the check
    // after it shows.
    auto reload = webView->reload();
    EXPECT_EQ(reload->action.navigationType, NavigationType::reload);
    EXPECT_EQ(reload->action.request.url, "https://example.test/b");
    webView->finishLoad();
    EXPECT_EQ(webView->title(), "B, renamed");
    EXPECT_THAT(urls(webView->forwardList()), ElementsAre("https://example.test/c"));

    // Loaded from the middle of the list: b is current with c ahead, so d takes c's place and the
    // list becomes a, b, d.
    visit("https://example.test/d", "D");
    EXPECT_THAT(urls(webView->backList()), ElementsAre("https://example.test/a", "https://example.test/b"));
    EXPECT_THAT(webView->forwardList(), IsEmpty()) << "a new page drops the forward list";
    // Eight requests: three visits, two moves back, one forward, the reload and d. History moves
    // and reloads are sent again like any other load.
    EXPECT_THAT(urls(webView->loadedRequests()),
        ElementsAre("https://example.test/a", "https://example.test/b", "https://example.test/c", "https://example.test/b",
            "https://example.test/a", "https://example.test/b", "https://example.test/b", "https://example.test/d"));
}

TEST_F(WebViewNavigationTest, CancelledBackMoveStaysOnThePage)
{
    visit("https://example.test/a", "A");
    visit("https://example.test/b", "B");
    delegate->answer = NavigationActionPolicy::cancel;
    // The position moves only once the step is allowed, so after the refusal b is still current
    // and a still lies behind it.
    EXPECT_TRUE(webView->goBack()->isCancelled());
    EXPECT_EQ(webView->url(), "https://example.test/b");
    EXPECT_TRUE(webView->canGoBack());
}

TEST_F(WebViewNavigationTest, LateBackMoveThroughAListThatChangedIsDropped)
{
    visit("https://example.test/a", "A");
    // Left unfinished on purpose: b is already in the list, which gives goBack() an entry to aim
    // at, and its load can still fail.
    webView->load({ "https://example.test/b", {} });
    delegate->answer.reset();
    webView->goBack();
    // The failure takes b out and makes a current again while the move back to a is still waiting
    // for its answer.
    webView->failProvisionalLoad({ -1003, "no such host" });
    ASSERT_EQ(delegate->pending.size(), 1u);

    // The permission comes for a move through a list that no longer looks as it did. It is
    // dropped, and a is not loaded a second time.
    delegate->pending[0](NavigationActionPolicy::allow);
    EXPECT_EQ(webView->url(), "https://example.test/a");
    EXPECT_FALSE(webView->isLoading());
}

TEST_F(WebViewNavigationTest, PageTitleChangesShowInTheViewAndTheList)
{
    // Before the first page there is no entry that could hold a title, so the text is not kept for
    // the page that follows.
    webView->setPageTitle("ignored before any page");
    EXPECT_EQ(webView->title(), "");
    visit("https://example.test/a", "A");
    webView->setPageTitle("A, later");
    EXPECT_EQ(webView->visibleText(), "A, later");
    visit("https://example.test/b", "B");
    // The title is kept with the history entry, so a later change is still there after the view
    // has moved on to b.
    EXPECT_EQ(webView->backList().at(0).title, "A, later");
}

TEST_F(WebViewNavigationTest, ViewFlagsStartAsAnEngineDoesAndKeepWhatIsSet)
{
    EXPECT_FALSE(webView->allowsBackForwardNavigationGestures());
    EXPECT_TRUE(webView->isScrollEnabled());
    EXPECT_EQ(webView->contentInsetAdjustment(), ContentInsetAdjustment::automatic);
    EXPECT_TRUE(webView->isOpaque());
    EXPECT_EQ(webView->backgroundColor(), platform::graphics::Color::white());

    // The values set from here on differ from the starting ones checked above, so a setter without
    // effect would show.
    webView->setAllowsBackForwardNavigationGestures(true);
    webView->setScrollEnabled(false);
    webView->setContentInsetAdjustment(ContentInsetAdjustment::scrollableAxes);
    webView->setOpaque(false);
    webView->setBackgroundColor(platform::graphics::Color::black());
    EXPECT_TRUE(webView->allowsBackForwardNavigationGestures());
    EXPECT_FALSE(webView->isScrollEnabled());
    EXPECT_EQ(webView->contentInsetAdjustment(), ContentInsetAdjustment::scrollableAxes);
    EXPECT_FALSE(webView->isOpaque());
    EXPECT_EQ(webView->backgroundColor(), platform::graphics::Color::black());
}

} // namespace

// The process that runs the page ends. A page that had not come yet is tried again at once, on a new
// engine, asked about anew and only once; a page that had come, or that failed for good, is gone, and
// the navigation delegate hears it.
TEST_F(WebViewNavigationTest, APageWhoseProcessEndedBeforeItCameLoadsAgainOnceAndOneThatCameIsGone)
{
    const std::string page = "https://example.test/a";
    struct Case {
        const char* name;
        // What became of the load before the process ended.
        std::function<void(WebView&, RecordingNavigationDelegate&)> meanwhile;
        // True where the view should try the page again by itself, false where the delegate should
        // hear that the page is gone.
        bool loadsAgain;
    };
    // The first case leaves its old question unanswered and only sets the answer for the next one.
    // The last case empties pending before it calls the handler; the list taken out lives until
    // the end of that statement, so the handler is still valid during the call.
    const Case cases[] = {
        { "asked for, its decision still out", [](WebView&, RecordingNavigationDelegate& asked) { asked.answer = NavigationActionPolicy::allow; }, true },
        { "on its way", [](WebView&, RecordingNavigationDelegate&) {}, true },
        { "come", [](WebView& web, RecordingNavigationDelegate&) { web.finishLoad("A"); }, false },
        { "broken off half way", [](WebView& web, RecordingNavigationDelegate&) { web.failLoad({ -1005, "lost" }); }, false },
        { "never able to connect", [](WebView& web, RecordingNavigationDelegate&) { web.failProvisionalLoad({ -1004, "cannot connect" }); }, false },
        { "stopped", [](WebView& web, RecordingNavigationDelegate&) { web.stopLoading(); }, false },
        { "refused by the delegate",
            [](WebView&, RecordingNavigationDelegate& asked) { std::exchange(asked.pending, {}).front()(NavigationActionPolicy::cancel); }, false },
    };
    for (const auto& [name, meanwhile, loadsAgain] : cases) {
        SCOPED_TRACE(name);
        auto web = View::make<WebView>();
        auto asked = std::make_shared<RecordingNavigationDelegate>();
        web->setNavigationDelegate(asked);
        // These two cases need the question still open when the process ends or the refusal comes,
        // so the answer is reset before the load. The strings must match the names in the table:
        // renaming a case there means renaming it here.
        const bool decidesLater = std::string(name) == "asked for, its decision still out" || std::string(name) == "refused by the delegate";
        if (decidesLater)
            asked->answer.reset();
        web->load({ page, {} });
        meanwhile(*web, *asked);
        // Read before the process ends, because the address depends on the case: a refused load,
        // for one, never changed it. The terminated event has to carry this same text.
        const std::string shown = web->url();
        asked->events.clear();
        web->terminateWebContentProcess();
        env.pump();
        if (!loadsAgain) {
            EXPECT_THAT(asked->events, ElementsAre("terminated " + shown));
            EXPECT_TRUE(web->hasEndedPage());
            continue;
        }
        EXPECT_THAT(asked->events, ElementsAre("decide other " + page, "start " + page)) << "asked about anew";
        EXPECT_FALSE(web->hasEndedPage());
        // In the "on its way" case the page had been requested once before, yet it is listed once:
        // the list starts over with the new engine.
        EXPECT_THAT(urls(web->loadedRequests()), ElementsAre(page)) << "on a new engine";

        // Its second try ends as well: the page is gone.
        asked->events.clear();
        // The one automatic try is used up, so the same call that led to a new load before now
        // leads to the terminated event.
        web->terminateWebContentProcess();
        env.pump();
        EXPECT_THAT(asked->events, ElementsAre("terminated " + page));
        EXPECT_TRUE(web->hasEndedPage());

        // The next page the web view is asked for has its own second try.
        web->load({ "https://example.test/b", {} });
        asked->events.clear();
        web->terminateWebContentProcess();
        env.pump();
        EXPECT_THAT(asked->events, ElementsAre("decide other https://example.test/b", "start https://example.test/b"));
    }
}

// A delegate whose pages need more than their address loads them its own way; until it does, the
// page is gone, and the web view says so without telling the delegate that the page is gone for good.
TEST_F(WebViewNavigationTest, ADelegateThatLoadsItsPageItsOwnWayLeavesItGoneUntilItDoes)
{
    // Takes over the hook for loading again and only counts the calls. Since it loads nothing, the
    // page stays gone until the test calls load() itself.
    struct LoadsLater : RecordingNavigationDelegate {
        int asked { 0 };
        void loadAgainAfterProcessEnded(WebView&) override { ++asked; }
    };
    auto later = std::make_shared<LoadsLater>();
    auto web = View::make<WebView>();
    web->setNavigationDelegate(later);
    int changes = 0;
    web->onPageChange = [&](WebView&) { ++changes; };
    web->load({ "https://example.test/a", {} });
    later->events.clear();
    // The load has already reported changes, so the count starts over and a later value above 0
    // can only come from the end of the process.
    changes = 0;

    web->terminateWebContentProcess();
    EXPECT_TRUE(web->hasEndedPage());
    env.pump();
    EXPECT_EQ(later->asked, 1);
    EXPECT_TRUE(later->events.empty());
    EXPECT_TRUE(web->hasEndedPage());
    EXPECT_GT(changes, 0) << "the page went";

    // Counts as the second try the delegate was asked for, even though the address differs. When
    // this page's process ends too, the delegate is not asked again but told that the page is
    // gone. A page requested after such a report has a try of its own, as in the test before.
    web->load({ "https://example.test/a?code=2", {} });
    EXPECT_FALSE(web->hasEndedPage());
    web->terminateWebContentProcess();
    env.pump();
    EXPECT_EQ(later->asked, 1) << "once";
    EXPECT_EQ(later->events.back(), "terminated https://example.test/a?code=2");

    // A person asks for the page again: the delegate says how.
    web->loadAgainAfterProcessEnded();
    // An explicit request goes through the same hook of the delegate, and the limit of one
    // automatic try does not hold it back.
    EXPECT_EQ(later->asked, 2);
}

// What a page paints: nothing while a new one takes the old one's place, something once it came, and
// nothing once its process ended; the view hears of each change.
TEST_F(WebViewNavigationTest, APageHasPaintedSomethingOnceItCameUnlessItCameBlankAndTheViewHearsEachChange)
{
    int changes = 0;
    webView->onPageChange = [&](WebView&) { ++changes; };
    EXPECT_FALSE(webView->hasPaintedContent());
    webView->load({ "https://example.test/a", {} });
    EXPECT_FALSE(webView->hasPaintedContent());
    EXPECT_GT(changes, 0);
    webView->finishLoad("A");
    EXPECT_TRUE(webView->hasPaintedContent());

    webView->load({ "https://example.test/b", {} });
    EXPECT_FALSE(webView->hasPaintedContent());
    // b never came, so a is current again along with its painted state; nothing has to be finished
    // anew.
    webView->failProvisionalLoad({ -1004, "cannot connect" });
    EXPECT_TRUE(webView->hasPaintedContent()) << "the page before is back";

    webView->load({ "https://example.test/c", {} });
    // Finished and painted are separate states: this load is complete but leaves the page blank
    // until paintContent() is called. Without the second argument, finishing counts as painting
    // too.
    webView->finishLoad("C", PageContent::nothing);
    EXPECT_FALSE(webView->hasPaintedContent());
    // Set back to 0 before the step, so the check below proves that painting itself was reported
    // and not just the load before it.
    changes = 0;
    webView->paintContent();
    EXPECT_TRUE(webView->hasPaintedContent());
    EXPECT_GT(changes, 0);

    changes = 0;
    // This page had already come, so it gets no second try: the painted state is gone as soon as
    // the call returns, and no pump is needed before the check.
    webView->terminateWebContentProcess();
    EXPECT_FALSE(webView->hasPaintedContent());
    EXPECT_GT(changes, 0);
}

#include "platform/testing/RecordingPageStandIn.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/web/WebView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using platform::testing::EnvironmentTest;
using platform::testing::RecordingPageStandIn;
using platform::ui::View;
using platform::web::WebView;

namespace {

// Draws that make a reachable page load, load with nothing painted, fail before it changes, fail
// half way, and never end.
constexpr double loads = 0.1;
constexpr double loadsBlank = 0.72;
constexpr double cannotConnect = 0.8;
constexpr double halfWay = 0.9;
constexpr double neverEnds = 0.97;

class RecordingPageStandInTest : public EnvironmentTest {
protected:
    // The network reaches one server.
    RecordingPageStandIn pages { [](const std::string& url) { return url.starts_with("http://box.example/"); } };
    std::shared_ptr<WebView> page = View::make<WebView>();
};

} // namespace

TEST_F(RecordingPageStandInTest, APageThatLoadedStaysInSightWhileALaterLoadRunsAndWhenItFailsBeforeItChangedThePage)
{
    EXPECT_EQ(pages.endLoad(*page, loads), std::nullopt) << "nothing is loading";
    page->load({ "http://box.example/a", {} });
    EXPECT_FALSE(pages.showsPage(*page));
    EXPECT_EQ(pages.endLoad(*page, loads), "the page loads");
    EXPECT_TRUE(pages.showsPage(*page));

    page->load({ "http://box.example/b", {} });
    EXPECT_TRUE(pages.showsPage(*page)) << "the page before stays until the new one shows";
    EXPECT_EQ(pages.endLoad(*page, cannotConnect), "the page cannot connect");
    EXPECT_TRUE(pages.showsPage(*page));
    EXPECT_EQ(page->url(), "http://box.example/a");

    // A server the network does not reach never answers, whatever the draw.
    page->load({ "https://example.com/", {} });
    EXPECT_EQ(pages.endLoad(*page, loads), "the page's server is out of reach");
    EXPECT_TRUE(pages.showsPage(*page));
    EXPECT_EQ(page->url(), "http://box.example/a");

    // A page that began to show and broke off shows as much as came.
    page->load({ "http://box.example/c", {} });
    EXPECT_EQ(pages.endLoad(*page, halfWay), "the page fails half way");
    EXPECT_TRUE(pages.showsPage(*page));
    EXPECT_EQ(page->url(), "http://box.example/c");
}

TEST_F(RecordingPageStandInTest, AFirstLoadThatFailsBeforeItShowsLeavesNothingAndABlankPageAlwaysLoads)
{
    page->load({ "http://box.example/a", {} });
    EXPECT_EQ(pages.endLoad(*page, cannotConnect), "the page cannot connect");
    EXPECT_FALSE(pages.showsPage(*page));
    EXPECT_EQ(page->url(), "");
    page->load({ "https://example.com/", {} });
    EXPECT_EQ(pages.endLoad(*page, loads), "the page's server is out of reach");
    EXPECT_FALSE(pages.showsPage(*page));

    page->loadHTMLString("<p>hi</p>");
    EXPECT_EQ(pages.endLoad(*page, halfWay), "the page loads");
    EXPECT_TRUE(pages.showsPage(*page));

    // A new web view starts with nothing shown, also one made where the last one lay in memory.
    page.reset();
    page = View::make<WebView>();
    EXPECT_FALSE(pages.showsPage(*page));
}

// A page cut where its content was to begin loads and shows nothing to act on; one that trickles in
// for good goes on loading whatever is drawn next, until another load takes its place.
TEST_F(RecordingPageStandInTest, APageThatCameBlankShowsNothingAndOneThatNeverEndsGoesOnLoading)
{
    page->load({ "http://box.example/a", {} });
    EXPECT_EQ(pages.endLoad(*page, loads), "the page loads");
    ASSERT_TRUE(pages.showsPage(*page));
    page->load({ "http://box.example/b", {} });
    EXPECT_EQ(pages.endLoad(*page, loadsBlank), "the page's connection ends early without an error: it loads, and shows nothing");
    EXPECT_FALSE(page->isLoading());
    EXPECT_FALSE(page->hasPaintedContent());
    EXPECT_FALSE(pages.showsPage(*page));

    page->load({ "http://box.example/c", {} });
    EXPECT_EQ(pages.endLoad(*page, neverEnds), "the page trickles in and never ends");
    for (const double draw : { loads, loadsBlank, cannotConnect, halfWay }) {
        EXPECT_EQ(pages.endLoad(*page, draw), "the page still trickles in");
        EXPECT_TRUE(page->isLoading());
    }
    page->load({ "http://box.example/d", {} });
    EXPECT_EQ(pages.endLoad(*page, loads), "the page loads");
    EXPECT_TRUE(pages.showsPage(*page));
    EXPECT_TRUE(page->hasPaintedContent());
}

#include "platform/testing/UiDriver.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

#include <vector>

using namespace platform::ui;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;

namespace {

// A 400-point table of `rows` 44-point rows with a pull-to-refresh header and a load-more footer.
class RefreshControlTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        screen = std::make_shared<ViewController>();
        ui.boot(screen);
    }

    void addTable(int rows)
    {
        table = View::make<TableView>(Rect { 0, 100, 375, 400 });
        table->numberOfRows = [rows](int) { return rows; };
        table->cellForRow = [](TableView&, IndexPath) { return View::make<TableViewCell>(); };
        header = RefreshHeader::make([this] { ++refreshes; });
        footer = LoadMoreFooter::make([this] { ++loads; });
        table->setRefreshHeader(header);
        table->setLoadMoreFooter(footer);
        screen->view()->addSubview(table);
        ui.pump();
    }

    std::shared_ptr<ViewController> screen;
    UiDriver ui { env };
    std::shared_ptr<TableView> table;
    std::shared_ptr<RefreshHeader> header;
    std::shared_ptr<LoadMoreFooter> footer;
    int refreshes { 0 };
    int loads { 0 };
};

} // namespace

TEST_F(RefreshControlTest, PullingDownPastTheHeaderRefreshesOnceAndHoldsItOpenUntilEnded)
{
    addTable(30);

    ASSERT_TRUE(ui.drag(*table, 0, 40));
    EXPECT_EQ(refreshes, 0) << "not pulled past the header's height";
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, 0);

    ASSERT_TRUE(ui.drag(*table, 0, 90));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, -RefreshControl::defaultHeight);
    EXPECT_TRUE(header->frameInWindow().intersects(table->frameInWindow()));

    // Pulling again while it refreshes starts nothing new.
    ASSERT_TRUE(ui.drag(*table, 0, 90));
    EXPECT_EQ(refreshes, 1);

    header->endRefreshing();
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(table->contentOffset().y, 0);

    ASSERT_TRUE(ui.drag(*table, 0, 90));
    EXPECT_EQ(refreshes, 2);
}

TEST_F(RefreshControlTest, AnActionMayEndTheRefreshAtOnce)
{
    addTable(30);
    header->setAction([this] {
        ++refreshes;
        header->endRefreshing();
    });

    ASSERT_TRUE(ui.drag(*table, 0, 120));
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->contentInset().top, 0);
}

TEST_F(RefreshControlTest, TheHeaderCanFadeInWithThePull)
{
    addTable(30);
    header->setAutomaticallyChangesAlpha(true);
    std::vector<double> alphas;
    table->onDidScroll = [&](ScrollView&) { alphas.push_back(header->alpha()); };

    EXPECT_EQ(header->alpha(), 0);
    ASSERT_TRUE(ui.drag(*table, 0, 27));
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_DOUBLE_EQ(alphas[0], 0.5);
    EXPECT_EQ(alphas[1], 0) << "faded out again as the content came back";
}

TEST_F(RefreshControlTest, PullingUpPastTheEndLoadsMoreOncePerDrag)
{
    addTable(30);
    const double end = table->maximumContentOffset().y;
    ASSERT_TRUE(ui.scrollTo(*table, { 0, end }));
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(footer->frame().y(), 30 * 44);

    ASSERT_TRUE(ui.drag(*table, 0, -80));
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(footer->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, end + RefreshControl::defaultHeight);

    footer->endRefreshing();
    EXPECT_EQ(table->contentOffset().y, end);
    EXPECT_EQ(table->contentInset().bottom, 0);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(RefreshControlTest, AShortListStillRefreshesAndLoadsMore)
{
    addTable(2);
    EXPECT_EQ(footer->frame().y(), 400) << "at the bottom of the view when the rows end higher";

    ASSERT_TRUE(ui.drag(*table, 0, -70));
    EXPECT_EQ(loads, 1);
    // Held open below the view's bottom, so it is in sight.
    EXPECT_EQ(table->contentOffset().y, RefreshControl::defaultHeight);
    footer->endRefreshing();
    EXPECT_EQ(table->contentOffset().y, 0);

    ASSERT_TRUE(ui.drag(*table, 0, 70));
    EXPECT_EQ(refreshes, 1);
}

TEST_F(RefreshControlTest, BeginningInCodeShowsTheHeaderAndRunsTheActionOnce)
{
    addTable(30);
    header->beginRefreshing();
    header->beginRefreshing();
    EXPECT_EQ(refreshes, 0) << "the action waits for the next turn";
    EXPECT_EQ(table->contentOffset().y, -RefreshControl::defaultHeight);
    ui.pump();
    EXPECT_EQ(refreshes, 1);

    footer->beginRefreshing();
    ui.pump();
    EXPECT_EQ(loads, 1);
}

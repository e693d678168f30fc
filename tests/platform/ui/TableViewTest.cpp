/*
 * Drives a table through its data callbacks, scrolls and taps, and checks when it asks for data,
 * which cells it keeps and where it puts its rows. The fixture's callbacks read the row counts
 * live from one vector, so a test changes the list by assigning that vector and then reloads, lays
 * out, scrolls or taps. Its cell callback tries to reuse a cell before it makes one, and logs the
 * cells made, the rows filled and the text a reused cell still carried. Rows are 44 points high
 * unless a test sets heightForRow, and the expected positions follow from that.
 */
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

using namespace platform::ui;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;
using ::testing::ElementsAre;

namespace {

// The text doubles as the row's address: tests tap rows and compare what is shown by it.
std::string rowText(IndexPath path)
{
    return std::to_string(path.section) + "-" + std::to_string(path.row);
}

// A table on a screen whose rows show "section-row" and whose cells are counted as they are made.
class TableViewTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        screen = std::make_shared<ViewController>();
        ui.boot(screen);
    }

    // The callbacks capture the fixture, not a copy of the counts. Tables added in one test
    // therefore share the list and the logs, and a later call replaces the list for the earlier
    // ones too.
    std::shared_ptr<TableView> addTable(std::vector<int> rowsPerSection, TableViewStyle style = TableViewStyle::plain)
    {
        // Must be in place before the pump below, since the table's first layout already asks for
        // the counts.
        rows = std::move(rowsPerSection);
        auto table = View::make<TableView>(Rect { 0, 100, 375, 600 }, style);
        table->numberOfSections = [this] { return static_cast<int>(rows.size()); };
        // The vector's index is not range-checked, so the table may only ask for sections below
        // the count it was last given.
        table->numberOfRows = [this](int section) { return rows[static_cast<std::size_t>(section)]; };
        table->cellForRow = [this](TableView& view, IndexPath path) {
            // Returns null when no cell waits under this identifier, and only then is one made.
            // The new cell gets the same identifier, or it could not be found here later.
            auto cell = view.dequeueReusableCell("Row");
            if (cell)
                textsWhenReused.push_back(cell->textLabel().text());
            else {
                cell = View::make<TableViewCell>("Row");
                ++cellsMade;
            }
            filled.push_back(path);
            // Done on both paths, because a reused cell arrives with the text of its former row.
            cell->textLabel().setText(rowText(path));
            return cell;
        };
        screen->view()->addSubview(table);
        // Lays the table out, so the visible cells exist when the caller gets the table.
        ui.pump();
        return table;
    }

    static std::vector<std::string> shownTexts(const TableView& table)
    {
        std::vector<std::string> texts;
        for (auto* cell : table.visibleCells())
            texts.push_back(cell->textLabel().text());
        return texts;
    }

    std::shared_ptr<ViewController> screen;
    UiDriver ui { env };
    std::vector<int> rows;
    int cellsMade { 0 };
    // The fixture never clears this log; a test empties it just before the step it wants to watch.
    std::vector<IndexPath> filled;
    std::vector<std::string> textsWhenReused;
};

} // namespace

TEST_F(TableViewTest, ALongListMakesOnlyTheVisibleCellsAndReusesThemWhileScrolling)
{
    auto table = addTable({ 10000 });

    // 600 points of 44-point rows: rows 0 to 13 meet the visible rectangle.
    EXPECT_EQ(cellsMade, 14);
    EXPECT_EQ(table->visibleCells().size(), 14u);
    // 10000 rows of 44 points each, although only 14 cells exist.
    EXPECT_EQ(table->contentSize().height, 440000);

    // 440 is ten rows exactly. The view then spans 440 to 1040: row 9 ends at 440 and is out, and
    // row 23, from 1012 to 1056, is partly in.
    ASSERT_TRUE(ui.scrollTo(*table, { 0, 440 }));
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath { 0, 10 }));
    EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath { 0, 23 }));
    EXPECT_EQ(cellsMade, 14) << "the ten rows that scrolled out gave their cells to the ten that came in";
    // A reused cell still showed its old row until it was filled.
    ASSERT_EQ(textsWhenReused.size(), 10u);
    EXPECT_EQ(textsWhenReused.front().substr(0, 2), "0-");

    ASSERT_TRUE(ui.scrollTo(*table, { 0, 440000 - 600 }));
    EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath { 0, 9999 }));
    // An offset between row edges can cut a row at both ends and so show 15 at once; more cells
    // than that are never needed. At the end itself rows 9986 to 9999 show, which is 14.
    EXPECT_LE(cellsMade, 15);
    EXPECT_EQ(shownTexts(*table).back(), "0-9999");
}

TEST_F(TableViewTest, EveryRowHeightIsAskedBeforeAnyRowIsFilled)
{
    // One list for both callbacks, so the order between measuring and filling can be compared as
    // well.
    std::vector<std::string> calls;
    rows = { 3, 2 };
    auto table = View::make<TableView>(Rect { 0, 0, 375, 600 });
    table->numberOfSections = [&] { return 2; };
    table->numberOfRows = [&](int section) { return rows[static_cast<std::size_t>(section)]; };
    table->heightForRow = [&](IndexPath path) {
        calls.push_back("height " + rowText(path));
        return path.row == 0 ? 80.0 : 50.0;
    };
    table->cellForRow = [&](TableView&, IndexPath path) {
        calls.push_back("fill " + rowText(path));
        return View::make<TableViewCell>();
    };
    screen->view()->addSubview(table);
    ui.pump();

    // All five rows get filled because they fit: 80 + 50 + 50 + 80 + 50 = 310 of 600 points.
    EXPECT_THAT(calls, ElementsAre("height 0-0", "height 0-1", "height 0-2", "height 1-0", "height 1-1", "fill 0-0",
                           "fill 0-1", "fill 0-2", "fill 1-0", "fill 1-1"));
    // Section 0 takes 180 points and row 1-0 another 80, so row 1-1 starts at 260.
    EXPECT_EQ(table->rectForRow({ 1, 1 }), (Rect { 0, 260, 375, 50 }));
    EXPECT_EQ(table->cellForRowAt({ 1, 0 })->frame(), (Rect { 0, 180, 375, 80 }));
}

TEST_F(TableViewTest, HeadersAndFootersShowOnlyForHeightsAboveAThousandthOfAPoint)
{
    auto table = addTable({ 2, 2, 2 }, TableViewStyle::grouped);
    // 0.001 itself still counts as no header, just like 0 and 0.0005; of these heights only 30 and
    // 20 show anything.
    const std::map<int, double> headerHeights { { 0, 0.001 }, { 1, 30 }, { 2, 0 } };
    const std::map<int, double> footerHeights { { 0, 20 }, { 1, 0.001 }, { 2, 0.0005 } };
    std::vector<std::string> asked;
    table->heightForHeader = [&](int section) { return headerHeights.at(section); };
    table->heightForFooter = [&](int section) { return footerHeights.at(section); };
    table->viewForHeader = [&](TableView&, int section) {
        asked.push_back("header " + std::to_string(section));
        auto label = View::make<Label>();
        label->setText("组" + std::to_string(section));
        return label;
    };
    table->viewForFooter = [&](TableView&, int section) {
        asked.push_back("footer " + std::to_string(section));
        return View::make();
    };
    // The table was already laid out once without these callbacks, so it has to be told to ask
    // again.
    table->reloadData();

    // Views are requested only where the height counts. The header of section 1 is asked for
    // before the footer of section 0, although the footer lies higher up.
    EXPECT_THAT(asked, ElementsAre("header 1", "footer 0"));
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    EXPECT_EQ(table->footerViewForSection(1), nullptr);
    // A hidden height takes no room: the first row starts at the top.
    EXPECT_EQ(table->rectForRow({ 0, 0 }).y(), 0);
    // Two rows make 88 points and the footer of section 0 adds 20, so this header starts at 108
    // and its first row at 138.
    EXPECT_EQ(table->headerViewForSection(1)->frame(), (Rect { 0, 108, 375, 30 }));
    EXPECT_EQ(table->rectForRow({ 1, 0 }).y(), 138);
    // Section by section: 88 + 20, then 30 + 88, then 88, which is 314.
    EXPECT_EQ(table->contentSize().height, 88 + 20 + 30 + 88 + 88);
    EXPECT_NE(ui.findText("组1"), nullptr);
}

TEST_F(TableViewTest, PlainHeadersStayInSightWhileTheirSectionScrollsGroupedOnesScrollAway)
{
    for (auto style : { TableViewStyle::plain, TableViewStyle::grouped }) {
        auto table = addTable({ 20, 20 }, style);
        table->heightForHeader = [](int) { return 30.0; };
        table->viewForHeader = [](TableView&, int) { return View::make(); };
        table->reloadData();

        // Section 0 is a 30-point header and 20 rows, so it ends at 30 + 880 = 910, and offset 200
        // lies well inside it.
        ASSERT_TRUE(ui.scrollTo(*table, { 0, 200 }));
        View* header = table->headerViewForSection(0);
        if (style == TableViewStyle::plain) {
            ASSERT_NE(header, nullptr);
            // Frames are in content coordinates, so a header held at the top edge has the offset
            // as its y.
            EXPECT_EQ(header->frame().y(), 200);
            // The next section's header pushes it up at the end of its section.
            ASSERT_TRUE(ui.scrollTo(*table, { 0, 30 + 880 - 10 }));
            // At offset 900 only 10 points of the section are left. A 30-point header at 900 would
            // reach 930, so it is moved up to 880 to end at 910 with its section.
            EXPECT_EQ(table->headerViewForSection(0)->frame().y(), 30 + 880 - 30);
        } else {
            EXPECT_EQ(header, nullptr) << "scrolled out of sight";
        }
        // Clears the place for the next style's table, which gets the same frame.
        table->removeFromSuperview();
    }
}

TEST_F(TableViewTest, ATapSelectsItsRowUntilDeselectedAndAControlInTheRowKeepsItsTap)
{
    auto table = addTable({ 5 });
    std::vector<IndexPath> selected;
    table->onDidSelectRow = [&](TableView&, IndexPath path) { selected.push_back(path); };
    int buttonTaps = 0;
    auto button = View::make<Button>(Rect { 300, 5, 60, 34 });
    button->setTitle("提醒");
    button->addAction([&] { ++buttonTaps; });
    // Five rows fit in the table, so the cell for row 3 exists and can take the button.
    table->cellForRowAt({ 0, 3 })->contentView().addSubview(button);

    ASSERT_TRUE(ui.tapText("0-2"));
    EXPECT_THAT(selected, ElementsAre(IndexPath { 0, 2 }));
    EXPECT_TRUE(table->cellForRowAt({ 0, 2 })->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 0, 2 }));

    table->deselectRow({ 0, 2 }, true);
    // The deselection is animated, but the state changes at once, without a pump.
    EXPECT_FALSE(table->cellForRowAt({ 0, 2 })->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

    ASSERT_TRUE(ui.tapText("提醒"));
    EXPECT_EQ(buttonTaps, 1);
    // Still only the first tap: the button used its own, and row 3 was not selected.
    EXPECT_EQ(selected.size(), 1u);
}

TEST_F(TableViewTest, TheTableHeaderViewsHeightPushesTheRowsDown)
{
    auto table = addTable({ 3 });
    // The width of 10 is deliberately wrong: the table stretches the view to its own 375 and keeps
    // only the height.
    auto banner = View::make(Rect { 0, 0, 10, 120 });
    table->setTableHeaderView(banner);
    ui.pump();
    EXPECT_EQ(banner->frame(), (Rect { 0, 0, 375, 120 }));
    EXPECT_EQ(table->cellForRowAt({ 0, 0 })->frame().y(), 120);

    banner->setFrame({ 0, 0, 375, 60 });
    // Hands over the same view again, so that the table takes its new height of 60 into the
    // layout.
    table->setTableHeaderView(banner);
    ui.pump();
    EXPECT_EQ(table->cellForRowAt({ 0, 0 })->frame().y(), 60);
    EXPECT_EQ(table->contentSize().height, 60 + 3 * 44);
}

TEST_F(TableViewTest, SeparatorsShowUnlessTurnedOff)
{
    auto table = addTable({ 2 });
    // Fetches the cell anew on each call, so it does not matter whether the table swaps cells when
    // the style changes. A hidden line and a missing one both count as not shown.
    auto separatorShown = [&] {
        auto* cell = table->cellForRowAt({ 0, 0 });
        // The hairline is the one subview besides the content view.
        for (const auto& child : cell->subviews()) {
            if (child.get() != &cell->contentView())
                return !child->isHidden() && child->frame().height() > 0 && child->frame().height() <= 1;
        }
        return false;
    };
    EXPECT_TRUE(separatorShown());
    table->setSeparatorStyle(TableViewSeparatorStyle::none);
    EXPECT_FALSE(separatorShown());
}

TEST_F(TableViewTest, ReloadingFewerRowsGivesCellsBackAndComesBackInsideTheContent)
{
    auto table = addTable({ 50 });
    ASSERT_TRUE(ui.scrollTo(*table, { 0, 1000 }));
    rows = { 3 };
    table->reloadData();

    // Three rows are 132 points, less than the table's 600, so the only offset left is the top.
    EXPECT_EQ(table->contentOffset(), (Point { 0, 0 }));
    EXPECT_THAT(shownTexts(*table), ElementsAre("0-0", "0-1", "0-2"));
    // Counts cells in the view tree, so the twelve left over must be gone from the screen and not
    // merely out of use.
    EXPECT_EQ(ui.findAll<TableViewCell>().size(), 3u);
    // Rows 22 to 36 were showing; their cells served the three rows left.
    EXPECT_EQ(cellsMade, 15);
}

TEST_F(TableViewTest, ACellKnowsItsRowOnlyWhileTheTableShowsIt)
{
    auto table = addTable({ 2, 30 });
    // Section 0 is 88 points high, so row 1-3 starts at 88 + 3 * 44 = 220 and is visible from the
    // start.
    auto* cell = table->cellForRowAt({ 1, 3 });
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(table->indexPathForCell(*cell), (IndexPath { 1, 3 }));

    // Scrolled out, the cell went back for reuse and may come again for another row.
    std::shared_ptr<TableViewCell> kept = std::static_pointer_cast<TableViewCell>(cell->shared_from_this());
    ASSERT_TRUE(ui.scrollTo(*table, { 0, 900 }));
    // Two answers are right: none while the cell waits for reuse, or another row if it has been
    // handed out again.
    const auto now = table->indexPathForCell(*kept);
    EXPECT_TRUE(!now || *now != (IndexPath { 1, 3 }));

    // No sections at all, not just an empty one, so no cell can have a row.
    rows = {};
    table->reloadData();
    EXPECT_EQ(table->indexPathForCell(*kept), std::nullopt);
}

// A screen that switched the list under its table without reloadData: the next scroll reads the
// data afresh, so no row is filled past the list's end, and a tap on a row of the old list is not
// answered with an index the new list does not have.
TEST_F(TableViewTest, ListCountsChangedWithoutAReloadAreReadAfreshBeforeAnyRowIsFilledOrTapped)
{
    auto table = addTable({ 30 });
    std::vector<IndexPath> selected;
    table->onDidSelectRow = [&](TableView&, IndexPath path) { selected.push_back(path); };
    // The view spans 600 to 1200, which shows rows 13 to 27; row 20 is there to be tapped.
    ASSERT_TRUE(ui.scrollTo(*table, { 0, 600 }));

    rows = { 2 };
    filled.clear();
    // The tap lands on a cell that is still on screen from the old list, but index 20 does not
    // exist among two rows, so no selection may be reported.
    ASSERT_TRUE(ui.tapText("0-20"));
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(table->rowCount(0), 2);
    EXPECT_THAT(shownTexts(*table), ElementsAre("0-0", "0-1"));

    // Shortened under a table scrolled far down, met by a layout alone: the table comes back inside
    // its content and shows the rows that are left there, not the empty stretch it was scrolled to.
    rows = { 40 };
    ASSERT_TRUE(ui.scrollTo(*table, { 0, 1200 }));
    rows = { 3 };
    table->setNeedsLayout();
    // Lays out directly, with no scroll, tap or reload that could have read the counts first.
    table->layoutIfNeeded();
    EXPECT_THAT(shownTexts(*table), ElementsAre("0-0", "0-1", "0-2"));

    ASSERT_TRUE(ui.scrollTo(*table, { 0, 0 }));
    rows = { 40 };
    ASSERT_TRUE(ui.scrollTo(*table, { 0, 1200 }));
    rows = { 1 };
    // Leaves only the rows filled by the next scroll, all of which must lie inside the one-row
    // list.
    filled.clear();
    ASSERT_TRUE(ui.scrollTo(*table, { 0, 0 }));
    for (const auto& path : filled)
        EXPECT_LT(path.row, 1);
    EXPECT_EQ(table->rowCount(0), 1);
}

/*
 * Checks the flow layout's arithmetic by itself, then the collection view that uses it. The layout
 * tests describe sections as plain metrics, call prepare, and compare the resulting frames and
 * lookups. The view tests put a grid on a booted screen, supply its data through closures, and
 * drive it with scrolls, drags and taps. Layout has to run before cells exist, so these tests pump
 * the UI or force a layout before looking at them.
 */
#include "platform/testing/UiDriver.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;
using ::testing::ElementsAre;
using Metrics = CollectionViewFlowLayout::SectionMetrics;
using ElementKind = CollectionViewFlowLayout::ElementKind;

namespace {

// Headers and footers are dropped and the layout's own order is kept, so results can be compared
// by position.
std::vector<Rect> itemFrames(const CollectionViewFlowLayout& layout)
{
    std::vector<Rect> frames;
    for (const auto& attributes : layout.attributes()) {
        if (attributes.kind == ElementKind::cell)
            frames.push_back(attributes.frame);
    }
    return frames;
}

// Line spacing comes before interitem spacing in the arguments, and insets run top, left, bottom,
// right. Header and footer sizes are left at their defaults for the caller to fill in.
Metrics itemsOf(std::vector<Size> sizes, double lineSpacing = 0, double interitemSpacing = 0, EdgeInsets inset = {})
{
    Metrics metrics;
    metrics.itemSizes = std::move(sizes);
    metrics.lineSpacing = lineSpacing;
    metrics.interitemSpacing = interitemSpacing;
    metrics.inset = inset;
    return metrics;
}

// A cell that shows its index path.
class NumberCell : public CollectionViewCell {
public:
    NumberCell()
    {
        label = View::make<Label>();
        contentView().addSubview(label);
    }
    // The base class lays out first. The label sits in the content view but takes the cell's
    // bounds, so the two agree as long as the content view fills the cell.
    void layoutSubviews() override
    {
        CollectionViewCell::layoutSubviews();
        label->setFrame(bounds());
    }
    std::shared_ptr<Label> label;
};

// Tests that need a real grid share one booted screen and one count of cells made, which covers
// every grid a test builds.
class CollectionViewTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        screen = std::make_shared<ViewController>();
        ui.boot(screen);
    }

    // Items of 100 x 100 in lines of three, filled with "section-item", cells counted as they are made.
    std::shared_ptr<CollectionView> makeGrid(Rect frame, std::vector<int> counts, const std::string& prefix = "")
    {
        // With zero spacing, a grid 300 wide holds exactly three items of 100 per line, which
        // makes offsets and item numbers easy to work out: row r starts at item 3r and at y =
        // 100r.
        CollectionViewFlowLayout layout;
        layout.itemSize = { 100, 100 };
        layout.minimumLineSpacing = 0;
        layout.minimumInteritemSpacing = 0;
        auto grid = View::make<CollectionView>(frame, layout);
        // The factory runs when a cell has to be made rather than reused, so cellsMade tells the
        // two apart. It holds a raw pointer to the fixture.
        grid->registerCell("Number", [this] {
            ++cellsMade;
            return View::make<NumberCell>();
        });
        // The counts are copied into the closures. A test that wants to change them later has to
        // replace numberOfItems with a closure over its own vector.
        grid->numberOfSections = [counts] { return static_cast<int>(counts.size()); };
        grid->numberOfItems = [counts](int section) { return counts[static_cast<std::size_t>(section)]; };
        grid->cellForItem = [prefix](CollectionView& view, IndexPath path) {
            // A dequeued cell may still carry the text of the item it showed before, so the text
            // is set on every fill.
            auto cell = view.dequeueReusableCell<NumberCell>("Number");
            cell->label->setText(prefix + std::to_string(path.section) + "-" + std::to_string(path.item()));
            return cell;
        };
        return grid;
    }

    std::shared_ptr<ViewController> screen;
    UiDriver ui { env };
    int cellsMade { 0 };
};

} // namespace

TEST(CollectionViewFlowLayoutTest, LinesFillAcrossThenWrap)
{
    struct Case {
        const char* name;
        double width;
        Metrics section;
        std::vector<Rect> expected;
    };
    // In the second case three 90s with gaps of 10 need 290 of 300. The spare 30 goes into two
    // gaps of 15, giving x = 0, 105 and 210, and the short line keeps that step. Two 120s leave 60
    // between them, so the second starts at 180. A lone 200 starts at (300 - 200) / 2 = 50. With
    // insets, 130 + 10 + 130 fills the remaining 270 exactly, and the next line starts at 10 + 50
    // + 5 = 65. In the last case the 20-high item sits at (60 - 20) / 2 = 20, and the spare width
    // stays at the end.
    const Case cases[] = {
        { "items that fill the width exactly share one line", 360, itemsOf({ { 120, 40 }, { 120, 40 }, { 120, 40 } }),
            { { 0, 0, 120, 40 }, { 120, 0, 120, 40 }, { 240, 0, 120, 40 } } },
        { "a full line spreads its spare room; a short last line keeps its columns", 300,
            itemsOf({ { 90, 50 }, { 90, 50 }, { 90, 50 }, { 90, 50 }, { 90, 50 } }, 10, 10),
            { { 0, 0, 90, 50 }, { 105, 0, 90, 50 }, { 210, 0, 90, 50 }, { 0, 60, 90, 50 }, { 105, 60, 90, 50 } } },
        { "a grid's last line alone in its section spreads as a full one would", 300,
            itemsOf({ { 120, 50 }, { 120, 50 } }, 10, 10), { { 0, 0, 120, 50 }, { 180, 0, 120, 50 } } },
        { "an item alone in a grid's last line stands in the first column", 300,
            itemsOf({ { 120, 50 }, { 120, 50 }, { 120, 50 } }, 10, 10), { { 0, 0, 120, 50 }, { 180, 0, 120, 50 }, { 0, 60, 120, 50 } } },
        { "an item no other could share a line with is centred", 300, itemsOf({ { 200, 50 } }), { { 50, 0, 200, 50 } } },
        { "insets narrow the room and push the lines in", 300,
            itemsOf({ { 130, 50 }, { 130, 50 }, { 130, 20 } }, 5, 10, { 10, 15, 20, 15 }),
            { { 15, 10, 130, 50 }, { 155, 10, 130, 50 }, { 15, 65, 130, 20 } } },
        { "items of one line are centred on its height", 300, itemsOf({ { 100, 60 }, { 100, 20 } }),
            { { 0, 0, 100, 60 }, { 100, 20, 100, 20 } } },
    };
    for (const Case& c : cases) {
        // A fresh layout for each case keeps one case's sections from affecting the next.
        CollectionViewFlowLayout layout;
        layout.prepare({ c.width, 500 }, { c.section });
        EXPECT_EQ(itemFrames(layout), c.expected) << c.name;
    }
}

// Downwards: header 0 to 40, top inset 5, cell 45 to 145, bottom inset 5, so the second section
// starts at 150. Its header and footer take 30 and 20, ending at 200. The insets of 100 in the
// section without items add nothing, and the zero-height footer yields no element at all.
TEST(CollectionViewFlowLayoutTest, HeadersAndFootersTakeTheirReferenceSizeAndZeroMeansNone)
{
    CollectionViewFlowLayout layout;
    Metrics first = itemsOf({ { 100, 100 } }, 0, 0, { 5, 0, 5, 0 });
    // Only the height counts when scrolling vertically. The zero width is replaced by the full 375
    // in the expected frames.
    first.headerSize = { 0, 40 };
    first.footerSize = { 0, 0 };
    Metrics empty;
    empty.headerSize = { 0, 30 };
    empty.footerSize = { 0, 20 };
    empty.inset = { 100, 0, 100, 0 };
    layout.prepare({ 375, 600 }, { first, empty });

    std::vector<std::pair<ElementKind, Rect>> elements;
    for (const auto& attributes : layout.attributes())
        elements.emplace_back(attributes.kind, attributes.frame);
    EXPECT_THAT(elements, ElementsAre(std::pair { ElementKind::header, Rect { 0, 0, 375, 40 } },
                              std::pair { ElementKind::cell, Rect { 0, 45, 100, 100 } },
                              std::pair { ElementKind::header, Rect { 0, 150, 375, 30 } },
                              std::pair { ElementKind::footer, Rect { 0, 180, 375, 20 } }));
    EXPECT_EQ(layout.contentSize(), (Size { 375, 200 }));
}

// Items fill downwards first: two of height 100 use up the 200, and the third starts a new column
// at 50 + 80 + 10 = 140. The content is then 140 + 80 = 220 wide. The header gives its width of 50
// and is stretched to the full height.
TEST(CollectionViewFlowLayoutTest, SidewaysTheLinesAreColumns)
{
    CollectionViewFlowLayout layout;
    layout.scrollDirection = ScrollDirection::horizontal;
    Metrics section = itemsOf({ { 80, 100 }, { 80, 100 }, { 80, 100 } }, 10, 0);
    section.headerSize = { 50, 0 };
    layout.prepare({ 375, 200 }, { section });

    EXPECT_THAT(itemFrames(layout), ElementsAre(Rect { 50, 0, 80, 100 }, Rect { 50, 100, 80, 100 }, Rect { 140, 0, 80, 100 }));
    EXPECT_EQ(layout.attributesForSupplementary(SupplementaryKind::header, 0)->frame, (Rect { 0, 0, 50, 200 }));
    EXPECT_EQ(layout.contentSize(), (Size { 220, 200 }));
}

// The search by place finds exactly what a look at every element finds, whatever the rect: items of
// mixed sizes (centred in taller lines), empty sections, headers and footers, either direction, and
// a layout with a negative size, which has no order to search by.
TEST(CollectionViewFlowLayoutTest, ElementsInARectAreThoseWhoseFramesMeetIt)
{
    for (const auto direction : { ScrollDirection::vertical, ScrollDirection::horizontal }) {
        for (const double odd : { 30.0, -5.0 }) {
            CollectionViewFlowLayout layout;
            layout.scrollDirection = direction;
            std::vector<Metrics> sections;
            for (int s = 0; s < 4; ++s) {
                std::vector<Size> sizes;
                // Section 2 gets no items. In the others the remainders vary the sizes from item
                // to item: item 0 is 40 by 20 and item 1 is 80 by 80. Item 17 takes the odd
                // height, which is negative in the second round.
                for (int i = 0; i < (s == 2 ? 0 : 40); ++i)
                    sizes.push_back({ 40.0 + (i * 37 % 5) * 20, i == 17 ? odd : 20.0 + (i * 13 % 7) * 10 });
                Metrics section = itemsOf(sizes, 8, 6, { 5, 7, 9, 11 });
                section.headerSize = { 30, 30 };
                section.footerSize = s == 1 ? Size {} : Size { 12, 12 };
                sections.push_back(section);
            }
            layout.prepare({ 375, 600 }, sections);
            const Size content = layout.contentSize();
            // The search starts before the content and ends past it, so rects that meet nothing
            // are tried too. Steps of 23 place the edges at many different offsets within the
            // lines.
            for (double along = -50; along < std::max(content.width, content.height) + 50; along += 23) {
                // Zero length tests the boundary rule of intersects, and 640 is longer than the
                // 600-high area being laid out.
                for (const double length : { 0.0, 1.0, 57.0, 640.0 }) {
                    const Rect rect = direction == ScrollDirection::vertical ? Rect { 0, along, 375, length } : Rect { along, 0, length, 600 };
                    std::vector<const CollectionViewFlowLayout::Attributes*> expected;
                    for (const auto& attributes : layout.attributes()) {
                        if (attributes.frame.intersects(rect))
                            expected.push_back(&attributes);
                    }
                    // Pointers are compared, not frames, so the search must return the layout's
                    // own entries in the same order as attributes() lists them.
                    ASSERT_EQ(layout.attributesInRect(rect), expected) << "at " << along << " for " << length << ", odd size " << odd;
                }
            }
            for (const auto& attributes : layout.attributes()) {
                if (attributes.kind == ElementKind::cell) {
                    // The lookup must return the very same entry, not an equal copy.
                    EXPECT_EQ(layout.attributesForItem(attributes.indexPath), &attributes);
                }
            }
            // Three ways to miss: a section without items, one past the last item (39), and one
            // past the last section (3).
            EXPECT_EQ(layout.attributesForItem({ 2, 0 }), nullptr);
            EXPECT_EQ(layout.attributesForItem({ 0, 40 }), nullptr);
            EXPECT_EQ(layout.attributesForItem({ 4, 0 }), nullptr);
        }
    }
}

// A 300 by 300 window shows three rows of three, so nine cells are made. Offset 3000 is 30 rows
// down, so item 90 comes first and item 98 last. The count staying at nine proves that the old
// cells were used again.
TEST_F(CollectionViewTest, OnlyVisibleItemsGetCellsAndScrolledOutOnesAreReused)
{
    auto grid = makeGrid({ 0, 100, 300, 300 }, { 300 });
    screen->view()->addSubview(grid);
    ui.pump();

    EXPECT_EQ(grid->visibleCells().size(), 9u);
    EXPECT_EQ(cellsMade, 9);
    ASSERT_TRUE(ui.scrollTo(*grid, { 0, 3000 }));
    EXPECT_EQ(grid->indexPathsForVisibleItems().front(), (IndexPath { 0, 90 }));
    EXPECT_EQ(cellsMade, 9);
    EXPECT_NE(ui.findText("0-98"), nullptr);
}

// The sections stack as header 40 plus row 100, then a row alone from 140, then a header at 240, a
// row at 280 and a footer at 380. All of it fits in the 600-high grid, so a section missing from
// `asked` was skipped for its zero size and not for being off screen.
TEST_F(CollectionViewTest, SupplementaryViewsComeFromTheirRegistrationOnlyForNonZeroSizes)
{
    auto grid = makeGrid({ 0, 100, 300, 600 }, { 3, 3, 3 });
    grid->registerSupplementaryView<CollectionReusableView>(SupplementaryKind::header, "Header");
    grid->registerSupplementaryView<CollectionReusableView>(SupplementaryKind::footer, "Footer");
    std::vector<std::string> asked;
    // A height of zero is what turns the header off for section 1. The width is zero in both
    // branches, and the header still comes out 300 wide.
    grid->referenceSizeForHeader = [](int section) { return section == 1 ? Size { 0, 0 } : Size { 0, 40 }; };
    grid->referenceSizeForFooter = [](int section) { return section == 2 ? Size { 0, 30 } : Size {}; };
    grid->viewForHeader = [&](CollectionView& view, int section) {
        asked.push_back("header " + std::to_string(section));
        return view.dequeueReusableSupplementaryView(SupplementaryKind::header, "Header");
    };
    grid->viewForFooter = [&](CollectionView& view, int section) {
        asked.push_back("footer " + std::to_string(section));
        return view.dequeueReusableSupplementaryView(SupplementaryKind::footer, "Footer");
    };
    screen->view()->addSubview(grid);
    ui.pump();

    EXPECT_THAT(asked, ElementsAre("header 0", "header 2", "footer 2"));
    EXPECT_EQ(grid->supplementaryViewAt(SupplementaryKind::header, 2)->frame(), (Rect { 0, 240, 300, 40 }));
    EXPECT_EQ(grid->supplementaryViewAt(SupplementaryKind::footer, 2)->reuseIdentifier(), "Footer");
    EXPECT_EQ(grid->rectForItem({ 1, 0 }), (Rect { 0, 140, 100, 100 }));
}

// The first section has a different number of items, so the reported path must carry the right
// section as well as the right item.
TEST_F(CollectionViewTest, ATapOnAnItemSelectsIt)
{
    auto grid = makeGrid({ 0, 100, 300, 300 }, { 2, 4 });
    std::vector<IndexPath> selected;
    grid->onDidSelectItem = [&](CollectionView&, IndexPath path) { selected.push_back(path); };
    screen->view()->addSubview(grid);
    ui.pump();

    ASSERT_TRUE(ui.tapText("1-2"));
    EXPECT_THAT(selected, ElementsAre(IndexPath { 1, 2 }));
}

TEST_F(CollectionViewTest, ARowOfItemsInsideAHeaderTakesItsOwnTapsAndSidewaysDrags)
{
    auto feed = makeGrid({ 0, 100, 300, 500 }, { 30 });
    feed->referenceSizeForHeader = [](int) { return Size { 0, 100 }; };
    // The prefix keeps the strip's texts apart from the feed's, which also has an item "0-4". At
    // 100 high, the strip holds one item per column and three columns per page.
    auto strip = makeGrid({ 0, 0, 300, 100 }, { 10 }, "strip ");
    strip->layout().scrollDirection = ScrollDirection::horizontal;
    strip->setPagingEnabled(true);
    std::vector<IndexPath> stripTaps;
    strip->onDidSelectItem = [&](CollectionView&, IndexPath path) { stripTaps.push_back(path); };
    std::vector<IndexPath> feedTaps;
    feed->onDidSelectItem = [&](CollectionView&, IndexPath path) { feedTaps.push_back(path); };
    // The header view is new each time, but the strip is the same object, so it keeps its scroll
    // position and its tap closure.
    feed->viewForHeader = [strip](CollectionView&, int) {
        auto header = View::make<CollectionReusableView>();
        header->addSubview(strip);
        return header;
    };
    screen->view()->addSubview(feed);
    ui.pump();

    // A drag of 150 is half a page, and paging settles it on the next page boundary at 300. Items
    // 3 to 5 are then in view, which puts item 4 within reach of the tap.
    ASSERT_TRUE(ui.drag(*strip, -150, 0));
    EXPECT_EQ(strip->contentOffset(), (Point { 300, 0 }));
    EXPECT_EQ(feed->contentOffset(), (Point { 0, 0 }));
    ASSERT_TRUE(ui.tapText("strip 0-4"));
    EXPECT_THAT(stripTaps, ElementsAre(IndexPath { 0, 4 }));
    EXPECT_TRUE(feedTaps.empty());

    // The strip cannot scroll vertically, so the feed around it takes this drag. The feed's
    // content is 1100 high in a 500-high frame, so there is room to move the full 60.
    ASSERT_TRUE(ui.drag(*strip, 0, -60));
    EXPECT_EQ(feed->contentOffset(), (Point { 0, 60 }));
}

// Items counted anew before they are filled or tapped, when the data changed without reloadData.
TEST_F(CollectionViewTest, ItemCountsChangedWithoutAReloadAreReadAfreshBeforeAnyItemIsFilledOrTapped)
{
    auto grid = makeGrid({ 0, 100, 300, 300 }, { 12 });
    // This vector is captured by reference below, so assigning to it changes the data without
    // telling the grid.
    std::vector<int> counts { 12 };
    std::vector<IndexPath> filled;
    grid->numberOfItems = [&counts](int section) { return counts[static_cast<std::size_t>(section)]; };
    // The original closure is copied before it is replaced, so the wrapper can record the path and
    // still fill the cell as usual.
    const auto fill = grid->cellForItem;
    grid->cellForItem = [&filled, fill](CollectionView& view, IndexPath path) {
        filled.push_back(path);
        return fill(view, path);
    };
    std::vector<IndexPath> selected;
    grid->onDidSelectItem = [&](CollectionView&, IndexPath path) { selected.push_back(path); };
    screen->view()->addSubview(grid);
    ui.pump();

    counts = { 2 };
    // A finger on where item 7 was meets the items as they are now: never an item past the two.
    View* old = ui.findText("0-7");
    ASSERT_NE(old, nullptr);
    // The tap may or may not land on something. Either outcome is accepted, as long as no selected
    // path points past the two remaining items.
    if (ui.tap(*old)) {
        for (const auto& path : selected)
            EXPECT_LT(path.item(), 2);
    }
    EXPECT_EQ(ui.findText("0-7"), nullptr);
    EXPECT_EQ(grid->visibleCells().size(), 2u);

    counts = { 1 };
    // Earlier fills are cleared so that the check covers just those made by the forced layout.
    filled.clear();
    grid->setNeedsLayout();
    grid->layoutIfNeeded();
    for (const auto& path : filled)
        EXPECT_LT(path.item(), 1);
    EXPECT_EQ(grid->visibleCells().size(), 1u);

    // Shortened under a grid scrolled far down, met by a layout alone: the grid comes back inside its
    // content and shows the items left there.
    counts = { 60 };
    // Sixty items make 20 rows, 2000 high, so an offset of 1500 is within reach. The four items
    // left fill two rows, 200 high, which is less than the 300-high grid, so the only valid offset
    // is 0.
    grid->reloadData();
    ASSERT_TRUE(ui.scrollTo(*grid, { 0, 1500 }));
    counts = { 4 };
    grid->setNeedsLayout();
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->contentOffset(), (Point { 0, 0 }));
    EXPECT_EQ(grid->visibleCells().size(), 4u);
}

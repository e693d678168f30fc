#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::graphics::Image;
using platform::testing::EnvironmentTest;
using platform::testing::FakeReply;
using platform::testing::UiDriver;

namespace {

const Color blue = Color::fromRGB(0x2089fe);
const Color orange = Color::fromRGB(0xff7e00);
const Color green = Color::fromRGB(0x34c759);

bool near(Color a, Color b)
{
    constexpr double tolerance = 0.03;
    return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance
        && std::abs(a.blue - b.blue) < tolerance;
}

// A row with a web icon and a name.
class GameRow : public TableViewCell {
public:
    explicit GameRow(std::string identifier)
        : TableViewCell(std::move(identifier))
    {
        icon = View::make<ImageView>(Rect { 15, 8, 44, 44 });
        icon->layer().cornerRadius = 8;
        icon->setClipsToBounds(true);
        icon->setBackgroundColor(Color::fromRGB(0xe2e2e2));
        contentView().addSubview(icon);
        name = View::make<Label>(Rect { 71, 0, 200, 60 });
        contentView().addSubview(name);
    }

    std::shared_ptr<ImageView> icon;
    std::shared_ptr<Label> name;
};

// A feed: a peeking banner carousel as the table's header, then sections of games with headers.
class ListScreenshotTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        env.server().route("/icon/0.png", FakeReply::bytes(*Image::filled(8, 8, orange)->pngData(), "image/png"));
        env.server().route("/icon/1.png", FakeReply::bytes(*Image::filled(8, 8, green)->pngData(), "image/png"));
        screen = std::make_shared<ViewController>();
        ui.boot(screen);
        screen->view()->setBackgroundColor(Color::white());

        table = View::make<TableView>(Rect { 0, 44, 375, 768 }, TableViewStyle::grouped);
        table->setSeparatorStyle(TableViewSeparatorStyle::singleLine);
        table->numberOfSections = [this] { return static_cast<int>(sections.size()); };
        table->numberOfRows = [this](int section) { return static_cast<int>(sections[static_cast<std::size_t>(section)].second.size()); };
        table->heightForRow = [](IndexPath) { return 60.0; };
        table->heightForHeader = [](int) { return 40.0; };
        table->heightForFooter = [](int) { return TableView::hiddenHeight; };
        table->viewForHeader = [this](TableView& view, int section) {
            auto header = view.dequeueReusableHeaderFooterView("Section");
            if (!header) {
                header = View::make<TableViewHeaderFooterView>("Section");
                auto title = View::make<Label>(Rect { 15, 10, 300, 24 });
                title->setFont(platform::graphics::Font::named("PingFang-SC-Medium", 16));
                header->contentView().addSubview(title);
            }
            static_cast<Label&>(*header->contentView().subviews().front()).setText(sections[static_cast<std::size_t>(section)].first);
            return header;
        };
        table->cellForRow = [this](TableView& view, IndexPath path) {
            auto row = view.dequeueReusableCell<GameRow>("Game");
            if (!row)
                row = View::make<GameRow>("Game");
            row->name->setText(sections[static_cast<std::size_t>(path.section)].second[static_cast<std::size_t>(path.row)]);
            WebImage::setImage(*row->icon, "https://img.example.com/icon/" + std::to_string(path.row % 2) + ".png");
            return row;
        };
        table->setRefreshHeader(RefreshHeader::make([] { }));
        table->setLoadMoreFooter(LoadMoreFooter::make([] { }));

        carousel = View::make<BannerCarousel>(Rect { 0, 0, 375, 160 });
        carousel->setPageSize({ 335, 140 });
        carousel->setPageSpacing(10);
        carousel->setAutoScrollInterval(2.0);
        carousel->numberOfPages = [] { return 3; };
        carousel->pageForIndex = [](int index, std::shared_ptr<View> page) {
            if (!page) {
                page = View::make();
                page->layer().cornerRadius = 10;
                page->setClipsToBounds(true);
                auto title = View::make<Label>(Rect { 20, 50, 295, 40 });
                title->setTextColor(Color::white());
                title->setFont(platform::graphics::Font::named("PingFang-SC-Bold", 24));
                page->addSubview(title);
            }
            page->setBackgroundColor(index % 2 == 0 ? blue : orange);
            static_cast<Label&>(*page->subviews().front()).setText("活动 " + std::to_string(index + 1));
            return page;
        };
        table->setTableHeaderView(carousel);
        screen->view()->addSubview(table);
        ui.pump();
    }

    std::shared_ptr<ViewController> screen;
    UiDriver ui { env };
    std::shared_ptr<TableView> table;
    std::shared_ptr<BannerCarousel> carousel;
    std::vector<std::pair<std::string, std::vector<std::string>>> sections {
        { "热门游戏", { "王者荣耀", "和平精英", "原神" } },
        { "新游上架", { "梦幻西游", "阴阳师" } },
    };
};

} // namespace

TEST_F(ListScreenshotTest, ASectionedListUnderACarouselShowsItsPagesHeadersRowsAndIcons)
{
    ui.advance(2.0);
    const auto bitmap = Renderer::render(ui.window(), 1);
    ASSERT_TRUE(ui.screenshotNamed("sectioned_list_with_carousel"));

    // The carousel moved on to the orange page; the blue neighbours peek in on both sides.
    EXPECT_EQ(carousel->currentIndex(), 1);
    EXPECT_TRUE(near(bitmap->pixelAt({ 187, 44 + 20 }), orange));
    EXPECT_TRUE(near(bitmap->pixelAt({ 5, 44 + 80 }), blue));
    EXPECT_TRUE(near(bitmap->pixelAt({ 370, 44 + 80 }), blue));
    // Section headers and rows in order; the web icons arrived.
    EXPECT_THAT(ui.visibleTexts(table.get()),
        ::testing::UnorderedElementsAre("活动 1", "活动 2", "活动 3", "热门游戏", "王者荣耀", "和平精英", "原神", "新游上架",
            "梦幻西游", "阴阳师"));
    const double firstRowTop = 44 + 160 + 40;
    EXPECT_TRUE(near(bitmap->pixelAt({ 37, firstRowTop + 30 }), orange));
    EXPECT_TRUE(near(bitmap->pixelAt({ 37, firstRowTop + 90 }), green));
}

TEST_F(ListScreenshotTest, APulledListShowsItsRefreshHeaderAboveTheCarousel)
{
    ASSERT_TRUE(ui.drag(*table, 0, 100));
    ASSERT_TRUE(table->refreshHeader()->isRefreshing());
    ASSERT_TRUE(ui.screenshotNamed("sectioned_list_refreshing"));
    const auto bitmap = Renderer::render(ui.window(), 1);
    // The header's strip lies between the top of the list and the carousel, which moved down by it.
    EXPECT_EQ(carousel->frameInWindow().y(), 44 + RefreshControl::defaultHeight);
    EXPECT_TRUE(near(bitmap->pixelAt({ 187, 44 + RefreshControl::defaultHeight + 20 }), blue));
}

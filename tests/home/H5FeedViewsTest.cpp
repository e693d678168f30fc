/*
 * Checks the H5 feed's own views one at a time: the game grid and its cards, the article rows and
 * their header, and the strip of recently played games. Each test places a view on an empty
 * screen, fills it with models, pumps the UI and reads frames, texts and reported taps. Rows and
 * cards are often filled twice, since the second model must not show anything of the first.
 * Pictures come from the fake server, so a route has to be set before the model that asks for it.
 */
#include "foundation/ui/DesignUnits.h"
#include "game/JOVInfomationListModel.h"
#include "home/JOVRecGameListsModel.h"
#include "home/JOVRecentlyPlayViewCell.h"
#include "home/JOVTabGameBaseZiXunReusableView.h"
#include "home/JOVTabGameRecH5BaseViewCell.h"
#include "home/JOVTabGameRecH5ReusableView.h"
#include "home/JOVTabGameRecentlyReusableView.h"
#include "home/JOVTabGameZiXunBaseViewCell.h"
#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace platform::ui;
using platform::testing::FakeReply;
using design::h;
using design::hex;
using design::w;

namespace {

// The number drives every field: 1 gives id "1001", name "游戏1" and the picture 1001.png. By
// default a game has one tag.
JOVRecGameListsModel h5Game(int number, std::vector<Text> tags = { "休闲" })
{
    const std::string id = std::to_string(1000 + number);
    return { .game_id = Text(id), .game_name = Text("游戏" + std::to_string(number)),
        .icon = Text("http://box.example/images/" + id + ".png"), .tag_name = std::move(tags), .screen_type = "1", .fullscreen = "0" };
}

// Numbers start at 1 while the reported indexes start at 0, so "游戏5" is index 4.
std::vector<JOVRecGameListsModel> h5Games(int count)
{
    std::vector<JOVRecGameListsModel> games;
    for (int number = 1; number <= count; ++number)
        games.push_back(h5Game(number));
    return games;
}

// The visible cells of a list, left to right.
template<typename Cell>
std::vector<Cell*> cellsLeftToRight(const CollectionView& list)
{
    // Sorted by position, because the order in which the list hands out its visible cells is not
    // relied on. The list must hold cells of the type asked for, as any other would become a null
    // pointer here.
    std::vector<Cell*> cells;
    for (auto* cell : list.visibleCells())
        cells.push_back(dynamic_cast<Cell*>(cell));
    std::sort(cells.begin(), cells.end(), [](Cell* a, Cell* b) { return a->frame().x() < b->frame().x(); });
    return cells;
}

// The H5 feed's own views on a plain screen, each placed where a test puts it.
class H5FeedViewsTest : public AppTest {
protected:
    H5FeedViewsTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" } });
        screen = std::make_shared<ViewController>();
        ui.boot(screen);
    }

    // Adds the view at full width and lays it out before returning. A view that is narrower in the
    // feed has to be given its real frame afterwards.
    template<typename T>
    std::shared_ptr<T> placeH5View(double height, double top = 100)
    {
        auto view = View::make<T>();
        view->setFrame({ 0, top, 375, height });
        screen->view()->addSubview(view);
        ui.pump();
        return view;
    }

    // Answers the path with a plain 6 by 6 PNG. The path is relative to the base address and has
    // no leading slash.
    void servePicture(const std::string& path, Color colour)
    {
        env.server().route(path, FakeReply::bytes(*platform::graphics::Image::filled(6, 6, colour)->pngData(), "image/png"));
    }

    std::shared_ptr<ViewController> screen;
    platform::testing::UiDriver ui { env };
};

} // namespace

TEST_F(H5FeedViewsTest, TheGridShowsFiveCardsSideBySideScrollsSidewaysAndReportsTheTappedIndex)
{
    auto grid = placeH5View<JOVTabGameRecH5ReusableView>(h(560));
    std::vector<int> tapped;
    grid->setBlock([&](int index) { tapped.push_back(index); });
    grid->setTabJOVTabGameRecH5ReusableViewWithArr(h5Games(5));
    ui.pump();

    auto& list = *grid->collectionView();
    // Compared exactly, so the expected frame is written with the same design units as the layout.
    EXPECT_EQ(list.frame(), (Rect { w(10), h(100), 375 - 3 * w(30) - w(10), h(400) }));
    EXPECT_NEAR(list.contentSize().width, 5 * w(300), 0.01);
    auto cells = cellsLeftToRight<JOVTabGameRecH5BaseViewCell>(list);
    // The third cell is tapped below, so at least three must be visible.
    ASSERT_GE(cells.size(), 3u);
    for (std::size_t index = 0; index < cells.size(); ++index) {
        EXPECT_NEAR(cells[index]->frame().x(), w(300) * static_cast<double>(index), 0.01) << "no gaps";
        EXPECT_NEAR(cells[index]->frame().width(), w(300), 0.01);
        EXPECT_NEAR(cells[index]->frame().height(), h(400), 0.01);
    }
    ASSERT_TRUE(ui.tap(*cells[2]));
    EXPECT_THAT(tapped, ::testing::ElementsAre(2));

    // Content width less visible width is the furthest the list can scroll, which brings the last
    // card fully into sight.
    ASSERT_TRUE(ui.scrollTo(list, { list.contentSize().width - list.frame().width(), 0 }));
    // Asked for again, because scrolling changes which cells are visible and may reuse old ones
    // for other games.
    cells = cellsLeftToRight<JOVTabGameRecH5BaseViewCell>(list);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.back()->game_nameLab()->text(), "游戏5");
    ASSERT_TRUE(ui.tap(*cells.back()));
    // The tap reports the place in the whole list, 4, and not the place among the visible cells.
    EXPECT_THAT(tapped, ::testing::ElementsAre(2, 4));
}

TEST_F(H5FeedViewsTest, AnEmptyGridSaysSoAndKeepsItsOldGamesHidden)
{
    auto grid = placeH5View<JOVTabGameRecH5ReusableView>(h(560));
    EXPECT_FALSE(grid->emptyLab()->isEffectivelyVisible()) << "hidden until a list comes";
    grid->setTabJOVTabGameRecH5ReusableViewWithArr({});
    ui.pump();
    EXPECT_TRUE(ui.findText("暂无推荐", grid.get()));
    EXPECT_TRUE(ui.findText("精品游戏推荐", grid.get()));
    EXPECT_FALSE(grid->collectionView()->isEffectivelyVisible());

    // An empty list after a filled one hides the collection but leaves its two items stored, as
    // the last check shows. The number of stored items therefore does not tell whether the grid is
    // showing its empty state.
    grid->setTabJOVTabGameRecH5ReusableViewWithArr(h5Games(2));
    grid->setTabJOVTabGameRecH5ReusableViewWithArr({});
    ui.pump();
    EXPECT_TRUE(ui.findText("暂无推荐", grid.get()));
    EXPECT_FALSE(grid->collectionView()->isEffectivelyVisible());
    EXPECT_EQ(grid->itemsMutListArr().size(), 2u);
}

TEST_F(H5FeedViewsTest, ACardShowsItsFirstTagCutToEightCharactersInAPillOfItsWidth)
{
    auto cell = placeH5View<JOVTabGameRecH5BaseViewCell>(h(400));
    // Cards are w(300) wide in the grid, so the full screen width from the helper is replaced.
    cell->setFrame({ 0, 100, w(300), h(400) });
    struct Case {
        std::vector<Text> tags;
        std::string shown;
    };
    // Eight characters fit, and a ninth is dropped without dots, unlike in article titles. Without
    // tags the pill is hidden.
    const Case cases[] = {
        { { "一二三四五六七八", "第二" }, "一二三四五六七八" },
        { { "一二三四五六七八九" }, "一二三四五六七八" },
        { { "PK" }, "PK" },
        { {}, "" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.shown);
        cell->setTabGameRecH5ViewCellWithModel(h5Game(1, test.tags));
        ui.pump();
        EXPECT_EQ(cell->game_nameLab()->text(), "游戏1");
        EXPECT_EQ(cell->tagLab()->isEffectivelyVisible(), !test.shown.empty());
        if (test.shown.empty())
            continue;
        EXPECT_EQ(cell->tagLab()->text(), test.shown);
        // The pill's width follows the shortened text, not the tag as it was sent: text width plus
        // w(24).
        const double textWidth = JOVToolClass::sizeWithString(Text(test.shown), cell->tagLab()->font(), { 0, 0 }).width;
        EXPECT_NEAR(cell->tagLab()->frame().width(), textWidth + w(24), 0.01);
    }
    EXPECT_FALSE(ui.findText("第二", cell.get())) << "only the first tag shows";
}

TEST_F(H5FeedViewsTest, AnArticleWithoutIdOrTitleIsThePlaceholderRow)
{
    auto row = placeH5View<JOVTabGameZiXunBaseViewCell>(h(166));
    // Nothing at all, a title without an id, and an id without a title all lead to the
    // placeholder. A date alone does not make an article.
    const JOVInfomationListModel placeholders[] = {
        {},
        { .create_time = "04-20", .post_title = "有标题没有编号" },
        { .article_id = "3001", .create_time = "04-20" },
    };
    for (const auto& article : placeholders) {
        // A complete article goes in first, so its title and date would be found below if the
        // placeholder left them visible.
        row->setTabGameZiXunBaseViewCellWithModel({ .article_id = "3002", .create_time = "04-19", .post_title = "旧文章" });
        row->setTabGameZiXunBaseViewCellWithModel(article);
        ui.pump();
        EXPECT_THAT(ui.visibleTexts(row.get()), ::testing::ElementsAre("暂无公告"));
        EXPECT_FALSE(row->iconImgView()->isEffectivelyVisible());
    }
}

// Exactly 24 units stay whole. With 25 the first 24 are kept and three dots added, so the text
// shown is longer than the limit itself.
TEST_F(H5FeedViewsTest, ATitleOverTwentyFourUnitsIsCutWithDotsAndSetWithItsLineSpacing)
{
    auto row = placeH5View<JOVTabGameZiXunBaseViewCell>(h(166));
    const std::string twentyFour = "一二三四五六七八九十一二三四五六七八九十一二三四";
    struct Case {
        std::string title;
        std::string shown;
    };
    const Case cases[] = {
        { twentyFour, twentyFour },
        { twentyFour + "五", twentyFour + "..." },
        { "短标题", "短标题" },
    };
    for (const auto& test : cases) {
        row->setTabGameZiXunBaseViewCellWithModel({ .article_id = "3001", .create_time = "2024-04-20", .post_title = Text(test.title) });
        ui.pump();
        EXPECT_EQ(row->post_titleLab()->text(), test.shown);
        ASSERT_TRUE(row->post_titleLab()->attributedText());
        const auto& runs = row->post_titleLab()->attributedText()->runs();
        // Every run must carry the spacing, otherwise part of the title would be set more tightly
        // than the rest.
        EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](const auto& run) {
            return run.attributes.paragraph && run.attributes.paragraph->lineSpacing == h(10);
        })) << "10 px between the lines";
        EXPECT_EQ(row->create_timeLab()->text(), "2024-04-20");
    }
}

TEST_F(H5FeedViewsTest, ATitleOfTwoLinesShowsBothInTheRowsHeight)
{
    auto row = placeH5View<JOVTabGameZiXunBaseViewCell>(h(166));
    // Holds 28 characters, more than its name says; the two titles are made from it.
    const std::string twentyFour = "五一狂欢周：充值返利与登录礼包全面开启，限时福利等你来拿";
    // substr counts bytes, and each of these characters takes three in UTF-8, so 72 bytes are
    // exactly 24 characters. The second title has 29 and is cut to 24 and dots. Both need two
    // lines.
    for (const std::string& title : { twentyFour.substr(0, 72), twentyFour + "吧" }) {
        row->setTabGameZiXunBaseViewCellWithModel({ .article_id = "3001", .create_time = "2024-04-20", .post_title = Text(title) });
        ui.pump();
        const auto& label = *row->post_titleLab();
        SCOPED_TRACE(label.text());
        EXPECT_NEAR(label.frame().height(), h(120), 0.01);
        EXPECT_EQ(label.visibleLineCount(), 2);
        EXPECT_FALSE(label.isTextTruncated());
        // The height of the set text, spacing included, has to fit into the label, or the second
        // line would be clipped.
        EXPECT_LE(label.textRect().height(), label.bounds().height());
    }
}

TEST_F(H5FeedViewsTest, AReusedRowWithoutAThumbnailShowsTheEmptyGreyBoxNotTheOldPicture)
{
    servePicture("images/a.png", Color::fromRGB(0xE8553D));
    auto row = placeH5View<JOVTabGameZiXunBaseViewCell>(h(166));
    row->setTabGameZiXunBaseViewCellWithModel(
        { .article_id = "3001", .create_time = "04-20", .post_title = "有图", .thumbnail = "http://box.example/images/a.png" });
    ui.pump();
    // Makes sure that the picture really came, so that its absence after the next fill means
    // something.
    ASSERT_NE(row->iconImgView()->image(), nullptr);

    row->setTabGameZiXunBaseViewCellWithModel({ .article_id = "3002", .create_time = "04-21", .post_title = "无图" });
    ui.pump();
    EXPECT_EQ(row->iconImgView()->image(), nullptr);
    // An article without a picture keeps its box, while the placeholder row hides it.
    EXPECT_TRUE(row->iconImgView()->isEffectivelyVisible());
    EXPECT_EQ(row->iconImgView()->backgroundColor(), hex("#E8E8E8"));

    // After a placeholder the box shows again for the next article.
    row->setTabGameZiXunBaseViewCellWithModel({});
    // The placeholder just hid the box, so this fill has to show it again explicitly.
    row->setTabGameZiXunBaseViewCellWithModel({ .article_id = "3003", .create_time = "04-22", .post_title = "又无图" });
    ui.pump();
    EXPECT_TRUE(row->iconImgView()->isEffectivelyVisible());
    EXPECT_EQ(row->iconImgView()->image(), nullptr);
}

TEST_F(H5FeedViewsTest, TheArticlesHeaderShowsItsIconAndItsMoreButtonReportsTheTap)
{
    auto header = placeH5View<JOVTabGameBaseZiXunReusableView>(h(120));
    int taps = 0;
    header->setBlock([&] { ++taps; });
    EXPECT_TRUE(ui.findImage("my_list_ico_announcement", header.get()));
    EXPECT_TRUE(ui.findImage("my_list_btn_more", header.get()));
    EXPECT_TRUE(ui.findText("活动公告", header.get()));
    ASSERT_TRUE(ui.tapText("更多"));
    EXPECT_EQ(taps, 1);
}

TEST_F(H5FeedViewsTest, RecentlyPlayedItemsAre234By220AndReportTheirIndex)
{
    auto strip = placeH5View<JOVTabGameRecentlyReusableView>(h(300));
    std::vector<int> tapped;
    strip->setBlock([&](int index) { tapped.push_back(index); });
    // A single game first, to see that it sits at the left end and is not centred.
    strip->setTabGameRecentlyReusableViewWithArr({ h5Game(1) });
    ui.pump();
    auto& list = *strip->collectionView();
    EXPECT_EQ(list.frame(), (Rect { w(48), h(50), 375 - 2 * w(48), h(220) }));
    auto cells = cellsLeftToRight<JOVRecentlyPlayViewCell>(list);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->frame(), (Rect { 0, 0, w(234), h(220) })) << "one game at the strip's left end";
    EXPECT_TRUE(ui.findText("最近在玩", strip.get()));

    auto games = h5Games(5);
    // A game without a name still takes its cell and can be tapped; its label is empty.
    games[1].game_name = {};
    strip->setTabGameRecentlyReusableViewWithArr(games);
    ui.pump();
    EXPECT_GT(list.contentSize().width, list.frame().width()) << "more games than fit scroll sideways";
    cells = cellsLeftToRight<JOVRecentlyPlayViewCell>(list);
    ASSERT_GE(cells.size(), 2u);
    EXPECT_EQ(cells[1]->game_nameLab()->text(), "");
    EXPECT_NEAR(cells[1]->frame().x(), w(234), 0.01);
    ASSERT_TRUE(ui.tap(*cells[1]));
    // The index counts the nameless game like any other. The single-game list was not tapped, so
    // this is the one report.
    EXPECT_THAT(tapped, ::testing::ElementsAre(1));
}

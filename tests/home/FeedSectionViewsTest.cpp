/*
 * Fills the feed's section views with hand-made models and checks what a user would see: texts,
 * colours, frames, pictures and reported taps. The plain table test for the server line works on a
 * bare label, while the fixture's tests put real views on an empty screen and drive them through
 * the fake environment. Most of them set a model, pump the UI so that layout and replies settle,
 * and then read the view. Many fill the same view several times in a row, because reused views
 * must drop what the model before left behind. The download mark also depends on the stored app
 * mode, so that mode is saved before the row is filled.
 */
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/Utf16Text.h"
#include "home/GameTypeServerLine.h"
#include "home/JOVRecGameListsModel.h"
#include "home/JOVTabGameBaseFooterReusableView.h"
#include "home/JOVTabGameBaseGangGaoReusableView.h"
#include "home/JOVTabGameBaseHotNewReusableView.h"
#include "home/JOVTabGameHotNewBaseViewCell.h"
#include "home/JOVTabGameRecSYBaseViewCell.h"
#include "home/JOVTabGameSliderReusableView.h"
#include "platform/core/Environment.h"
#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace platform::ui;
using platform::testing::FakeReply;
using ::testing::ElementsAre;
using design::h;
using design::hex;
using design::w;

namespace {

// Builds a game that counts as complete: it has both the id and the name, without which the card
// and the row show their empty state. The time starts with a space, which is what separates it
// from the server name in "双线1服 10:00". Only the tags differ between callers; a test that needs
// another field changes it on the returned copy.
JOVRecGameListsModel gameWith(std::vector<Text> tags)
{
    return { .game_id = "1001", .game_name = "剑侠风云", .icon = "http://box.example/images/1001.png", .game_type_name = "角色扮演",
        .server_name = "双线1服", .server_time = " 10:00", .features = "御剑江湖", .tag_name = std::move(tags), .down_status = "1" };
}

// The part of a label's text drawn in the server colour, or "" when none is.
std::string serverPart(const Label& label)
{
    // A label without attributed text has no coloured part at all, which is a normal result for a
    // game with neither server nor time.
    if (!label.attributedText())
        return "";
    // The first run in the server colour wins. Its range goes to the UTF-16 helper, because the
    // std::string holds UTF-8 and a byte-wise substr would cut Chinese text in the wrong place.
    for (const auto& run : label.attributedText()->runs()) {
        if (run.attributes.color == hex(GameTypeServerLine::serverColor)) {
            const auto& text = label.text();
            return Utf16Text::substring(text, run.range.location, run.range.length);
        }
    }
    return "";
}

// The section views on a plain screen, each placed where a test puts it.
class FeedSectionViewsTest : public AppTest {
protected:
    FeedSectionViewsTest()
    {
        // The settings come before boot, so the base address is in place when the first view asks
        // for anything.
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" } });
        screen = std::make_shared<ViewController>();
        ui.boot(screen);
    }

    // Creates the view, gives it its frame, adds it to the screen and pumps once, so it is laid
    // out when the test gets it. The width is fixed at 375, and the frame sums in the tests below
    // start from that number.
    template<typename T>
    std::shared_ptr<T> place(double height, double top = 100)
    {
        auto view = View::make<T>();
        view->setFrame({ 0, top, 375, height });
        screen->view()->addSubview(view);
        ui.pump();
        return view;
    }

    std::shared_ptr<ViewController> screen;
    platform::testing::UiDriver ui { env };
};

} // namespace

// Checks how the line "type | server time" is shortened. When it has more UTF-16 units than the
// limit, the excess is taken from the end of the server name and "..." is put in its place; the
// type and the time stay whole.
TEST(GameTypeServerLineTest, TheServerPartIsCutOnlyPastTheLimitAndNeverToNothing)
{
    // `line` is the whole expected text and `orange` the part in the server colour; an empty
    // `orange` means that the label has no attributed text.
    struct Case {
        const char* name;
        std::string type;
        std::string server;
        std::string time;
        std::size_t limit;
        std::string line;
        std::string orange;
    };
    // The boundary cases are built from these lengths: 4 + 3 + 15 + 6 for "10:00!" gives exactly
    // 28. One more character in the name gives 29, so one unit is cut.
    const std::string type = "角色扮演";          // 4 units, and " | " 3 more
    const std::string server15 = "一二三四五六七八九十甲乙丙丁戊"; // 15 units
    // The dots do not count against the limit: the 29-unit line loses one unit, gains three and
    // ends at 31. In the case with the long type, 27 + 3 + 2 + 5 makes 37 units, nine too many for
    // a name of two, so nothing is cut. In the emoji case one unit is too many, but removing one
    // would halve the pair, so the whole emoji goes and 14 characters stay.
    const Case cases[] = {
        { "short", type, "双线1服", " 10:00", 28, "角色扮演 | 双线1服 10:00", "双线1服 10:00" },
        { "exactly 28", type, server15, "10:00!", 28, type + " | " + server15 + "10:00!", server15 + "10:00!" },
        { "29: one unit less and an ellipsis", type, server15 + "己", "10:00!", 28, type + " | " + server15 + "...10:00!",
            server15 + "...10:00!" },
        { "exactly 26 on a hot row", type, "一二三四五六七八九十甲乙丙", "10:00!", 26,
            type + " | 一二三四五六七八九十甲乙丙10:00!", "一二三四五六七八九十甲乙丙10:00!" },
        { "27 on a hot row", type, "一二三四五六七八九十甲乙丙丁", "10:00!", 26, type + " | 一二三四五六七八九十甲乙丙...10:00!",
            "一二三四五六七八九十甲乙丙...10:00!" },
        // The excess is as long as the server name: it stays whole and the line long.
        { "an excess the name cannot give", "一二三四五六七八九十一二三四五六七八九十一二三四五六七", "新服", "10:00", 28,
            "一二三四五六七八九十一二三四五六七八九十一二三四五六七 | 新服10:00", "新服10:00" },
        { "no type, no bar", "", "双线1服", " 10:00", 28, "双线1服 10:00", "双线1服 10:00" },
        { "only a time", type, "", "明日10:00", 28, "角色扮演 | 明日10:00", "明日10:00" },
        { "no server, no time", type, "", "", 28, "角色扮演", "" },
        // An emoji is two units and is never split.
        { "a cut before an emoji", type, "一二三四五六七八九十甲乙丙丁🎮", "10:00!", 28,
            type + " | 一二三四五六七八九十甲乙丙丁...10:00!", "一二三四五六七八九十甲乙丙丁...10:00!" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // A fresh label for each case, so that attributed text from the case before cannot satisfy
        // the last check.
        Label label;
        const JOVRecGameListsModel game { .game_type_name = each.type, .server_name = each.server, .server_time = each.time };
        GameTypeServerLine::show(label, game, each.limit);
        EXPECT_EQ(label.text(), each.line);
        EXPECT_EQ(serverPart(label), each.orange);
        EXPECT_EQ(label.attributedText().has_value(), !each.orange.empty());
    }
}

// Fills one card first at index 0 and then repeatedly at index 1. The index decides about the
// ribbon, the model about everything else.
TEST_F(FeedSectionViewsTest, ARecommendedCardShowsItsGameChipsAndTheRibbonOnlyFirst)
{
    auto card = place<JOVTabGameRecSYBaseViewCell>(h(456) + h(40));
    card->setTabGameRecSYViewCellWithModel(gameWith({ "仙侠", "热血", "开放世界大冒险" }), 0);
    ui.pump();
    EXPECT_FALSE(card->emptyLab().isEffectivelyVisible());
    EXPECT_TRUE(card->baseTopImgView().isEffectivelyVisible());
    EXPECT_EQ(card->baseTopImgView().image()->name(), "my_list_ico_recommond");
    EXPECT_EQ(card->game_nameLab().text(), "剑侠风云");
    // 4 + 3 + 4 + 6 makes 17 units, well below the limits tried above, so the server name appears
    // uncut here.
    EXPECT_EQ(card->game_type_nameLab().text(), "角色扮演 | 双线1服 10:00");
    EXPECT_EQ(card->featuresLab().text(), "御剑江湖");
    EXPECT_EQ(card->iconImgView().imageURL(), "http://box.example/images/1001.png");
    EXPECT_EQ(card->tagNameLab(0).text(), "仙侠");
    EXPECT_EQ(card->tagNameLab(1).text(), "热血");
    EXPECT_EQ(card->tagNameLab(2).text(), "开放世界大...") << "longer than six: five and an ellipsis";
    EXPECT_EQ(card->tagImgView(1).image()->name(), "my_list_bg_list2");
    // The icon stands 86 px over the panel, its right edge 74 px in from the card's.
    EXPECT_NEAR(card->iconImgView().frame().y(), card->baseView().frame().y() - h(86), 1e-9);
    EXPECT_NEAR(card->iconImgView().frame().maxX(), 375 - 2 * w(30) - w(74), 1e-9);
    ASSERT_TRUE(ui.screenshotNamed("feed-recommended-card"));

    struct Case {
        std::vector<Text> tags;
        std::vector<std::string> shown;
    };
    // Six characters is the longest tag shown whole, and a fourth tag is ignored. The first case
    // follows a card with three chips and has one tag, so two chips must disappear; the second
    // brings them back, and the last hides all three.
    const Case cases[] = {
        { { "开放世界" }, { "开放世界" } },
        { { "一二三四五六", "PK", "国风", "多余的第四个" }, { "一二三四五六", "PK", "国风" } },
        { {}, {} },
    };
    for (const auto& [tags, shown] : cases) {
        // Index 1 on the card that just had index 0: the ribbon must be taken away again and not
        // merely left unset.
        card->setTabGameRecSYViewCellWithModel(gameWith(tags), 1);
        ui.pump();
        EXPECT_FALSE(card->baseTopImgView().isEffectivelyVisible());
        std::vector<std::string> visible;
        for (std::size_t chip = 0; chip < 3; ++chip) {
            const bool chipShown = card->tagImgView(chip).isEffectivelyVisible();
            // A chip's number is shown and hidden together with its background, but its text stays
            // chip + 1 even while hidden.
            EXPECT_EQ(card->numLab(chip).isEffectivelyVisible(), chipShown);
            EXPECT_EQ(card->numLab(chip).text(), std::to_string(chip + 1));
            // Only visible chips are collected, so an old text left in a hidden label does no
            // harm.
            if (chipShown)
                visible.push_back(card->tagNameLab(chip).text());
        }
        EXPECT_EQ(visible, shown);
    }
}

// An id without a name, or a name without an id, counts as no game, just like an empty model. The
// card and the row must then show a single text and nothing of the game before.
TEST_F(FeedSectionViewsTest, ACardOrRowWithoutIdOrNameShowsItsEmptyStateAndReuseLeavesNoOldPicture)
{
    auto card = place<JOVTabGameRecSYBaseViewCell>(h(486) + h(30) - h(40));
    auto row = place<JOVTabGameHotNewBaseViewCell>(h(244), 400);
    for (const auto& empty : { JOVRecGameListsModel {}, JOVRecGameListsModel { .game_id = "1001" },
             JOVRecGameListsModel { .game_name = "剑侠风云" } }) {
        // Each view is first filled with a complete game, so that parts which are not hidden again
        // would show up in the text lists below.
        card->setTabGameRecSYViewCellWithModel(gameWith({ "仙侠" }), 0);
        card->setTabGameRecSYViewCellWithModel(empty, 0);
        row->setTabGameHotNewViewCellWithModel(gameWith({ "仙侠" }));
        row->setTabGameHotNewViewCellWithModel(empty);
        ui.pump();
        EXPECT_THAT(ui.visibleTexts(card.get()), ElementsAre("暂无推荐"));
        EXPECT_TRUE(card->baseTopImgView().isEffectivelyVisible()) << "the first card keeps its ribbon";
        EXPECT_THAT(ui.visibleTexts(row.get()), ElementsAre("暂无游戏"));
        EXPECT_FALSE(row->iconImgView().isEffectivelyVisible());
        EXPECT_FALSE(row->downloadBtn().isEffectivelyVisible());
    }

    // A game whose picture came, then one without a picture: the old picture goes and the grey shows.
    env.server().route("images/1001.png",
        FakeReply::bytes(*platform::graphics::Image::filled(6, 6, Color::fromRGB(0xE8553D))->pngData(), "image/png"));
    // The picture's route must exist before this call, since filling the row is what starts the
    // request; the pump then delivers the reply.
    row->setTabGameHotNewViewCellWithModel(gameWith({}));
    ui.pump();
    // Without this check the null image further down would prove nothing, because the picture
    // might never have arrived.
    ASSERT_NE(row->iconImgView().image(), nullptr);
    // Id and name are kept, so this is still a normal row and not the empty state; only the
    // picture's address is gone.
    auto withoutIcon = gameWith({});
    withoutIcon.icon = {};
    row->setTabGameHotNewViewCellWithModel(withoutIcon);
    ui.pump();
    EXPECT_EQ(row->iconImgView().image(), nullptr);
    EXPECT_EQ(row->iconImgView().backgroundColor(), hex("#E2E2E2"));
}

// In mode "1" the colour follows down_status: "1" is blue, "0" and an empty value are grey. In
// mode "2" the title changes and a missing package no longer matters.
TEST_F(FeedSectionViewsTest, TheMarkFollowsTheModeAndThePackageAndForgetsTheGameBefore)
{
    auto row = place<JOVTabGameHotNewBaseViewCell>(h(244));
    struct Case {
        const char* mode;
        const char* downStatus;
        std::string title;
        const char* colour;
    };
    // The order of the cases matters, since one row runs through them all. The last one expects
    // "去玩" only because the mode "2" case before it left that title; moved to the front, it would
    // find another one.
    const Case cases[] = {
        { "1", "1", "下载", "#2089FE" },
        { "1", "0", "下载", "#d6d6d6" },
        // After a grey mark, a game with a package is blue again.
        { "1", "1", "下载", "#2089FE" },
        { "1", "", "下载", "#d6d6d6" },
        { "2", "0", "去玩", "#2089FE" },
        // Neither mode: the title stays what it was, the colour is blue.
        { "3", "0", "去玩", "#2089FE" },
    };
    for (const auto& [mode, downStatus, title, colour] : cases) {
        SCOPED_TRACE(std::string("mode ") + mode + " down_status " + downStatus);
        // The row is not handed the mode. It takes it from the store while being filled, so the
        // mode must be saved before the model is set.
        JOVLoginInfoTools::saveAPPBaseModelStatus(mode);
        auto game = gameWith({});
        game.down_status = downStatus;
        row->setTabGameHotNewViewCellWithModel(game);
        const auto& mark = row->downloadBtn();
        EXPECT_EQ(mark.currentTitle(), title);
        EXPECT_EQ(mark.titleColor(ControlState::normal), hex(colour));
        EXPECT_EQ(mark.layer().borderColor, hex(colour));
        // The border width is cut down to a whole number, so comparing with w(3) itself would fail
        // wherever that is a fraction.
        EXPECT_EQ(mark.layer().borderWidth, static_cast<int>(w(3)));
        EXPECT_FALSE(mark.isEnabled()) << "it only shows";
    }
}

// Tags are laid out from left to right. Each takes its natural width while there is room; the
// first that does not fit gets the remainder, if that is wide enough, and ends the row.
TEST_F(FeedSectionViewsTest, TagsTakeTheirWidthUntilTheRoomEndsAndAnOverflowNeedsTwoCharacters)
{
    JOVLoginInfoTools::saveAPPBaseModelStatus("1");
    auto row = place<JOVTabGameHotNewBaseViewCell>(h(244));
    // Measured with the label's own font, so that the expected widths follow the view if its font
    // changes.
    const auto font = row->tagLab(0).font();
    // A tag's natural width is its text plus w(10). The widths are later compared exactly and not
    // within a tolerance, so this sum must be computed the way the view does it.
    const auto natural = [&](const std::string& text) { return JOVToolClass::sizeWithString(text, font, { 0, 0 }).width + w(10); };
    // The smallest remainder that an overflowing tag may use. It is the bare text width, without
    // the padding that `natural` adds.
    const double twoCharacters = JOVToolClass::sizeWithString("测试", font, { 0, 0 }).width;
    // The width all tags share: the row less its fixed parts and less w(35) for each gap, so three
    // tags give up two gaps and two tags one. This is the figure for the budget; the gap drawn
    // between two tags is w(25), as checked below, and the two must not be merged.
    const auto room = [](int count) { return 375 - w(280) - w(194) - w(35) * (count - 1); };
    // Collects text and width of the visible tags in order, so one comparison covers which tags
    // show, what they say and how wide they are.
    const auto shownWidths = [&] {
        std::vector<std::pair<std::string, double>> shown;
        for (std::size_t index = 0; index < 3; ++index) {
            if (row->tagLab(index).isEffectivelyVisible())
                shown.emplace_back(row->tagLab(index).text(), row->tagLab(index).frame().width());
        }
        return shown;
    };

    // Four tags are given, but three are laid out; the fourth is not considered even though its
    // text differs.
    row->setTabGameHotNewViewCellWithModel(gameWith({ "仙侠", "热血", "国风", "第四个不看" }));
    ui.pump();
    using Shown = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ(shownWidths(), (Shown { { "仙侠", natural("仙侠") }, { "热血", natural("热血") }, { "国风", natural("国风") } }));
    // 25 px apart, orange, blue and red.
    EXPECT_NEAR(row->tagLab(1).frame().x() - row->tagLab(0).frame().maxX(), w(25), 1e-9);
    EXPECT_EQ(row->tagLab(0).backgroundColor(), hex("#FFAB47"));
    EXPECT_EQ(row->tagLab(1).backgroundColor(), hex("#21A9FF"));
    EXPECT_EQ(row->tagLab(2).backgroundColor(), hex("#FF6551"));
    ASSERT_TRUE(ui.screenshotNamed("feed-hot-row"));

    // The second overflows: it gets what is left, and the third nothing.
    const std::string longTag = "这是一个非常非常非常非常长的标签名字";
    row->setTabGameHotNewViewCellWithModel(gameWith({ "仙侠", longTag, "国风" }));
    ui.pump();
    // Guards the example: if the two tags fitted together, the expectation below would test no
    // overflow.
    ASSERT_GT(natural("仙侠") + natural(longTag), room(3));
    // The label keeps its complete text and only its frame is narrower.
    EXPECT_EQ(shownWidths(), (Shown { { "仙侠", natural("仙侠") }, { longTag, room(3) - natural("仙侠") } }));

    // What is left for an overflow narrower than two characters shows nothing.
    std::string filler = "一二三四五六七八九十";
    // Lengthens the first tag until one more character would leave less than half of the
    // two-character width. What remains is then greater than zero but below the minimum, which is
    // the case wanted here, whatever the font measures.
    while (natural(filler + "十") <= room(2) - twoCharacters / 2)
        filler += "十";
    ASSERT_LT(room(2) - natural(filler), twoCharacters);
    row->setTabGameHotNewViewCellWithModel(gameWith({ filler, longTag }));
    ui.pump();
    EXPECT_EQ(shownWidths(), (Shown { { filler, natural(filler) } }));

    // A short tag that fits whole shows even when it is narrower than two Chinese characters.
    ASSERT_LT(natural("PK"), twoCharacters);
    // The two-character minimum applies to what is left for a tag that overflows, not to a tag
    // that fits as it is.
    row->setTabGameHotNewViewCellWithModel(gameWith({ "传奇", "PK" }));
    ui.pump();
    EXPECT_EQ(shownWidths(), (Shown { { "传奇", natural("传奇") }, { "PK", natural("PK") } }));
}

TEST_F(FeedSectionViewsTest, HeadersAndFootersWriteTheirSectionsTexts)
{
    auto header = place<JOVTabGameBaseHotNewReusableView>(h(150));
    header->setTabGameBaseHotNewReusableViewWithData(FeedSectionType::hot);
    ui.pump();
    EXPECT_THAT(ui.visibleTexts(header.get()), ElementsAre("人气一起玩", "多人一起玩,游戏不寂寞"));
    EXPECT_EQ(header->lineView().backgroundColor(), hex("#FFAB47"));
    EXPECT_NEAR(header->titleLab().frame().midX(), header->lineView().frame().midX(), 1e-9);
    // The same header is filled again, so both texts and the line's colour must be replaced.
    header->setTabGameBaseHotNewReusableViewWithData(FeedSectionType::news);
    ui.pump();
    EXPECT_THAT(ui.visibleTexts(header.get()), ElementsAre("新游热力榜", "最期待的新游,值得拥有"));
    EXPECT_EQ(header->lineView().backgroundColor(), hex("#FF6551"));
    // The header has no texts for the article section: the call leaves those of the section before
    // in place.
    header->setTabGameBaseHotNewReusableViewWithData(FeedSectionType::article);
    EXPECT_THAT(ui.visibleTexts(header.get()), ElementsAre("新游热力榜", "最期待的新游,值得拥有"));

    auto footer = place<JOVTabGameBaseFooterReusableView>(h(40) + h(64), 300);
    // The article section comes first because it alone has a text. The sections after it must
    // clear that text from the reused footer.
    for (const auto section : { FeedSectionType::article, FeedSectionType::recommendMobile, FeedSectionType::hot, FeedSectionType::news }) {
        footer->setTabGameFooterReusableViewWithData(section);
        EXPECT_EQ(footer->titleLab().text(), section == FeedSectionType::article ? "- 我也是有底线的 -" : "");
    }
}

// The ticker stacks its titles and adds a copy of the first at the end, so that it can roll on
// from the last title without running backwards. The test follows the order, the taps, a drag and
// a rebuild.
TEST_F(FeedSectionViewsTest, TheTickerRollsALineEveryInterval)
{
    auto ticker = place<JOVTabGameBaseGangGaoReusableView>(h(110));
    std::vector<int> taps;
    ticker->setBlock([&](int index) { taps.push_back(index); });
    ticker->setTabGameGangGaoReusableViewWithGangGaoArr({ { .article_id = "1", .post_title = "A" },
        { .article_id = "2", .post_title = "B" }, { .article_id = "3", .post_title = "C" } });
    ui.pump();
    // The title in sight: the one whose line the offset is on.
    const auto shown = [&] {
        // Fetched again on every call, because setting a new list can replace or remove the scroll
        // view.
        const auto& rolling = *ticker->gonggaoScrollView();
        // The offset must be a whole number of lines, otherwise the ticker was caught between two
        // titles.
        const double line = rolling.contentOffset().y / ticker->bottomViewH();
        EXPECT_NEAR(line, std::round(line), 1e-9);
        for (const auto& label : rolling.subviews()) {
            // The copy has the same tag, 1000, as the first title and differs only in its position
            // further down, so it is reported as "A'" and the title at the top as "A".
            if (std::abs(label->frame().y() - rolling.contentOffset().y) < 1e-6)
                return label->visibleText() + (label->frame().y() > 0 && label->tag() == 1000 ? "'" : "");
        }
        return std::string("?");
    };
    // One reading before the first tick and one after each of six, seven in all.
    std::vector<std::string> seen { shown() };
    for (int tick = 0; tick < 6; ++tick) {
        ui.advance(JOVTabGameBaseGangGaoReusableView::rotateInterval);
        seen.push_back(shown());
    }
    // After the copy comes "B" and not "A": the return from the copy to the top takes no interval
    // of its own, so each title stays for the same time.
    EXPECT_THAT(seen, ElementsAre("A", "B", "C", "A'", "B", "C", "A'"));
    // The copy reports the first title.
    const auto copies = ui.findAllText("A", ticker.get());
    ASSERT_EQ(copies.size(), 2u);
    // The sixth tick ended on the copy, so it is the one in sight and can be tapped. It reports
    // index 0, not 3.
    ASSERT_TRUE(ui.tap(*copies.back()));
    EXPECT_THAT(taps, ElementsAre(0));

    // A drag parks the timer; it rolls on a whole interval after the list came to rest.
    ui.advance(JOVTabGameBaseGangGaoReusableView::rotateInterval / 2);
    // Half an interval has already passed. A timer that merely ran on would roll halfway through
    // the wait below, and the title would change too early.
    ASSERT_TRUE(ui.drag(*ticker->gonggaoScrollView(), 0, -ticker->bottomViewH()));
    // Remembered instead of written out, since what matters is only whether it changes.
    const std::string afterDrag = shown();
    ui.advance(JOVTabGameBaseGangGaoReusableView::rotateInterval - 0.1);
    EXPECT_EQ(shown(), afterDrag);
    ui.advance(0.1);
    EXPECT_NE(shown(), afterDrag);

    // A new list stops the old timer: it rolls one line an interval, not two.
    for (int rebuild = 0; rebuild < 3; ++rebuild)
        ticker->setTabGameGangGaoReusableViewWithGangGaoArr(ticker->gonggaoArr());
    // The list was set three times and starts at "A" again. A timer left over from one of the
    // earlier lists would roll it past "B" in this interval.
    ui.advance(JOVTabGameBaseGangGaoReusableView::rotateInterval);
    EXPECT_EQ(shown(), "B");
}

TEST_F(FeedSectionViewsTest, OneAnnouncementStandsStillAndNoneHidesThePill)
{
    auto ticker = place<JOVTabGameBaseGangGaoReusableView>(h(110));
    ticker->setTabGameGangGaoReusableViewWithGangGaoArr({ { .article_id = "1", .post_title = "停服维护公告" } });
    ui.pump();
    // A single title needs no timer, so none is created; code that uses the timer has to expect
    // null.
    EXPECT_EQ(ticker->rotateTimer(), nullptr);
    EXPECT_FALSE(ui.drag(*ticker->gonggaoScrollView(), 0, -ticker->bottomViewH())) << "one line has nowhere to go";
    ui.advance(10);
    EXPECT_EQ(ticker->gonggaoScrollView()->contentOffset().y, 0);
    EXPECT_EQ(ticker->imgView().image()->name(), "gonggao");

    // An empty list removes the scroll view altogether instead of emptying it, so the pointer is
    // null until titles come again.
    ticker->setTabGameGangGaoReusableViewWithGangGaoArr({});
    EXPECT_EQ(ticker->gonggaoScrollView(), nullptr);
    EXPECT_FALSE(ticker->bottomView().isEffectivelyVisible());
}

// Runs one carousel through none, one and three banners. Looping and automatic scrolling start
// only when there is something to scroll to.
TEST_F(FeedSectionViewsTest, TheCarouselShowsAGreyPageForNoBannersAndLoopsOnlyForSeveral)
{
    auto slider = place<JOVTabGameSliderReusableView>(h(500));
    std::vector<int> taps;
    slider->setBlock([&](int index) { taps.push_back(index); });
    // This reference is used after every later fill, so the test relies on the slider keeping its
    // carousel and changing only its content.
    auto& carousel = *slider->pagerView();
    const auto banner = [](const std::string& name) { return JOVSlideScrollModel { .data = "http://box.example/images/" + name }; };

    slider->setTabGameSliderReusableViewWithArr({});
    ui.pump();
    EXPECT_EQ(carousel.pageCount(), 1);
    EXPECT_FALSE(carousel.loops());
    EXPECT_FALSE(carousel.isAutoScrolling());
    // The tap must land, so the empty list of taps shows that the placeholder swallowed it and not
    // that the finger missed.
    ASSERT_TRUE(ui.tap(carousel));
    EXPECT_TRUE(taps.empty()) << "the placeholder reports nothing";
    const auto* placeholder = ui.find<ImageView>(&carousel);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->imageURL(), "");
    EXPECT_EQ(placeholder->backgroundColor(), hex("#E2E2E2"));

    slider->setTabGameSliderReusableViewWithArr({ banner("one.png") });
    ui.pump();
    EXPECT_FALSE(carousel.loops());
    ASSERT_TRUE(ui.tap(carousel));
    // A single banner does not scroll, but unlike the placeholder it reports its index.
    EXPECT_THAT(taps, ElementsAre(0));

    slider->setTabGameSliderReusableViewWithArr({ banner("a.png"), banner("b.png"), banner("c.png") });
    ui.pump();
    EXPECT_TRUE(carousel.loops());
    EXPECT_TRUE(carousel.isAutoScrolling());
    // Pages as wide as the screen, the picture 30 px in from each side.
    EXPECT_EQ(carousel.pageSize().width, 375);
    EXPECT_EQ(carousel.pageSpacing(), w(30));
    // Pages 0, 1, 2 and then 0 again: three intervals bring three banners back to the start.
    for (int tick = 0; tick < 3; ++tick)
        ui.advance(JOVTabGameSliderReusableView::autoScrollInterval);
    EXPECT_EQ(carousel.currentIndex(), 0) << "round again after the third";
    ASSERT_TRUE(ui.tap(carousel));
    // The first 0 is from the single banner above, the second from the first of the three.
    EXPECT_THAT(taps, ElementsAre(0, 0));
    ASSERT_TRUE(ui.screenshotNamed("feed-carousel"));
}

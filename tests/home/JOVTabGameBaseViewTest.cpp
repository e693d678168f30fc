/*
 * Drives the game tab's feed against a fake server and checks what the user would see, tap and be
 * led to. A test stores the mode and the index reply first, because booting the page sends the
 * game/index request. The outcome is then read from the feed's own section and size methods, from
 * the collection view and its texts, and from the stack of opened screens. Section numbers are
 * positions in the current mode's section list: the hot games are section 2 in mobile mode, but
 * section 3 in H5 mode once recently played games are present. Two later tests hold replies back
 * to see the feed between a request and its answer.
 */
#include "account/JOVLoginVC.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "game/JOVGameDetailVC.h"
#include "game/JOVInfomationDetailVC.h"
#include "game/JOVInformationVC.h"
#include "home/JOVTabGameBaseGangGaoReusableView.h"
#include "home/JOVTabGameBaseViewCell.h"
#include "home/JOVTabGameSliderReusableView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "tests/home/FeedTestSupport.h"
#include "web/JOVPlayGameWkWebViewVC.h"
#include "web/JOVWkWebViewVC.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::NotificationCenter;
using platform::testing::FakeReply;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Section = FeedSectionType;

namespace {

// The id also names the icon, so "1001" gives /images/games/1001.png under the test server's base.
// The screen_type "1" and fullscreen "0" set here are what the H5 test later expects to find on
// the player, so they change together.
nlohmann::json gameEntry(const std::string& id, const std::string& name)
{
    return { { "game_id", id }, { "game_name", name }, { "icon", std::string(FeedTest::base) + "/images/games/" + id + ".png" },
        { "game_type_name", "角色扮演" }, { "tag_name", { "仙侠" } }, { "down_status", "1" }, { "screen_type", "1" },
        { "fullscreen", "0" } };
}

nlohmann::json articleEntry(const std::string& id, const std::string& title)
{
    return { { "article_id", id }, { "post_title", title }, { "create_time", "04-20" } };
}

// An empty picture leaves "data" empty instead of building a path, which is how a test makes an
// advert that must not appear in a list. The type decides what a tap opens: "0" the url, "1" the
// game 1005, anything else nothing.
nlohmann::json advertEntry(const std::string& type, const std::string& picture)
{
    return { { "data", picture.empty() ? "" : std::string(FeedTest::base) + "/images/" + picture }, { "type", type },
        { "title", "周年庆" }, { "url", std::string(FeedTest::base) + "/h5/anniversary" }, { "game_id", "1005" } };
}

// The canonical home index of these tests; each test changes what it is about.
nlohmann::json sampleIndex()
{
    // The ids are distinct across the lists, so the id on an opened screen tells which entry was
    // tapped. Game 1005 stands in no list, only in the adverts, so reaching it proves that an
    // advert led there. The three slides have the types "0", "1" and "2" in order, so a slide's
    // index equals its type. In nlohmann's brace syntax a list of objects becomes an array, while
    // a list of string-first pairs becomes an object.
    return {
        { "adv",
            { { "slide", { advertEntry("0", "b0.png"), advertEntry("1", "b1.png"), advertEntry("2", "b2.png") } },
                { "hot", advertEntry("0", "hot.png") }, { "news", advertEntry("1", "news.png") } } },
        { "gonggao", { articleEntry("3001", "公告甲"), articleEntry("3002", "公告乙"), articleEntry("3003", "公告丙") } },
        { "recommend", { gameEntry("1001", "剑侠风云"), gameEntry("1003", "三国霸业") } },
        { "hot", { gameEntry("1007", "龙城传奇"), gameEntry("1010", "梦幻西行"), gameEntry("1014", "欢乐斗地主") } },
        { "news", { gameEntry("1017", "铁血战歌") } },
        { "article", { articleEntry("3004", "新手攻略"), articleEntry("3005", "五一狂欢周") } },
        { "recent_play", { gameEntry("1009", "疯狂赛车"), gameEntry("1018", "弹弹英雄") } },
    };
}

// What a hot or new list holds, entry by entry: "game <id>" or "advert".
std::vector<std::string> kinds(const std::vector<JOVTabGameBaseView::HotNewItem>& items)
{
    std::vector<std::string> described;
    // get_if gives null when the variant holds the other alternative, which is then the advert.
    // Games keep their id so that order can be compared; adverts all read alike, since a list of
    // these tests holds at most one.
    for (const auto& item : items) {
        if (const auto* game = std::get_if<JOVRecGameListsModel>(&item))
            described.push_back("game " + game->game_id.str());
        else
            described.push_back("advert");
    }
    return described;
}

// Adds to FeedTest the gestures and readings the tests share: tapping an item by section and
// index, naming the opened screens, and collecting item counts and toast texts. The helpers read
// the live page each time, so they follow a test that boots again.
class FeedPageTest : public FeedTest {
protected:
    // The pages the feed opens ask for their own records; a failure there would toast over the feed.
    FeedPageTest() { env.server().route("game/getdetail", FakeReply::json({ { "code", 200 }, { "data", { { "game_id", "1001" } } } })); }

    NavigationController& navigation() { return *game->navigationController(); }

    // The screens above the game tab, bottom first.
    std::vector<std::string> pushed()
    {
        std::vector<std::string> names;
        const auto& stack = navigation().viewControllers();
        // Index 0 is the root screen that holds the game tab and is left out, so an empty result
        // means that nothing was opened.
        for (std::size_t index = 1; index < stack.size(); ++index)
            names.push_back(stack[index]->className());
        return names;
    }

    template<typename Screen>
    Screen* top()
    {
        // The cast gives null when the screen on top is of another class.
        return dynamic_cast<Screen*>(navigation().topViewController());
    }

    void back()
    {
        // Tests return here between taps because pushed() lists the whole stack: a screen left
        // open would show up in the next expectation. Popping without animation and then pumping
        // settles the page before the next tap.
        navigation().popToRootViewController(false);
        ui.pump();
    }

    // Scrolls the item into sight and taps it as a finger would.
    ::testing::AssertionResult tapItem(int section, int item)
    {
        const Rect place = list().rectForItem({ section, item });
        // The largest offset the list can scroll to. It is held at 0 or more because a list
        // shorter than its frame would give a negative value, and std::clamp requires its lower
        // bound not to exceed its upper one. With a content height of 2000 and a frame of 600, an
        // item at 1900 asks for 1850 and gets 1400; an item at 30 gets 0.
        const double end = std::max(0.0, list().contentSize().height - list().frame().height());
        if (auto scrolled = ui.scrollTo(list(), { 0, std::clamp(place.y() - 50, 0.0, end) }); !scrolled)
            return scrolled;
        CollectionViewCell* cell = list().cellForItemAt({ section, item });
        // Reported as a failed assertion with its position, so a wrong section or item number in a
        // test fails with a message instead of dereferencing null.
        if (!cell)
            return ::testing::AssertionFailure() << "no cell shown at " << section << "/" << item;
        return ui.tap(*cell);
    }

    std::vector<int> itemCounts()
    {
        // Counts come from the collection view, not from the feed's data, so they also show that
        // the view has taken over the feed's latest state.
        std::vector<int> counts;
        for (int section = 0; section < list().sectionCount(); ++section)
            counts.push_back(list().itemCount(section));
        return counts;
    }

    JOVTabGameSliderReusableView& slider()
    {
        // The carousel sits in the header of section 0, so the list returns to its top before that
        // header is asked for. A test that had scrolled down can therefore call this directly.
        ui.scrollTo(list(), { 0, 0 });
        return dynamic_cast<JOVTabGameSliderReusableView&>(*list().supplementaryViewAt(SupplementaryKind::header, 0));
    }

    std::vector<std::string> toasts()
    {
        std::vector<std::string> texts;
        // Toasts are looked for among the overlays, not in the feed's own views. Overlays of other
        // classes are skipped, so an empty result means no toast, not an empty screen.
        for (View* overlay : ui.overlays()) {
            if (auto* toast = dynamic_cast<JOVBaseTipsView*>(overlay))
                texts.push_back(toast->label().text());
        }
        return texts;
    }
};

} // namespace

TEST_F(FeedPageTest, SectionsFollowTheModeAndTheRecentlyPlayedGames)
{
    struct Case {
        const char* mode;
        bool recentlyPlayed;
        std::vector<Section> sections;
    };
    const Case cases[] = {
        { "1", true, { Section::banner, Section::recommendMobile, Section::hot, Section::news, Section::article } },
        { "2", true, { Section::banner, Section::recentlyPlayed, Section::recommendH5, Section::hot, Section::news, Section::article } },
        { "2", false, { Section::banner, Section::recommendH5, Section::hot, Section::news, Section::article } },
        // No mode stored, or one that is neither: the mobile sections.
        { "", true, { Section::banner, Section::recommendMobile, Section::hot, Section::news, Section::article } },
        { "3", true, { Section::banner, Section::recommendMobile, Section::hot, Section::news, Section::article } },
    };
    for (const auto& [mode, recentlyPlayed, sections] : cases) {
        SCOPED_TRACE(std::string("mode ") + mode + (recentlyPlayed ? " with" : " without") + " recently played");
        // An empty mode stands for a missing entry, so the key is removed rather than stored as an
        // empty string. Without the removal, the value "2" from the case before would still count.
        if (*mode)
            JOVLoginInfoTools::saveAPPBaseModelStatus(mode);
        else
            platform::core::UserDefaults::current().removeObjectForKey("kRURAVOBaseModelStatus");
        auto index = sampleIndex();
        if (!recentlyPlayed)
            index.erase("recent_play");
        // The reply has to be in place before boot(), which sends the request.
        answer(index);
        boot();
        EXPECT_EQ(feed->sectionTypeArr(), sections);
        // The request carries the stored mode, when there is one.
        EXPECT_EQ(env.server().lastRequestTo("game/index")->field("model"), mode);
        // Only the H5 case with recently played games has this section; in the other cases find()
        // returns the end and the checks are skipped. There the position is 1, right after the
        // banner.
        const auto strip = std::find(sections.begin(), sections.end(), Section::recentlyPlayed);
        if (strip != sections.end()) {
            const int section = static_cast<int>(strip - sections.begin());
            EXPECT_EQ(feed->referenceSizeForHeader(section).height, design::h(300));
            // The games are drawn inside the section's header, so the section has height and
            // visible names but no items of its own.
            EXPECT_EQ(feed->numberOfItemsInSection(section), 0);
            EXPECT_NE(ui.findText("疯狂赛车"), nullptr);
        }
    }
}

TEST_F(FeedPageTest, AnAdvertWithAPictureGoesSecondOrAlone)
{
    struct Case {
        const char* name;
        nlohmann::json hot;
        std::string advertPicture;
        std::vector<std::string> items;
    };
    // The advert takes index 1 when there is a game before it, otherwise index 0: three games give
    // positions 0, 2 and 3 to the games, no games leave the advert alone. Without a picture the
    // list is just the games.
    const Case cases[] = {
        { "three games", { gameEntry("1", "甲"), gameEntry("2", "乙"), gameEntry("3", "丙") }, "hot.png",
            { "game 1", "advert", "game 2", "game 3" } },
        { "one game", { gameEntry("1", "甲") }, "hot.png", { "game 1", "advert" } },
        { "no games", nlohmann::json::array(), "hot.png", { "advert" } },
        { "an advert without a picture", { gameEntry("1", "甲"), gameEntry("2", "乙") }, "", { "game 1", "game 2" } },
    };
    for (const auto& [name, hot, advertPicture, items] : cases) {
        SCOPED_TRACE(name);
        auto index = sampleIndex();
        index["hot"] = hot;
        index["adv"]["hot"] = advertEntry("0", advertPicture);
        // Removing the news advert altogether, rather than emptying its picture, covers the
        // missing entry as well: the new games then list only game 1017.
        index["adv"].erase("news");
        answer(index);
        boot();
        EXPECT_THAT(kinds(feed->hotListArr()), ElementsAreArray(items));
        EXPECT_THAT(kinds(feed->newsListArr()), ElementsAre("game 1017")) << "no advert for the new games";
        // Advert rows are the advert cell, taller than a game's row.
        for (std::size_t item = 0; item < items.size(); ++item) {
            const bool advert = items[item] == "advert";
            EXPECT_EQ(feed->sizeForItem(2, static_cast<int>(item)).height, advert ? design::h(380) : design::h(244));
            // Scrolled to the start of section 2, the hot games in mobile mode, so that its cells
            // exist when asked for by index.
            ASSERT_TRUE(ui.scrollTo(list(), { 0, list().rectForItem({ 2, 0 }).y() }));
            auto* cell = list().cellForItemAt({ 2, static_cast<int>(item) });
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->className(), advert ? "JOVTabGameBaseViewCell" : "JOVTabGameHotNewBaseViewCell");
        }
    }
}

TEST_F(FeedPageTest, AFailedOrUnreadableReplyToastsAndShowsEveryEmptySection)
{
    struct Case {
        const char* name;
        FakeReply reply;
        std::vector<std::string> toasts;
    };
    // Failures differ in where the text comes from: the server's msg when it has one, a fixed text
    // when no answer came, and the default title when the reply holds no usable message. The last
    // case is a success whose data is an array around the index, so it shows no toast but still
    // leaves the feed empty.
    const Case cases[] = {
        { "an error without a message", FakeReply::json({ { "code", 0 }, { "msg", nullptr } }), { JOVBaseTipsView::defaultTitle } },
        { "an error with its message", FakeReply::json({ { "code", 500 }, { "msg", "服务器繁忙" } }), { "服务器繁忙" } },
        { "no answer", FakeReply::transportFailure(), { "盒子开小差啦" } },
        { "no JSON", FakeReply::text("<html>维护中</html>"), { JOVBaseTipsView::defaultTitle } },
        { "JSON that is no envelope", FakeReply::json({ 1, 2 }), { JOVBaseTipsView::defaultTitle } },
        // Success with data of the wrong kind: nothing to say, nothing to show.
        { "data that is no object", FakeReply::json({ { "code", 200 }, { "data", { sampleIndex() } } }), {} },
    };
    for (const auto& [name, failure, expectedToasts] : cases) {
        SCOPED_TRACE(name);
        env.server().route("game/index", failure);
        boot();
        EXPECT_EQ(toasts(), expectedToasts);
        // The toasts are read before the clock moves on by a full toast lifetime; the page beneath
        // is examined and tapped afterwards.
        ui.advance(JOVBaseTipsView::lifetime);
        EXPECT_EQ(feed->sectionTypeArr(),
            (std::vector { Section::banner, Section::recommendMobile, Section::hot, Section::news, Section::article }));
        // An empty list still counts one item, its empty-state cell. The banner has 0 because its
        // content is a header.
        EXPECT_THAT(itemCounts(), ElementsAre(0, 1, 1, 1, 1));
        EXPECT_EQ(feed->sizeForItem(1, 0).height, design::h(486) + design::h(30) - design::h(40));
        EXPECT_EQ(feed->sizeForItem(2, 0).height, design::h(486) - design::h(204));
        EXPECT_EQ(feed->sizeForItem(4, 0).height, design::h(486) - design::h(150));
        EXPECT_EQ(feed->referenceSizeForFooter(0).height, 0) << "no announcements, no ticker";
        EXPECT_EQ(slider().pagerView()->pageCount(), 1) << "the grey placeholder page";
        EXPECT_NE(ui.findText("暂无推荐"), nullptr);
        // Stopping 60 above the hot section brings both the hot and the new games' empty cells
        // into view, hence the two matches expected next.
        ASSERT_TRUE(ui.scrollTo(list(), { 0, list().rectForItem({ 2, 0 }).y() - 60 }));
        EXPECT_EQ(ui.findAllText("暂无游戏").size(), 2u);
        // An offset far beyond the content is used to reach the end of the list without computing
        // its height.
        ASSERT_TRUE(ui.scrollTo(list(), { 0, 100000 }));
        EXPECT_NE(ui.findText("暂无公告"), nullptr);
        EXPECT_NE(ui.findText("- 我也是有底线的 -"), nullptr);
        // Empty-state cells open nothing.
        for (int section = 1; section < 5; ++section)
            EXPECT_TRUE(tapItem(section, 0));
        EXPECT_TRUE(pushed().empty());
    }
}

TEST_F(FeedPageTest, TheEmptyStatesHaveTheirDesignSizes)
{
    // An empty recent_play array must act like a missing one: no recently played section, even in
    // H5 mode. The other lists are absent altogether.
    answer({ { "recent_play", nlohmann::json::array() } });
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    boot();
    EXPECT_EQ(feed->sectionTypeArr(), (std::vector { Section::banner, Section::recommendH5, Section::hot, Section::news, Section::article }));
    // The recommended section has 0 items here but 1 in mobile mode, because the H5 grid lives in
    // its header and draws its empty state itself.
    EXPECT_THAT(itemCounts(), ElementsAre(0, 0, 1, 1, 1));
    const auto headers = [&] {
        std::vector<double> heights;
        for (int section = 0; section < 5; ++section)
            heights.push_back(feed->referenceSizeForHeader(section).height);
        return heights;
    };
    const auto footers = [&] {
        std::vector<double> heights;
        for (int section = 0; section < 5; ++section)
            heights.push_back(feed->referenceSizeForFooter(section).height);
        return heights;
    };
    using design::h;
    EXPECT_THAT(headers(), ElementsAre(h(500), h(560), h(150), h(150), h(120)));
    // The first two sections have no footer: there are no announcements for a ticker, and the H5
    // grid needs none. The last footer is taller by h(64) than the two before it.
    EXPECT_THAT(footers(), ElementsAre(0, 0, h(40), h(40), h(40) + h(64)));
    EXPECT_NE(ui.findText("暂无推荐"), nullptr) << "the H5 grid's own empty state";
    // Widths are the screen's.
    EXPECT_EQ(feed->sizeForItem(2, 0).width, 375);

    JOVLoginInfoTools::saveAPPBaseModelStatus("1");
    answer(sampleIndex());
    boot();
    // With the sample index the adverts count as items: 3 hot games and an advert make 4, 1 new
    // game and an advert make 2. Recommended games and articles have 2 entries each and no advert.
    EXPECT_THAT(itemCounts(), ElementsAre(0, 2, 4, 2, 2));
    EXPECT_EQ(feed->referenceSizeForHeader(1).height, h(20));
    EXPECT_EQ(feed->referenceSizeForFooter(0).height, h(110));
    EXPECT_EQ(feed->referenceSizeForFooter(1).height, h(34) + h(14));
    // Only the first recommended card carries the extra h(40), so heights depend on the item's
    // index and not just on its section.
    EXPECT_EQ(feed->sizeForItem(1, 0).height, h(456) + h(40));
    EXPECT_EQ(feed->sizeForItem(1, 1).height, h(440));
    EXPECT_EQ(feed->sizeForItem(4, 1).height, h(166));
}

TEST_F(FeedPageTest, EachCellOpensWhatItsEntryNames)
{
    answer(sampleIndex());
    boot();
    // Recommended, hot and new games open their detail pages; the hot advert (type "0") a web page;
    // the new advert (type "1") its game; an article its page. A finger on a card's name opens it too.
    ASSERT_TRUE(ui.tapText("剑侠风云"));
    ASSERT_THAT(pushed(), ElementsAre("JOVGameDetailVC"));
    EXPECT_EQ(top<JOVGameDetailVC>()->game_id(), "1001");
    back();
    ASSERT_TRUE(tapItem(1, 1));
    ASSERT_THAT(pushed(), ElementsAre("JOVGameDetailVC"));
    EXPECT_EQ(top<JOVGameDetailVC>()->game_id(), "1003");
    back();
    // The advert shifts the games behind it. The hot section reads 1007, advert, 1010, 1014, so
    // item 0 is game 1007, item 1 the advert and item 3 game 1014, the third game of the reply.
    ASSERT_TRUE(tapItem(2, 0));
    EXPECT_EQ(top<JOVGameDetailVC>()->game_id(), "1007");
    back();
    ASSERT_TRUE(tapItem(2, 1));
    ASSERT_THAT(pushed(), ElementsAre("JOVWkWebViewVC"));
    EXPECT_EQ(top<JOVWkWebViewVC>()->wkWebViewType(), WkWebViewType::url);
    EXPECT_EQ(top<JOVWkWebViewVC>()->titleStr(), "周年庆");
    EXPECT_EQ(top<JOVWkWebViewVC>()->urlStr(), "http://box.example/h5/anniversary");
    back();
    ASSERT_TRUE(tapItem(2, 3));
    EXPECT_EQ(top<JOVGameDetailVC>()->game_id(), "1014");
    back();
    // Item 1 of the new games is the advert after game 1017; being of type "1" it opens game 1005
    // and ignores its url.
    ASSERT_TRUE(tapItem(3, 1));
    EXPECT_EQ(top<JOVGameDetailVC>()->game_id(), "1005");
    back();
    ASSERT_TRUE(tapItem(4, 1));
    ASSERT_THAT(pushed(), ElementsAre("JOVInfomationDetailVC"));
    EXPECT_EQ(top<JOVInfomationDetailVC>()->article_id(), "3005");
    back();
    ASSERT_TRUE(ui.scrollTo(list(), { 0, 100000 }));
    ASSERT_TRUE(ui.tapText("更多"));
    EXPECT_THAT(pushed(), ElementsAre("JOVInformationVC"));
    back();

    // An advert of any other type opens nothing.
    auto index = sampleIndex();
    index["adv"]["hot"]["type"] = "2";
    answer(index);
    boot();
    ASSERT_TRUE(tapItem(2, 1));
    EXPECT_TRUE(pushed().empty());
}

TEST_F(FeedPageTest, BannersOpenByTheirType)
{
    answer(sampleIndex());
    boot();
    // The reference is kept across the taps and returns below, so the later checks are about the
    // same carousel and its running position.
    auto& carousel = *slider().pagerView();
    EXPECT_TRUE(carousel.loops());
    ASSERT_TRUE(ui.tap(carousel));
    ASSERT_THAT(pushed(), ElementsAre("JOVWkWebViewVC"));
    EXPECT_EQ(top<JOVWkWebViewVC>()->wkWebViewType(), WkWebViewType::url);
    EXPECT_EQ(top<JOVWkWebViewVC>()->titleStr(), "周年庆");
    EXPECT_EQ(top<JOVWkWebViewVC>()->urlStr(), "http://box.example/h5/anniversary");
    back();
    // The carousel moves on by itself every two seconds (and takes a moment to get there).
    ui.advance(JOVTabGameSliderReusableView::autoScrollInterval + ScrollView::scrollAnimationDuration);
    // The index is asserted before the tap, since a carousel that had not moved would open the
    // first slide again and hide the reason for the failure.
    ASSERT_EQ(carousel.currentIndex(), 1);
    ASSERT_TRUE(ui.tap(carousel));
    ASSERT_THAT(pushed(), ElementsAre("JOVGameDetailVC"));
    EXPECT_EQ(top<JOVGameDetailVC>()->game_id(), "1005");
    back();
    ui.advance(JOVTabGameSliderReusableView::autoScrollInterval);
    ASSERT_EQ(carousel.currentIndex(), 2);
    ASSERT_TRUE(ui.tap(carousel));
    EXPECT_TRUE(pushed().empty()) << "type 2 opens nothing";
}

TEST_F(FeedPageTest, TheTickerOpensTheArticleOfTheTappedTitle)
{
    answer(sampleIndex());
    boot();
    ASSERT_TRUE(ui.tapText("公告甲"));
    ASSERT_THAT(pushed(), ElementsAre("JOVInfomationDetailVC"));
    EXPECT_EQ(top<JOVInfomationDetailVC>()->article_id(), "3001");
    back();
    // Two rotations lead from the first title past the second to the third; the added animation
    // time lets the last scroll finish so that the title is at rest when tapped.
    ui.advance(2 * JOVTabGameBaseGangGaoReusableView::rotateInterval + ScrollView::scrollAnimationDuration);
    ASSERT_TRUE(ui.tapText("公告丙"));
    EXPECT_EQ(top<JOVInfomationDetailVC>()->article_id(), "3003");
    back();
    // The copy of the first title, under the last, opens the first article.
    ui.advance(JOVTabGameBaseGangGaoReusableView::rotateInterval);
    const auto firsts = ui.findAllText("公告甲");
    // The ticker ends with a repeat of its first title, which gives four rows for three
    // announcements. The last match is that repeat, and its row index 3 has to lead back to
    // article 3001.
    ASSERT_EQ(firsts.size(), 2u);
    ASSERT_TRUE(ui.tap(*firsts.back()));
    EXPECT_EQ(top<JOVInfomationDetailVC>()->article_id(), "3001");
}

TEST_F(FeedPageTest, AnIndexOutsideItsListOpensNothing)
{
    answer(sampleIndex());
    // With a login stored, the recently played games cannot answer with the login screen, so only
    // the index decides whether something opens.
    JOVLoginInfoTools::saveUserInfomationToken({ { "token", "a-token" } });
    boot();
    // Every list of the sample has fewer than four entries but the hot one, which has four.
    for (const int index : { -1, 4, 100 }) {
        feed->clickSliderViewWithIndex(index);
        feed->clickGangGaoViewWithIndex(index);
        feed->clickGameRecH5ViewWithIndex(index);
        feed->clickRecentlyPlayViewWithIndex(index);
        for (int section = 0; section < 6; ++section)
            feed->didSelectItem(section, index);
    }
    // A section far beyond the five of mobile mode must be ignored too, even with an index that
    // would be valid elsewhere. The loop above already covers section 5, the first one past the
    // end.
    feed->didSelectItem(9, 0);
    ui.pump();
    EXPECT_TRUE(pushed().empty());
}

TEST_F(FeedPageTest, TheH5GridOpensTheGameAndRecentlyPlayedGamesNeedALogin)
{
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    answer(sampleIndex());
    boot();
    // One match shows that the game is drawn by the grid alone and not by a cell as well, so the
    // tap by text is unambiguous.
    ASSERT_EQ(ui.findAllText("三国霸业").size(), 1u);
    ASSERT_TRUE(ui.tapText("三国霸业"));
    EXPECT_EQ(top<JOVGameDetailVC>()->game_id(), "1003");
    back();

    ASSERT_TRUE(ui.tapText("弹弹英雄"));
    EXPECT_THAT(pushed(), ElementsAre("JOVLoginVC")) << "logged out: the login screen and nothing else";
    back();

    JOVLoginInfoTools::saveUserInfomationToken({ { "token", "a-token" } });
    // The player stays only with a page code to load.
    env.server().route("user/get_auth_code", FakeReply::json({ { "code", 200 }, { "msg", "ok" }, { "data", "code-1" } }));
    ASSERT_TRUE(ui.tapText("疯狂赛车"));
    ASSERT_THAT(pushed(), ElementsAre("JOVPlayGameWkWebViewVC"));
    auto* player = top<JOVPlayGameWkWebViewVC>();
    EXPECT_EQ(player->game_id(), "1009");
    EXPECT_EQ(player->screen_type(), "1");
    EXPECT_EQ(player->fullscreen(), "0");
    // The page asked for a new login: the feed brings the login screen.
    ASSERT_TRUE(player->block());
    // Calling the player's callback directly stands in for the web page's request. The login
    // screen must come on top of the player, not replace it, which is why both names are expected.
    player->block()();
    ui.pump();
    EXPECT_THAT(pushed(), ElementsAre("JOVPlayGameWkWebViewVC", "JOVLoginVC"));
}

TEST_F(FeedPageTest, ItAsksAgainOnAPullDownAModeChangeAndInH5ModeANewUserRecord)
{
    answer(sampleIndex());
    boot();
    ASSERT_EQ(indexRequests(), 1u);

    // Pulling the list to twice the refresh header's height below its top is enough to trigger a
    // refresh.
    ASSERT_TRUE(ui.scrollTo(list(), { 0, -2 * RefreshControl::defaultHeight }));
    ui.pump();
    EXPECT_EQ(indexRequests(), 2u);
    EXPECT_FALSE(list().refreshHeader()->isRefreshing()) << "the header closes as soon as the request is out";

    auto& center = NotificationCenter::current();
    center.post(JOVLoginInfoTools::kCenterModelInfoChange);
    ui.pump();
    EXPECT_EQ(indexRequests(), 3u);
    center.post(JOVLoginInfoTools::kDAZADAINFOForUserInfoChange);
    ui.pump();
    EXPECT_EQ(indexRequests(), 3u) << "mobile mode has no recently played games";
    // From here the same notice that was ignored a moment ago has to cause a request, because the
    // stored mode is read when the notice arrives. Saving the mode and posting the notice together
    // add just one request, from 3 to 4.
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    center.post(JOVLoginInfoTools::kDAZADAINFOForUserInfoChange);
    ui.pump();
    EXPECT_EQ(indexRequests(), 4u);
    EXPECT_EQ(env.server().lastRequestTo("game/index")->field("model"), "2");
}

// The recently played games are the login's: in H5 mode a log-out takes their section off the feed at
// once and asks the feed again as nobody's; a notice that changed no login asks nothing.
TEST_F(FeedPageTest, ALogOutTakesTheRecentlyPlayedGamesOffAtOnce)
{
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-1" }, { "user_id", "10001" } });
    // The handler decides by the request's token, so the recently played games come only for a
    // logged-in user, and the reply after the log-out differs from the first without the test
    // changing the route.
    env.server().route("game/index", [this](const platform::testing::FakeRequest& request) {
        auto index = sampleIndex();
        if (request.field("token").empty())
            index.erase("recent_play");
        return FakeReply::json({ { "code", 200 }, { "msg", "成功" }, { "data", index } });
    });
    auto& page = boot();
    ASSERT_THAT(page.sectionTypeArr(), ::testing::Contains(Section::recentlyPlayed));
    ASSERT_NE(ui.findText("疯狂赛车"), nullptr);
    const auto asked = indexRequests();

    // The login is the same as at boot, so the notice alone must not cause a request.
    NotificationCenter::current().post(JOVLoginInfoTools::kJOVCenterUserInfoChange);
    ui.pump();
    EXPECT_EQ(indexRequests(), asked);

    // Replies are held from here on, so the section's disappearance can only come from the feed's
    // own reaction to the log-out and not from a new answer.
    env.server().setHoldsReplies(true);
    JOVLoginInfoTools::removeLoginInfo();
    ui.pump();
    EXPECT_THAT(page.sectionTypeArr(), ::testing::Not(::testing::Contains(Section::recentlyPlayed)));
    EXPECT_EQ(ui.findText("疯狂赛车"), nullptr);
    ASSERT_EQ(indexRequests(), asked + 1);
    EXPECT_EQ(env.server().lastRequestTo("game/index")->field("token"), "");
    // The answer for nobody has no recent_play; applying it must not bring the section back.
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_THAT(page.sectionTypeArr(), ::testing::Not(::testing::Contains(Section::recentlyPlayed)));
}

TEST_F(FeedPageTest, OnlyTheNewestRequestsReplyIsAppliedAndASupersededOneSaysNothing)
{
    // Holding the replies lets the test choose the order in which they arrive. The first request
    // is set up to fail, the second to succeed in H5 mode.
    env.server().setHoldsReplies(true);
    reply = { { "code", 0 }, { "msg", "旧的请求失败了" } };
    boot();
    // The user switches to H5 games before the mobile feed came.
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    answer(sampleIndex());
    NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    ui.pump();
    // Both requests are still waiting, so the index below picks between the older (0) and the
    // newer (1).
    ASSERT_EQ(env.server().heldReplyCount("game/index"), 2u);

    // The newer reply goes first and is applied; the older failure that follows must neither toast
    // nor empty the feed.
    env.server().deliverHeldReply("game/index", 1);
    ui.pump();
    EXPECT_EQ(feed->sectionTypeArr().at(1), Section::recentlyPlayed);
    env.server().deliverHeldReply("game/index", 0);
    ui.pump();
    EXPECT_TRUE(toasts().empty()) << "the superseded failure is not told";
    EXPECT_EQ(feed->sectionTypeArr().at(1), Section::recentlyPlayed);
    EXPECT_EQ(feed->model()->recommend.size(), 2u);

    // A late reply that comes before the newest one is dropped too.
    answer({});
    NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    reply = { { "code", 0 }, { "msg", "最新的请求失败了" } };
    NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    ui.pump();
    // Index 0 is used twice because a delivered reply leaves the queue: first the older one, then
    // the newest. Had the older, empty feed been applied, the two recommended games would already
    // be gone here.
    env.server().deliverHeldReply("game/index", 0);
    ui.pump();
    EXPECT_EQ(feed->model()->recommend.size(), 2u);
    env.server().deliverHeldReply("game/index", 0);
    ui.pump();
    EXPECT_THAT(toasts(), ElementsAre("最新的请求失败了"));
    // The newest request's failure does count: it is told in a toast and clears the games shown so
    // far.
    EXPECT_TRUE(feed->model()->recommend.empty());
}

TEST_F(FeedPageTest, TheDemoFeedRendersEverySection)
{
    // The pictures are served before the boot so that they can be loaded by the time of the first
    // screenshot.
    serveDemoPictures();
    answer(demoIndex("1"));
    boot();
    ASSERT_TRUE(ui.screenshotNamed("feed-1-top"));
    // The offsets 900 and 1700 are picked for the mobile layout with the demo data; a change of
    // row heights or entries moves what these screenshots show.
    ASSERT_TRUE(ui.scrollTo(list(), { 0, 900 }));
    ASSERT_TRUE(ui.screenshotNamed("feed-2-hot"));
    ASSERT_TRUE(ui.scrollTo(list(), { 0, 1700 }));
    ASSERT_TRUE(ui.screenshotNamed("feed-3-new"));
    ASSERT_TRUE(ui.scrollTo(list(), { 0, 100000 }));
    ASSERT_TRUE(ui.screenshotNamed("feed-4-end"));

    // The mode is stored and the reply replaced before booting again, so the last two screenshots
    // show a freshly loaded H5 feed.
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    answer(demoIndex("2"));
    boot();
    ASSERT_TRUE(ui.screenshotNamed("feed-5-h5"));
    ASSERT_TRUE(ui.scrollTo(list(), { 0, 100000 }));
    ASSERT_TRUE(ui.screenshotNamed("feed-6-h5-articles"));
}

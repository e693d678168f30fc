/*
 * Checks how a game's discount fields become short offer texts, how these are laid out on coloured
 * lines, and how the discount page lists the games as cards. The plain tests run one record
 * through DiscountOffers. The page tests place the view over a fake server and load it by placing
 * it, by a direct request, by the mode notice or by a pull, then read the cards and the empty
 * text. A reply has to be set before the load it is meant for.
 */
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/Utf16Text.h"
#include "game/JOVGameDetailVC.h"
#include "home/DiscountOffers.h"
#include "home/JOVTabGameDiscountCell.h"
#include "home/JOVTabGameDiscountView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/RefreshControl.h"
#include "tests/home/DiscoveryTestSupport.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using namespace discovery_test;
using design::hex;
using design::w;

namespace {

// Builds one entry whose discounts are all "0", so it shows no offer until changes adds one. Its
// id is "7" plus the game id, 71003 for game 1003, so opening a game by the wrong field would be
// noticed.
nlohmann::json offer(const std::string& gameId, const std::string& name, nlohmann::json changes = nlohmann::json::object())
{
    nlohmann::json made { { "id", "7" + gameId }, { "game_id", gameId }, { "relation_game_name", name }, { "game_name", name },
        { "game_type_name", "角色扮演" }, { "icon", "" }, { "ratio", "0" }, { "first_discount", "0" }, { "continue_discount", "0" },
        { "bind_first_status", "0" }, { "bind_first_discount", "0" }, { "bind_continue_status", "0" },
        { "bind_continue_discount", "0" } };
    // An empty pair of braces arrives here as a null JSON value, not as an empty object, and
    // update throws on a null.
    if (changes.is_object())
        made.update(changes);
    return made;
}

// The last discount is a number while the others are strings; both forms have to give the same
// kind of text.
const nlohmann::json allFive { { "ratio", "5" }, { "first_discount", "9.5" }, { "bind_first_status", "1" },
    { "bind_first_discount", "4.5" }, { "bind_continue_status", "1" }, { "bind_continue_discount", "6" },
    { "continue_discount", 9.8 } };

std::vector<std::string> offerTexts(const nlohmann::json& changes)
{
    std::vector<std::string> texts;
    for (const auto& made : DiscountOffers::offersOf(JsonRecord::read<JOVWelfareListModel>(offer("1", "x", changes))))
        texts.push_back(made.text);
    return texts;
}

// The red runs of a line, as the texts they colour.
std::vector<std::string> redParts(const platform::graphics::AttributedString& line)
{
    std::vector<std::string> parts;
    for (const auto& run : line.runs()) {
        // A run's range counts UTF-16 units, so the text is cut by those and not by bytes: 9.50折
        // is five units but seven bytes in UTF-8.
        if (run.attributes.color == hex(DiscountOffers::valueColor))
            parts.push_back(Utf16Text::substring(line.text(), run.range.location, run.range.length));
    }
    return parts;
}

class DiscountPageTest : public DiscoveryTest {
protected:
    JOVTabGameDiscountCell& cellAt(JOVTabGameDiscountView& page, int item)
    {
        page.collectionView->layoutIfNeeded();
        auto* cell = dynamic_cast<JOVTabGameDiscountCell*>(page.collectionView->cellForItemAt({ 0, item }));
        EXPECT_NE(cell, nullptr) << ui.outline();
        return *cell;
    }
};

} // namespace

TEST(DiscountOffers, EachOfferShowsOnlyUnderItsOwnCondition)
{
    using ::testing::ElementsAre;
    using ::testing::IsEmpty;
    EXPECT_THAT(offerTexts({}), IsEmpty());
    EXPECT_THAT(offerTexts({ { "ratio", "5" } }), ElementsAre("5.00% 返利"));
    EXPECT_THAT(offerTexts({ { "ratio", "" } }), IsEmpty());
    // Text without a number counts as no offer, just like "0", instead of showing 0.00%.
    EXPECT_THAT(offerTexts({ { "ratio", "abc" } }), IsEmpty());
    // The first-recharge discount shows whatever its status says; the bound-coin ones only with "1".
    EXPECT_THAT(offerTexts({ { "first_discount", "9.5" }, { "first_status", "0" } }), ElementsAre("9.50折 首充"));
    // Status "2" counts as off, so a bound-coin offer needs "1" itself and not just any nonzero
    // value.
    EXPECT_THAT(offerTexts({ { "bind_first_discount", "4.5" }, { "bind_first_status", "2" } }), IsEmpty());
    EXPECT_THAT(offerTexts({ { "bind_first_discount", "4.5" }, { "bind_first_status", "1" } }), ElementsAre("4.50折 首冲绑币"));
    EXPECT_THAT(offerTexts({ { "bind_continue_discount", "6" }, { "bind_continue_status", "1" } }), ElementsAre("6.00折 续冲绑币"));
    // The number is read from the front of the text: 9.8折 gives 9.8, and two decimals with the
    // unit make 9.80折.
    EXPECT_THAT(offerTexts({ { "continue_discount", "9.8折" } }), ElementsAre("9.80折 续充"));
    // The order of the offers is fixed: rebate, first recharge, bound coins for the first and for
    // later recharges, then the later recharge.
    EXPECT_THAT(offerTexts(allFive), ElementsAre("5.00% 返利", "9.50折 首充", "4.50折 首冲绑币", "6.00折 续冲绑币", "9.80折 续充"));
}

TEST(DiscountOffers, OffersFillTheLinesTwoByTwoWithEveryValueRed)
{
    using ::testing::ElementsAre;
    auto linesOf = [](const nlohmann::json& changes) {
        return DiscountOffers::linesOf(DiscountOffers::offersOf(JsonRecord::read<JOVWelfareListModel>(offer("1", "x", changes))));
    };
    EXPECT_TRUE(linesOf({}).empty());

    const auto five = linesOf(allFive);
    ASSERT_EQ(five.size(), 3u);
    EXPECT_EQ(five[0].text(), "5.00% 返利 | 9.50折 首充");
    EXPECT_EQ(five[1].text(), "4.50折 首冲绑币 | 6.00折 续冲绑币");
    EXPECT_EQ(five[2].text(), "9.80折 续充");
    EXPECT_THAT(redParts(five[0]), ElementsAre("5.00%", "9.50折"));
    EXPECT_THAT(redParts(five[2]), ElementsAre("9.80折"));
    // 5.00% fills indices 0 to 4 and the space index 5, so index 6 is the first character of the
    // label, which keeps the line's colour.
    EXPECT_EQ(five[0].attributesAt(6).color, hex(DiscountOffers::lineColor));

    // Only a later-recharge discount: it alone, on the first line.
    const auto one = linesOf({ { "continue_discount", "9.6" } });
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].text(), "9.60折 续充");

    // Two equal values are both red, the second found in its own part of the line.
    const auto same = linesOf({ { "first_discount", "9" }, { "continue_discount", "9" } });
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].text(), "9.00折 首充 | 9.00折 续充");
    EXPECT_THAT(redParts(same[0]), ElementsAre("9.00折", "9.00折"));

    // counts[n] is the number of lines for n offers, half of n rounded up: 3 offers need 2 lines,
    // 5 need 3.
    const std::size_t counts[] = { 0, 1, 1, 2, 2, 3 };
    nlohmann::json growing = nlohmann::json::object();
    const std::pair<const char*, const char*> steps[] = { { "ratio", "5" }, { "first_discount", "9" },
        { "bind_first_discount", "4" }, { "bind_continue_discount", "6" }, { "continue_discount", "9.5" } };
    // Both statuses are on from the start, so each step below adds exactly one offer. While the
    // discounts are still "0" they show nothing, which the first check confirms.
    growing["bind_first_status"] = "1";
    growing["bind_continue_status"] = "1";
    EXPECT_EQ(linesOf(growing).size(), counts[0]);
    for (std::size_t step = 0; step < 5; ++step) {
        growing[steps[step].first] = steps[step].second;
        EXPECT_EQ(linesOf(growing).size(), counts[step + 1]) << step + 1 << " offers";
    }
}

TEST_F(DiscountPageTest, ListsTheGamesTwoCardsARowAndOpensTheTappedOne)
{
    for (const auto& profile : { platform::core::DeviceProfile::homeIndicator(), platform::core::DeviceProfile::classic() }) {
        SCOPED_TRACE(profile.screenWidth);
        // The round before left a detail screen on top, so each profile gets a fresh stack. root
        // is replaced too, because place adds the page to it.
        root = std::make_shared<ViewController>();
        navigation = std::make_shared<NavigationController>(root);
        ui.boot(navigation, profile);
        // Without this the second round would also count the first round's request.
        env.server().clearRequests();
        answer(JOVTabGameDiscountView::listPath,
            okReply({ offer("1001", "剑侠风云", allFive), offer("1003", "三国霸业", { { "ratio", "8" } }), offer("1004", "仙灵奇缘") }));
        auto page = place<JOVTabGameDiscountView>();
        ASSERT_EQ(requestsTo(JOVTabGameDiscountView::listPath), 1u);
        ASSERT_EQ(page->dataListArr.size(), 3u);
        EXPECT_TRUE(page->emptyLab->isHidden());
        auto& list = *page->collectionView;
        const Rect first = list.rectForItem({ 0, 0 });
        const Rect second = list.rectForItem({ 0, 1 });
        EXPECT_DOUBLE_EQ(first.y(), second.y());
        // Items 0 and 1 share a top edge and item 2 starts below item 0, so a row holds two cards.
        EXPECT_GT(list.rectForItem({ 0, 2 }).y(), first.maxY());
        EXPECT_NEAR(first.x(), w(35), 1e-9);

        auto& card = cellAt(*page, 0);
        EXPECT_EQ(card.game_nameLab().text(), "剑侠风云");
        EXPECT_EQ(card.typeLab().text(), "角色扮演");
        EXPECT_FALSE(card.offerLine(2).isHidden());
        auto& plain = cellAt(*page, 2);
        for (std::size_t line = 0; line < 3; ++line)
            EXPECT_TRUE(plain.offerLine(line).isHidden()) << line;

        ui.screenshotNamed(profile.safeArea.bottom > 0 ? "discount-page" : "discount-page-classic");
        ASSERT_TRUE(ui.tap(cellAt(*page, 1)));
        ui.pump();
        auto* detail = dynamic_cast<JOVGameDetailVC*>(ui.topScreen());
        ASSERT_NE(detail, nullptr) << ui.outline();
        // 1003 is the game id; the entry's own id is 71003.
        EXPECT_EQ(detail->game_id(), "1003");
    }
}

TEST_F(DiscountPageTest, AReusedCardDropsTheOffersOfItsLastGame)
{
    JOVTabGameDiscountCell card;
    card.setTabGameDiscountCellWithModel(JsonRecord::read<JOVWelfareListModel>(offer("1", "a", allFive)));
    EXPECT_EQ(card.offerLine(2).text(), "9.80折 续充");
    // The second game has no offers, so nothing overwrites the old lines by itself. They must be
    // emptied as well as hidden.
    card.setTabGameDiscountCellWithModel(JsonRecord::read<JOVWelfareListModel>(offer("2", "b")));
    for (std::size_t line = 0; line < 3; ++line) {
        EXPECT_TRUE(card.offerLine(line).isHidden()) << line;
        EXPECT_EQ(card.offerLine(line).text(), "") << line;
    }
}

TEST_F(DiscountPageTest, AnyReplyReplacesTheListAndNothingShowsTheEmptyText)
{
    answer(JOVTabGameDiscountView::listPath, okReply({ offer("1001", "剑侠风云", allFive) }));
    auto page = place<JOVTabGameDiscountView>();
    ASSERT_EQ(page->dataListArr.size(), 1u);

    // Four replies without a usable game: an error code, data that is an object, a list with no
    // record in it, and a body that is no object.
    const nlohmann::json failures[] = {
        { { "code", 500 }, { "msg", "服务器忙" } },
        okReply(nlohmann::json::object()),
        okReply({ 1, "two", nullptr }),
        nlohmann::json::array({ 1, 2 }),
    };
    for (const auto& body : failures) {
        SCOPED_TRACE(body.dump());
        // Loads one game again in each round, so an empty list afterwards must come from the bad
        // reply and not from the round before.
        answer(JOVTabGameDiscountView::listPath, okReply({ offer("1001", "剑侠风云", allFive) }));
        page->requestForkGameDiscountGame();
        ui.pump();
        ASSERT_FALSE(page->collectionView->isHidden());
        answer(JOVTabGameDiscountView::listPath, body);
        page->requestForkGameDiscountGame();
        ui.pump();
        EXPECT_TRUE(page->dataListArr.empty());
        // The grid stays visible with no items because a pull-down needs it.
        EXPECT_FALSE(page->collectionView->isHidden());
        EXPECT_EQ(page->collectionView->itemCount(0), 0);
        EXPECT_FALSE(page->emptyLab->isHidden());
        EXPECT_EQ(page->emptyLab->text(), "暂无折扣");
        EXPECT_EQ(toast(), "");
    }
    // A failure in transport ends like the bad replies above: the empty text and no toast, where
    // the category page would show one.
    env.server().route(JOVTabGameDiscountView::listPath, platform::testing::FakeReply::transportFailure());
    page->requestForkGameDiscountGame();
    ui.pump();
    EXPECT_FALSE(page->emptyLab->isHidden());
    EXPECT_EQ(toast(), "");
}

TEST_F(DiscountPageTest, TheModeNoticeAsksAgainAndOnlyTheNewestReplyCounts)
{
    answer(JOVTabGameDiscountView::listPath, okReply({ offer("1001", "剑侠风云") }));
    auto page = place<JOVTabGameDiscountView>();
    env.server().setHoldsReplies(true);
    answer(JOVTabGameDiscountView::listPath, okReply({ offer("1002", "萌宠消消乐"), offer("1006", "天天钓鱼") }));
    platform::core::NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    ui.pump();
    answer(JOVTabGameDiscountView::listPath, okReply({ offer("1003", "三国霸业") }));
    platform::core::NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    ui.pump();
    // Each notice sends its own request, even while one is still open. Index 0 holds games 1002
    // and 1006, index 1 holds 1003.
    ASSERT_EQ(env.server().heldReplyCount(JOVTabGameDiscountView::listPath), 2u);
    // Until a reply comes the old offers stay.
    EXPECT_EQ(page->dataListArr.front().game_id, Text("1001"));

    // The newer reply arrives first, and the older one after it must not bring its two games into
    // the list.
    env.server().deliverHeldReply(JOVTabGameDiscountView::listPath, 1);
    ui.pump();
    env.server().deliverHeldReply(JOVTabGameDiscountView::listPath, 0);
    ui.pump();
    ASSERT_EQ(page->dataListArr.size(), 1u);
    EXPECT_EQ(page->dataListArr.front().game_id, Text("1003"));
}

// A failed first load leaves "暂无折扣" over the grid, which a pull-down loads again.
TEST_F(DiscountPageTest, ThePageCanBePulledDownAfterAFailedFirstLoad)
{
    env.server().route(JOVTabGameDiscountView::listPath, platform::testing::FakeReply::transportFailure());
    auto page = place<JOVTabGameDiscountView>();
    ASSERT_NE(ui.findText("暂无折扣"), nullptr) << ui.outline();

    answer(JOVTabGameDiscountView::listPath, okReply({ offer("1001", "剑侠风云") }));
    // A negative offset drags the grid down past its top; twice the control's height is enough to
    // start a refresh.
    ASSERT_TRUE(ui.scrollTo(*page->collectionView, { 0, -2 * platform::ui::RefreshControl::defaultHeight }));
    ui.pump();
    EXPECT_TRUE(page->emptyLab->isHidden());
    EXPECT_NE(ui.findText("剑侠风云"), nullptr) << ui.outline();
}

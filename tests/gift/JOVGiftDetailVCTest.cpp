/*
 * Drives the page of one gift pack from loading through claiming to copying the code, against a
 * fake server. The fixture routes an unclaimed pack and a successful claim, and open() pushes a
 * page onto the first tab and pumps. A claim leads to a second pack request, and that reply, not
 * the claim's, turns the page to its claimed form, so tests change the pack's route before the
 * claim is answered. Where the order of replies matters, they are held and delivered by index, and
 * counts of requests show what the page sent.
 */
#include "foundation/ui/DesignUnits.h"
#include "gift/JOVGiftDetailCell.h"
#include "gift/JOVGiftDetailVC.h"
#include "gift/JOVMyGiftVC.h"
#include "gift/JOVReceiveSucView.h"
#include "platform/core/Pasteboard.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/gift/GiftListTest.h"
#include "tests/support/LostAnswers.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using namespace gift_test;
using design::h;
using design::hex;
using design::w;
using platform::core::Pasteboard;
using platform::testing::FakeReply;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// The base is an unclaimed VIP 3 pack with 4 of 12 codes left. Entries in changes replace those of
// the same key, and a nullptr there makes the value JSON null and does not remove the key.
nlohmann::json detailPack(nlohmann::json changes = nlohmann::json::object())
{
    nlohmann::json made { { "gift_id", "5002" }, { "game_id", "1001" }, { "game_name", "剑侠风云" }, { "giftbag_name", "至尊礼包" },
        { "competence", "VIP3及以上玩家" }, { "digest", "元宝×888、强化石×50、专属称号「剑指苍穹」" },
        { "desribe", "进入游戏后点击右上角「福利」-「兑换码」，输入激活码即可领取。每个角色限兑换一次，兑换后请在背包中查看。" },
        { "notice", "仅限VIP3及以上玩家领取，每个账号限领一次。" }, { "start_time", "2024-01-01" }, { "end_time", "2030-12-31" },
        { "remain_num", "4" }, { "novice_num", "12" }, { "vip", "3" }, { "received", "0" }, { "novice", "" }, { "icon", "" } };
    made.update(changes);
    return made;
}

class GiftDetailVCTest : public GiftListTest {
protected:
    // Both routes are set before a page exists, so a test that cares about neither can just call
    // open(). Setting a route again changes what later requests get.
    GiftDetailVCTest()
    {
        answerDetail(detailPack());
        answerClaim(reply(200, { { "novice", "JXZZ-3TL2-ZHDF" } }, "领取成功"));
    }

    void answerDetail(const nlohmann::json& pack)
    {
        env.server().route(JOVGiftDetailVC::detailPath, FakeReply::json(reply(200, pack, "获取成功")));
    }

    // Each call makes a new page and replaces the old one in the fixture, so a reference from an
    // earlier call must not be used after the next. withCallback set to false stands for an opener
    // that gives the page no callback.
    JOVGiftDetailVC& open(const std::string& giftId = "5002", bool withCallback = true)
    {
        page = std::make_shared<JOVGiftDetailVC>();
        page->setGift_id(giftId);
        if (withCallback)
            page->setBlock([this] { callbacks.push_back(requestsTo(JOVGiftDetailVC::detailPath)); });
        firstTab->pushViewController(page, true);
        ui.pump();
        return *page;
    }

    JOVGiftDetailCell& cellAt(int section, int row)
    {
        // Layout runs first so that the table has its cells in place, also right after a reload or
        // a scroll. This overload hides the inherited cellAt(), which works on the gift list's
        // cells.
        page->tableView->layoutIfNeeded();
        auto* cell = dynamic_cast<JOVGiftDetailCell*>(page->tableView->cellForRowAt({ section, row }));
        EXPECT_NE(cell, nullptr) << ui.outline();
        return *cell;
    }

    // Section 0 holds the pack: row 0 has the name, the share left and the button, and row 1
    // exists only once a code is shown. Section 1 holds the text blocks.
    Button& claimButton() { return cellAt(0, 0).receiveBtn(); }
    std::string remainingText() { return cellAt(0, 0).remain_numLab().text(); }
    std::size_t detailRequests() { return requestsTo(JOVGiftDetailVC::detailPath); }

    std::shared_ptr<JOVGiftDetailVC> page;
    // How many pack requests had been sent each time the opener's callback ran.
    std::vector<std::size_t> callbacks;
};

} // namespace

TEST_F(GiftDetailVCTest, ShowsThePackAndItsBlocksInTheirOrderEachFittedToItsText)
{
    auto& detail = open();
    ASSERT_EQ(detailRequests(), 1u);
    EXPECT_EQ(env.server().requestsTo(JOVGiftDetailVC::detailPath)[0].field("gift_id"), "5002");
    EXPECT_EQ(detail.bTitleLab->text(), "礼包");
    EXPECT_EQ(detail.bTitleLab->textAlignment(), platform::graphics::TextAlignment::left);
    auto* record = ui.findText("领取记录");
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(record->frameInWindow().maxX(), 375, 0.01);

    EXPECT_THAT(detail.dataArr, ElementsAre("使用期限", "兑换资格", "礼包内容", "使用说明", "注意事项"));
    // The heights run parallel to the headings, one for each, so row i of section 1 takes its
    // height from cellHArr[i].
    ASSERT_EQ(detail.cellHArr.size(), detail.dataArr.size());
    EXPECT_EQ(cellAt(0, 0).nameLab().text(), "剑侠风云至尊礼包");
    // 4 of 12 is 0.3333, shown as 33.33%.
    EXPECT_EQ(remainingText(), "剩余 33.33%");
    // Index 3 is the first character after the two of "剩余" and the blank, so the colour is that of
    // the number.
    EXPECT_EQ(cellAt(0, 0).remain_numLab().attributedText()->attributesAt(3).color, hex("#2089FE"));
    EXPECT_EQ(detail.tableView->rowCount(0), 1) << "no code row before a claim";
    EXPECT_EQ(ui.findText("复制"), nullptr);

    const auto validity = cellAt(1, 0).contentLab().attributedText();
    ASSERT_TRUE(validity);
    EXPECT_EQ(validity->text(), "使用期限\n有效期：2024-01-01至2030-12-31");
    // The heading keeps the label's colour and is spaced further from its value than the value's lines.
    EXPECT_EQ(validity->attributesAt(0).color, std::nullopt);
    // The heading's four characters take indexes 0 to 3 and the line break 4, so index 5 is the
    // first character of the value.
    EXPECT_EQ(validity->attributesAt(5).color, hex("#949494"));
    EXPECT_EQ(validity->attributesAt(0).paragraph->lineSpacing, h(24));
    EXPECT_EQ(validity->attributesAt(5).paragraph->lineSpacing, h(10));

    // Every block's label is as tall as its whole text, and its row 50 design pixels taller.
    for (int row = 0; row < static_cast<int>(detail.dataArr.size()); ++row) {
        SCOPED_TRACE(detail.dataArr[static_cast<std::size_t>(row)]);
        // The offset is capped at the content height less the table's height, because the last
        // rows cannot be scrolled up to the top edge, and it is kept from going below 0 for
        // content shorter than the table.
        ASSERT_TRUE(ui.scrollTo(*detail.tableView, { 0, std::min(detail.tableView->rectForRow({ 1, row }).y(),
                                                             std::max(0.0, detail.tableView->contentSize().height - detail.tableView->frame().height())) }));
        auto& label = cellAt(1, row).contentLab();
        const double height = detail.cellHArr[static_cast<std::size_t>(row)];
        EXPECT_NEAR(detail.tableView->rectForRow({ 1, row }).height(), height, 1e-9);
        EXPECT_NEAR(label.frame().height(), height - h(50), 1e-9);
        // Measures the same text again at the label's width without giving a height, so a label
        // that cut its text off would come out shorter than this.
        const auto whole = platform::graphics::TextLayout::measure(label.displayedText(), label.layoutOptions({ label.frame().width(), 0 }));
        EXPECT_NEAR(label.frame().height(), whole.height, 1e-9);
        EXPECT_GT(height - h(50), h(100) - h(50) - 1) << "never the fixed 100 design pixels of a first guess";
    }
    ASSERT_TRUE(ui.scrollTo(*detail.tableView, { 0, 0 }));
    ui.screenshotNamed("gift-detail");
}

TEST_F(GiftDetailVCTest, APackWithoutTextsShowsOnlyItsValidityAndOneThatNeverEndsSaysSo)
{
    // An empty text and a null both drop their block, while the validity block stays. An end time
    // of "0" stands for no end and is worded "永久".
    answerDetail(detailPack({ { "competence", "" }, { "digest", nullptr }, { "desribe", "" }, { "end_time", "0" } }));
    auto& detail = open();
    EXPECT_THAT(detail.dataArr, ElementsAre("使用期限", "注意事项"));
    answerDetail(detailPack({ { "competence", "" }, { "digest", "" }, { "desribe", "" }, { "notice", "" }, { "end_time", "0" } }));
    // Loads again on the same page, so the check also shows that the block list is rebuilt and not
    // added to.
    detail.requestForkGiftGiftDetail();
    ui.pump();
    EXPECT_THAT(detail.dataArr, ElementsAre("使用期限"));
    EXPECT_EQ(cellAt(1, 0).contentLab().attributedText()->text(), "使用期限\n有效期：2024-01-01至永久");
}

TEST_F(GiftDetailVCTest, TheShareLeftIsCutBeforeItIsRoundedAndNeverNotANumber)
{
    auto& detail = open();
    // The cases fit a share cut to four significant digits and then rounded to two decimals of a
    // percent: 2 of 3 is cut to 0.6666 and shows 66.66, while 2 of 30 is cut to 0.06666, which is
    // 6.666 and shows 6.67. A total of 0, or one without a number, gives 0.00 where a division
    // would not, and a share above 100 is not capped.
    const struct {
        nlohmann::json remain;
        nlohmann::json total;
        const char* shown;
    } cases[] = {
        { "2", "3", "剩余 66.66%" }, { "1", "7", "剩余 14.28%" }, { "2", "30", "剩余 6.67%" }, { "1", "8", "剩余 12.50%" },
        { "0", "5", "剩余 0.00%" }, { "3", "3", "剩余 100.00%" }, { "150", "100", "剩余 150.00%" }, { 2, 3, "剩余 66.66%" },
        { "5", "0", "剩余 0.00%" }, { "5", "", "剩余 0.00%" }, { "5", nullptr, "剩余 0.00%" }, { "5", "many", "剩余 0.00%" },
    };
    for (const auto& [remain, total, shown] : cases) {
        SCOPED_TRACE(remain.dump() + " of " + total.dump());
        answerDetail(detailPack({ { "remain_num", remain }, { "novice_num", total } }));
        detail.requestForkGiftGiftDetail();
        ui.pump();
        EXPECT_EQ(remainingText(), shown);
    }
}

TEST_F(GiftDetailVCTest, TheClaimButtonIsGatedOnlyForALoggedInUserBelowThePacksLevel)
{
    // The gate needs both a login and a level below the pack's. An empty or null pack level counts
    // as 0, so even a VIP 0 user passes. With nobody logged in the button stays enabled, because
    // its tap has to lead to the login.
    const struct {
        const char* name;
        bool loggedIn;
        const char* userLevel;
        nlohmann::json packLevel;
        bool gated;
    } cases[] = {
        { "level 2 for a VIP 3 pack", true, "2", "3", true },
        { "level 3 for a VIP 3 pack", true, "3", "3", false },
        { "any level for a pack without one", true, "0", "", false },
        { "a null level", true, "0", nullptr, false },
        { "nobody logged in", false, "0", "3", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored login outlives a round, so it is cleared first. Otherwise the round without a
        // login would run with the one before.
        JOVLoginInfoTools::removeLoginInfo();
        if (c.loggedIn)
            logIn("tk1", c.userLevel);
        answerDetail(detailPack({ { "vip", c.packLevel } }));
        open();
        auto& button = claimButton();
        EXPECT_FALSE(button.isHidden());
        EXPECT_EQ(button.isEnabled(), !c.gated);
        EXPECT_EQ(button.titleColor(ControlState::normal), hex(c.gated ? "#999999" : "#ffffff"));
        EXPECT_EQ(button.backgroundColor(), hex(c.gated ? "#E2E2E2" : "#2089FE"));
        // Takes this round's page off the stack, so that the next one is again pushed onto the
        // root alone.
        firstTab->popToRootViewController(false);
        ui.pump();
    }

    // Logged out, the tap leads to the login and claims nothing.
    JOVLoginInfoTools::removeLoginInfo();
    open();
    ASSERT_TRUE(ui.tap(claimButton()));
    EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
    EXPECT_EQ(requestsTo(JOVGiftDetailVC::claimPath), 0u);
}

TEST_F(GiftDetailVCTest, AClaimShowsThePopUpAsksForThePackAgainAndRunsTheCallbackRightAfterSending)
{
    logIn("tk1", "5");
    open();
    // Holding starts only after open(), so the first load is already answered and the claim is the
    // first reply in the queue.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(claimButton()));
    ASSERT_TRUE(ui.tap(claimButton()));
    ASSERT_EQ(requestsTo(JOVGiftDetailVC::claimPath), 1u) << "a second tap while the claim is out sends nothing";
    EXPECT_EQ(env.server().requestsTo(JOVGiftDetailVC::claimPath)[0].field("gift_id"), "5002");
    // The pack's route must change before the claim's reply is delivered, as that reply makes the
    // page ask for the pack.
    answerDetail(detailPack({ { "received", "1" }, { "novice", "JXZZ-3TL2-ZHDF" }, { "remain_num", "3" } }));
    env.server().deliverHeldReply(0);
    ui.pump();
    auto* popUp = ui.find<JOVReceiveSucView>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->noviceStr(), Text("JXZZ-3TL2-ZHDF"));
    EXPECT_EQ(detailRequests(), 2u);
    // The callback recorded 2, so the second pack request had already been sent when it ran. The
    // one reply still held is that request's, so the callback did not wait for it.
    EXPECT_THAT(callbacks, ElementsAre(2u)) << "once, when the new request had gone and before its reply";
    EXPECT_EQ(env.server().heldReplyCount(), 1u);
    ui.screenshotNamed("gift-detail-claim-pop-up");

    // The pack's reply turns the page to its claimed form: the code row instead of the button.
    env.server().setHoldsReplies(false);
    // The claim's reply has left the queue, so index 0 is now the pack's.
    env.server().deliverHeldReply(0);
    ui.pump();
    ASSERT_TRUE(ui.tapText("关闭"));
    EXPECT_EQ(page->tableView->rowCount(0), 2);
    EXPECT_TRUE(claimButton().isHidden());
    // The new pack has 3 of 12 left, which is 25%.
    EXPECT_EQ(remainingText(), "剩余 25.00%");
    auto& code = cellAt(0, 1).noviceLab();
    EXPECT_EQ(code.text(), "激活码：JXZZ-3TL2-ZHDF");
    EXPECT_EQ(code.attributedText()->attributesAt(0).color, std::nullopt);
    EXPECT_EQ(code.textColor(), hex("#949494"));
    // The prefix "激活码：" is four characters long, so index 4 is where the code begins. The prefix
    // has no colour of its own and takes the label's.
    EXPECT_EQ(code.attributedText()->attributesAt(4).color, hex("#444444"));
    ui.screenshotNamed("gift-detail-claimed");
}

TEST_F(GiftDetailVCTest, AClaimWithoutACodeStillReloadsAndCallsBackButARefusalOnlySaysWhy)
{
    logIn("tk1", "5");
    open();
    // The claim succeeds but brings no code, so there is nothing for a pop-up to show. The reload
    // and the callback do not depend on the code.
    answerClaim(reply(200, { { "novice", nullptr } }));
    ASSERT_TRUE(ui.tap(claimButton()));
    EXPECT_EQ(ui.find<JOVReceiveSucView>(), nullptr);
    EXPECT_EQ(detailRequests(), 2u);
    EXPECT_THAT(callbacks, ElementsAre(2u));

    answerClaim(reply(0, {}, "礼包已领完"));
    // The pack's route still gives an unclaimed pack, so after the reload the button is there to
    // be tapped again. The refusal must leave both counts as they were.
    ASSERT_TRUE(ui.tap(claimButton()));
    EXPECT_EQ(toast(), "礼包已领完");
    EXPECT_EQ(detailRequests(), 2u);
    EXPECT_EQ(callbacks.size(), 1u);
}

// A time-out after the server handed out the code: the page asks for the pack, which shows the code
// row, and the opener's list is asked again as after a claim; the code the pack shows comes in the
// pop-up, as the claim's answer would have brought it, and no failure is told.
TEST_F(GiftDetailVCTest, AClaimWhoseAnswerWasLostShowsThePackAsTheServerHoldsIt)
{
    logIn("tk1", "5");
    open();
    // The handler changes the pack to claimed and only then reports the time-out, as a server
    // would that granted the claim but whose answer never arrived.
    env.server().route(JOVGiftDetailVC::claimPath, [this](const platform::testing::FakeRequest&) {
        answerDetail(detailPack({ { "received", "1" }, { "novice", "JXZZ-3TL2-ZHDF" } }));
        return FakeReply::transportFailure(platform::net::TransportError::Kind::timedOut, "The request timed out.");
    });
    ASSERT_TRUE(ui.tap(claimButton()));
    ui.pump();
    EXPECT_EQ(toast(), "");
    auto* shown = ui.find<JOVReceiveSucView>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->noviceStr(), Text("JXZZ-3TL2-ZHDF"));
    EXPECT_EQ(detailRequests(), 2u);
    EXPECT_THAT(callbacks, ElementsAre(2u));
    EXPECT_TRUE(claimButton().isHidden());
    EXPECT_EQ(cellAt(0, 1).noviceLab().text(), "激活码：JXZZ-3TL2-ZHDF");
}

// Whatever a lost claim's answer was, the pack asked for next shows it as the server holds it, and
// until the pack is in, "领取" sends nothing more.
TEST_F(GiftDetailVCTest, ALostClaimClaimsNothingMoreUntilThePackIsIn)
{
    logIn("tk1", "5");
    // Each kind of lost answer is tried twice, with the claim granted and not granted. The page
    // cannot tell the two apart from the answer, only from the pack it loads next.
    for (const auto& lost : lostAnswers()) {
        for (const bool claimed : { true, false }) {
            SCOPED_TRACE(lost.what + (claimed ? ", claimed" : ", not claimed"));
            answerDetail(detailPack());
            open();
            // The handler refers to this round's loop variables, so it may run only within the
            // round. The next round sets its own route before it taps.
            env.server().route(JOVGiftDetailVC::claimPath, [&](const platform::testing::FakeRequest&) {
                if (claimed)
                    answerDetail(detailPack({ { "received", "1" }, { "novice", "JXZZ-3TL2-ZHDF" } }));
                return lost.reply;
            });
            // Forgets the load made by open(), so the counts below start with the claim.
            env.server().clearRequests();
            env.server().setHoldsReplies(true);
            ASSERT_TRUE(ui.tap(claimButton()));
            // Picks the reply by path, so the index counts only among the claim's held replies.
            env.server().deliverHeldReply(JOVGiftDetailVC::claimPath, 0);
            ui.pump();
            EXPECT_EQ(toast(), "") << "nothing is told before the pack";
            ASSERT_EQ(env.server().heldReplyCount(JOVGiftDetailVC::detailPath), 1u);
            // The pack's reply is still held, so the page does not yet know whether the claim went
            // through. A second claim now could follow one that was granted.
            ASSERT_TRUE(ui.tap(claimButton()));
            EXPECT_EQ(requestsTo(JOVGiftDetailVC::claimPath), 1u) << "nothing more goes before the pack";

            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply(JOVGiftDetailVC::detailPath, 0);
            ui.pump();
            EXPECT_EQ(claimButton().isHidden(), claimed);
            // The failure is told only once the pack has come in unclaimed. If the pack turns out
            // claimed, the pop-up takes the toast's place.
            EXPECT_EQ(toast(), claimed ? "" : lost.toast);
            EXPECT_EQ(ui.find<JOVReceiveSucView>() != nullptr, claimed);
            if (auto* popUp = ui.find<JOVReceiveSucView>())
                popUp->clickExitBtn();
            if (!claimed) {
                // Lets the toast pass before the second attempt.
                ui.advance(1.1);
                ASSERT_TRUE(ui.tap(claimButton()));
                EXPECT_EQ(requestsTo(JOVGiftDetailVC::claimPath), 2u) << "the user may try again";
            }
            // The second attempt is lost as well and may toast again, so time passes once more
            // before the next round expects no toast.
            ui.advance(1.1);
            firstTab->popToRootViewController(false);
            ui.pump();
        }
    }
}

TEST_F(GiftDetailVCTest, OpenedFromTheSearchAClaimRunsNoCallback)
{
    logIn("tk1", "5");
    // No callback is set here, so a claim that ran it without looking would fail. The pop-up and
    // the reload must come all the same.
    open("5002", false);
    ASSERT_TRUE(ui.tap(claimButton()));
    EXPECT_NE(ui.find<JOVReceiveSucView>(), nullptr);
    EXPECT_EQ(detailRequests(), 2u);
}

TEST_F(GiftDetailVCTest, APageWithoutAPackIdAsksNothingAndItsClaimSaysThePackIsWrong)
{
    // The login is needed to get to the check of the id, since without one the tap would lead to
    // the login page instead.
    logIn();
    auto& detail = open("");
    EXPECT_EQ(detailRequests(), 0u);
    // Without a pack not even the validity block is listed, and the share falls back to 0.00%
    // instead of dividing by a missing total.
    EXPECT_THAT(detail.dataArr, ElementsAre());
    EXPECT_EQ(remainingText(), "剩余 0.00%");
    ASSERT_TRUE(ui.tap(claimButton()));
    EXPECT_EQ(toast(), "礼包信息有误，请稍后再试~");
    EXPECT_EQ(requestsTo(JOVGiftDetailVC::claimPath), 0u);
}

TEST_F(GiftDetailVCTest, OnlyTheNewestPackReplyIsShown)
{
    logIn("tk1", "5");
    // Set before open(), so that the first load is held too and both pack requests are on their
    // way together.
    env.server().setHoldsReplies(true);
    open();
    // The claim goes out while the first load is still on its way: ask for the pack again by hand.
    answerDetail(detailPack({ { "received", "1" }, { "novice", "JXZZ-3TL2-ZHDF" } }));
    page->requestForkGiftGiftDetail();
    ASSERT_EQ(env.server().heldReplyCount(), 2u);
    // Index 1 is the newer request, so the replies arrive in reverse order. The older one then
    // comes last and must not turn the page back to its unclaimed form.
    env.server().deliverHeldReply(1);
    ui.pump();
    EXPECT_EQ(page->tableView->rowCount(0), 2);
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(page->tableView->rowCount(0), 2) << "the first load's reply is dropped";
    EXPECT_EQ(page->detailModel()->received, Text("1"));
}

TEST_F(GiftDetailVCTest, CopyingPutsTheCodeOnThePasteboardOrSaysItFailedWhenThereIsNone)
{
    // A known text on the pasteboard makes a copy visible, and further down it shows that a failed
    // copy leaves the old content alone.
    Pasteboard::current().setString("before");
    answerDetail(detailPack({ { "received", "1" }, { "novice", "JXZZ-3TL2-ZHDF" } }));
    open();
    ASSERT_TRUE(ui.tapText("复制"));
    EXPECT_EQ(Pasteboard::current().string(), "JXZZ-3TL2-ZHDF");
    EXPECT_EQ(toast(), "已复制");
    ui.advance(1);

    Pasteboard::current().setString("before");
    // Here "received" is the number 1, which counts as claimed just like the text "1". The code
    // row therefore appears, though there is no code to put in it.
    answerDetail(detailPack({ { "received", 1 }, { "novice", nullptr } }));
    page->requestForkGiftGiftDetail();
    ui.pump();
    EXPECT_EQ(cellAt(0, 1).noviceLab().text(), "激活码：");
    ASSERT_TRUE(ui.tapText("复制"));
    EXPECT_EQ(toast(), "复制失败");
    EXPECT_EQ(Pasteboard::current().string(), "before");
}

TEST_F(GiftDetailVCTest, AFailedLoadSaysWhyAndKeepsThePage)
{
    auto& detail = open();
    // The second load is refused, so the five blocks and the name checked below can only come from
    // the first.
    env.server().route(JOVGiftDetailVC::detailPath, FakeReply::json(reply(0, {}, "礼包不存在")));
    detail.requestForkGiftGiftDetail();
    ui.pump();
    EXPECT_EQ(toast(), "礼包不存在");
    EXPECT_EQ(detail.dataArr.size(), 5u);
    EXPECT_EQ(cellAt(0, 0).nameLab().text(), "剑侠风云至尊礼包");
}

TEST_F(GiftDetailVCTest, TheClaimRecordNeedsALoginAndOpensTheUsersGifts)
{
    // The page of the user's gifts loads its list when opened, so this request gets an answer too,
    // with both lists empty.
    env.server().route("user/gift", FakeReply::json(userGifts(nlohmann::json::array(), nlohmann::json::array())));
    open();
    ASSERT_TRUE(ui.tapText("领取记录"));
    EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
    // Leaves the login page without logging in, so the pack's page is on top again for the second
    // tap.
    firstTab->popViewController(false);
    ui.pump();

    logIn();
    ASSERT_TRUE(ui.tapText("领取记录"));
    EXPECT_NE(dynamic_cast<JOVMyGiftVC*>(ui.topScreen()), nullptr);
    EXPECT_TRUE(firstTab->lastTransitionAnimated());
}

TEST_F(GiftDetailVCTest, APictureThatCannotLoadTurnsItsSquareDarker)
{
    // The pack's usual icon is empty, so this test needs an address of its own that answers with
    // 404.
    answerDetail(detailPack({ { "icon", "http://127.0.0.1:8650/images/gifts/missing.png" } }));
    env.server().route("images/gifts/missing.png", FakeReply::text("gone", 404));
    open();
    // Gives the picture's request time to fail before the colour is checked.
    ui.advance(1);
    EXPECT_EQ(cellAt(0, 0).iconView().backgroundColor(), hex("#E2E2E2"));
}

// The code on a pack's page is the login's: a log-out takes it off the page at once, the pack is asked
// for again as nobody's, and another login's own comes with its answer. Nothing of the first login can
// be copied meanwhile.
TEST_F(GiftDetailVCTest, AChangeOfLoginTakesTheCodeOffThePageAndAsksForThePackAgain)
{
    // The server answers by the token in the request, and the code carries that token, so the text
    // on the page tells whose pack it shows. A request without a token gets the unclaimed pack.
    env.server().route(JOVGiftDetailVC::detailPath, [](const platform::testing::FakeRequest& request) {
        const auto token = request.field("token");
        if (token.empty())
            return FakeReply::json(reply(200, detailPack(), "获取成功"));
        return FakeReply::json(reply(200, detailPack({ { "received", "1" }, { "novice", "CODE-" + token } }), "获取成功"));
    });
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tkA" }, { "user_id", "10001" } });
    // The login is stored and pumped before the page exists, so the count of 2 below is the first
    // load and the one after the log-out.
    ui.pump();
    open();
    ASSERT_NE(ui.findTextContaining("CODE-tkA"), nullptr);

    env.server().setHoldsReplies(true);
    JOVLoginInfoTools::removeLoginInfo();
    ui.pump();
    // The new pack's reply is still held, so the code can only have gone because of the log-out
    // itself, together with the copy button that would have used it.
    EXPECT_EQ(ui.findTextContaining("CODE-tkA"), nullptr);
    EXPECT_EQ(ui.findText("复制"), nullptr);
    EXPECT_EQ(detailRequests(), 2u);
    EXPECT_EQ(env.server().lastRequestTo(JOVGiftDetailVC::detailPath)->field("token"), "");
    env.server().deliverHeldReply(0);
    ui.pump();
    // The search is for the prefix alone, so it would find a code of either login. Nobody's pack
    // shows none.
    EXPECT_EQ(ui.findTextContaining("CODE-"), nullptr);

    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tkB" }, { "user_id", "10002" } });
    ui.pump();
    EXPECT_EQ(env.server().lastRequestTo(JOVGiftDetailVC::detailPath)->field("token"), "tkB");
    // The queue was emptied by the delivery before, so index 0 is the reply to the second login's
    // request.
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_NE(ui.findTextContaining("CODE-tkB"), nullptr);
    ASSERT_TRUE(ui.tapText("复制"));
    EXPECT_EQ(Pasteboard::current().string(), "CODE-tkB");
}

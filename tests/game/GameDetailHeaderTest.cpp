/*
 * Opens a game's detail page on a made-up record and checks what its header then shows: texts,
 * frames, screenshots, and the screen each tap leads to. The usual path is to edit the JSON from
 * nativeGame(), hand it to openWith(), and compare the laid-out view with lengths built from the
 * same w() and h() units. The page opened last is kept in m_detail, and header() and tagSlots()
 * read through it, so they need openWith() first. Pages are pushed on one shared navigation stack,
 * so a test that opens several records pops each page before opening the next.
 */
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVToolClass.h"
#include "game/JOVGameDetailHeaderView.h"
#include "game/JOVGameRebateVC.h"
#include "game/JOVPicScrollView.h"
#include "platform/graphics/Image.h"
#include "platform/host/WindowDriver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/game/GameDetailFixture.h"
#include "wallet/JOVGameCouponVC.h"
#include "wallet/JOVVIPVC.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using design::h;
using design::hex;
using design::w;

namespace {

// The header of a page opened on a record, and the finger's way into it.
class GameDetailHeaderTest : public GameDetailTest {
protected:
    // The answer must be in place before open(), which pushes the page and pumps the request
    // through. The returned view belongs to the page in m_detail, so a reference from an earlier
    // call should not be used after the next one.
    JOVGameDetailHeaderView& openWith(const nlohmann::json& game)
    {
        answerDetail(game);
        m_detail = open();
        return header();
    }

    // The layout pass comes first so that frames read from the result are current. After a refill,
    // call this again instead of reading frames through an older reference.
    JOVGameDetailHeaderView& header()
    {
        m_detail->headerView->layoutIfNeeded();
        return *m_detail->headerView;
    }

    static nlohmann::json gameWithTags(std::vector<std::string> tags)
    {
        auto game = nativeGame();
        game["tag_name"] = tags;
        return game;
    }

    // A type of "1" gives a narrow slot and "0" a wide one, as the test of slot sizes shows.
    static nlohmann::json shot(const std::string& url, const std::string& type = "0")
    {
        return { { "type", type }, { "url", url } };
    }

    // Goes through header() so that the labels are laid out before their frames are compared. The
    // order is left to right, and the pointers are only borrowed from the header.
    std::vector<Label*> tagSlots()
    {
        auto& view = header();
        return { view.tag_name1Lab.get(), view.tag_name2Lab.get(), view.tag_name3Lab.get() };
    }

    // The width a tag asks for: its text on one line in the slot's font, and 10 px of margin.
    static double wanted(const std::string& tag)
    {
        return JOVToolClass::sizeWithString(tag, platform::graphics::Font::system(design::whole(w(30))), {}).width + w(10);
    }

    // The budget of `count` tags on the 375-point screen of the tests.
    static double budget(int count) { return 375 - w(260) - w(178) - w(24) * (count - 1); }

    // The viewer lies over the page as an overlay, not on the navigation stack, so ui.topScreen()
    // would not find it. Null means that no viewer is open.
    JOVPicScrollView* viewer()
    {
        for (auto* overlay : ui.overlays()) {
            if (auto* found = dynamic_cast<JOVPicScrollView*>(overlay))
                return found;
        }
        return nullptr;
    }

    // Shared ownership keeps the page and its header alive after a pop, until the next openWith()
    // replaces it.
    std::shared_ptr<JOVGameDetailVC> m_detail;
};

} // namespace

TEST_F(GameDetailHeaderTest, TheCardShowsNameTagsTypeLineAndScore)
{
    auto game = gameWithTags({ "仙侠", "热血", "国风" });
    game["game_type_name"] = "角色扮演";
    game["dow_num"] = "125800";
    game["game_size"] = "1.2G";
    game["game_score"] = "9.2";
    auto& view = openWith(game);
    EXPECT_EQ(view.game_nameLab->text(), "剑侠风云");
    EXPECT_EQ(view.game_type_nameLab->text(), "角色扮演 | 125800人下载 | 1.2G");
    EXPECT_EQ(view.game_scoreLab->text(), "9.2");
    EXPECT_NE(ui.findText("评分", &view), nullptr);
    // One opening loads the icon once; a second request for the same picture would fail here.
    ASSERT_EQ(sent("icon.png").size(), 1u);

    const auto slots = tagSlots();
    const char* texts[] = { "仙侠", "热血", "国风" };
    // The expected left edge starts under the name and moves on by each tag's width plus a gap of
    // 14, so a wrong width shows up in the places of the tags after it as well.
    double left = view.game_nameLab->frame().x();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_TRUE(slots[i]->isEffectivelyVisible());
        EXPECT_EQ(slots[i]->text(), texts[i]);
        EXPECT_DOUBLE_EQ(slots[i]->frame().width(), wanted(texts[i]));
        EXPECT_DOUBLE_EQ(slots[i]->frame().x(), left);
        EXPECT_DOUBLE_EQ(slots[i]->frame().y(), view.game_nameLab->frame().maxY() + h(30));
        left += slots[i]->frame().width() + w(14);
    }
    // With tags the name keeps its place at the top and the type line rests 20 px below the icon.
    EXPECT_DOUBLE_EQ(view.game_nameLab->frame().y(), h(45));
    EXPECT_DOUBLE_EQ(view.game_type_nameLab->frame().maxY(), view.iconImgView->frame().maxY() + h(20));
}

TEST_F(GameDetailHeaderTest, WithoutTagsNameAndTypeLineFillTheCardUntilAFillBringsTags)
{
    auto& view = openWith(nativeGame());
    for (auto* slot : tagSlots())
        EXPECT_FALSE(slot->isEffectivelyVisible());
    // Without a row of tags the name sits at 80 instead of 45, and the type line ends level with
    // the icon instead of 20 below it.
    EXPECT_DOUBLE_EQ(view.game_nameLab->frame().y(), h(80));
    EXPECT_DOUBLE_EQ(view.game_type_nameLab->frame().maxY(), view.iconImgView->frame().maxY());

    // A later record with tags puts them back in their places rather than over the type line.
    answerDetail(gameWithTags({ "仙侠" }));
    // Asks for the record again and refills the same page, so the header has to undo the layout
    // without tags rather than start afresh. The new answer arrives only with the pump.
    m_detail->loadMore();
    ui.pump();
    EXPECT_DOUBLE_EQ(header().game_nameLab->frame().y(), h(45));
    EXPECT_DOUBLE_EQ(header().game_type_nameLab->frame().maxY(), header().iconImgView->frame().maxY() + h(20));
    EXPECT_LE(header().tag_name1Lab->frame().maxY(), header().game_type_nameLab->frame().y());
}

TEST_F(GameDetailHeaderTest, TheTagThatOverflowsIsCutToWhatIsLeftOrHiddenAndLaterOnesStayHidden)
{
    // Chinese characters of the slot's font are all one width, so tag lengths set where the budget
    // of three tags runs out.
    const std::string fourteen = "一二三四五六七八九十一二三四";
    const std::string nineteen = "一二三四五六七八九十一二三四五六七八九";
    const std::string ten = "一二三四五六七八九十";
    const double full = budget(3);
    // A cut tag shows only if the room left holds two characters, counted without the margin.
    // These two checks make sure that the chosen lengths still fall on either side of that bound,
    // so a change of font fails here and not as a puzzling layout error below.
    ASSERT_GT(full - wanted(fourteen), wanted("测试") - w(10)) << "the second tag keeps room to show";
    ASSERT_LT(full - wanted(nineteen), wanted("测试") - w(10)) << "the second tag keeps no room to show";
    struct Case {
        const char* name;
        std::vector<std::string> tags;
        std::vector<double> widths; // 0: hidden
    };
    // A tag that overflows ends the row: in the first case fourteen characters take their full
    // width, the next tag gets the rest, and nothing is left for the third. A tag that is merely
    // too short does not end it: in the last case the single character is hidden, yet the
    // two-character tag after it still shows at its full width.
    const Case cases[] = {
        { "the second cut to the rest", { fourteen, ten, "国风" }, { wanted(fourteen), full - wanted(fourteen), 0 } },
        { "the second's rest too narrow for two characters", { nineteen, "热血", "国风" }, { wanted(nineteen), 0, 0 } },
        { "the first wider than the budget", { nineteen + ten, "热血", "国风" }, { full, 0, 0 } },
        { "a one-character tag is narrower than two", { "新", "热血" }, { 0, wanted("热血"), 0 } },
    };
    for (const auto& [name, tags, widths] : cases) {
        SCOPED_TRACE(name);
        openWith(gameWithTags(tags));
        const auto slots = tagSlots();
        double left = header().game_nameLab->frame().x();
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(slots[i]->isEffectivelyVisible(), widths[i] > 0);
            if (widths[i] == 0)
                continue;
            // A cut tag keeps its whole text; only the label's frame gets narrower.
            EXPECT_EQ(slots[i]->text(), tags[i]);
            // Some of the expected widths come from a subtraction, so a tiny rounding difference
            // is allowed.
            EXPECT_NEAR(slots[i]->frame().width(), widths[i], 1e-9);
            // Shown tags follow one another 14 px apart, whatever was left out before them.
            EXPECT_DOUBLE_EQ(slots[i]->frame().x(), left);
            left = slots[i]->frame().maxX() + w(14);
        }
        // Takes this case's page off again, so that the next one is pushed straight onto the
        // opener.
        navigation->popViewController(false);
    }
}

TEST_F(GameDetailHeaderTest, AFourthTagIsDroppedAndTheThreeSlotsShowTheFirstThree)
{
    openWith(gameWithTags({ "仙侠", "热血", "国风", "武侠" }));
    const auto slots = tagSlots();
    EXPECT_EQ(slots[0]->text(), "仙侠");
    EXPECT_EQ(slots[1]->text(), "热血");
    EXPECT_EQ(slots[2]->text(), "国风");
    for (auto* slot : slots)
        EXPECT_TRUE(slot->isEffectivelyVisible());
    // The search is not limited to the slots, so the fourth tag must not turn up in another label
    // either.
    EXPECT_EQ(ui.findText("武侠"), nullptr);
}

TEST_F(GameDetailHeaderTest, TheTypeLineNamesPlayersOfH5GamesAndDownloadsAndSizeOfNativeOnes)
{
    struct Case {
        const char* sdkVersion;
        const char* type;
        const char* count;
        const char* size;
        const char* line;
    };
    // Version "3" adds the players and leaves out the size, "2" adds downloads and size, and "1"
    // adds neither. A part without text takes its separator with it, so a game with only a size
    // reads "300M" and not " | 300M".
    const Case cases[] = {
        { "3", "休闲益智", "12", "300M", "休闲益智 | 12人在玩" },
        { "2", "角色扮演", "12", "300M", "角色扮演 | 12人下载 | 300M" },
        { "1", "角色扮演", "12", "300M", "角色扮演" },
        { "2", "", "", "300M", "300M" },
        { "2", "角色扮演", "", "", "角色扮演" },
        { "", "", "12", "300M", "" },
    };
    for (const auto& [sdkVersion, type, count, size, line] : cases) {
        SCOPED_TRACE(line);
        auto game = nativeGame();
        game["sdk_version"] = sdkVersion;
        game["game_type_name"] = type;
        game["dow_num"] = count;
        game["game_size"] = size;
        EXPECT_EQ(openWith(game).game_type_nameLab->text(), line);
        navigation->popViewController(false);
    }
}

TEST_F(GameDetailHeaderTest, AnEntranceAloneIsCentredAndWithoutEntrancesTheScreenshotsMoveUp)
{
    struct Case {
        const char* discount;
        const char* coupon;
    };
    // All four combinations are tried, because one entrance alone keeps the screenshots where two
    // would, 188 below the card. Only the last case moves them up to 100.
    const Case cases[] = { { "1", "1" }, { "1", "0" }, { "0", "1" }, { "0", "0" } };
    for (const auto& [discount, coupon] : cases) {
        SCOPED_TRACE(std::string(discount) + coupon);
        auto game = nativeGame();
        game["discount_show_status"] = discount;
        game["coupon_show_status"] = coupon;
        auto& view = openWith(game);
        // The card is reached as the parent of baseView(), and the entrances and screenshots are
        // measured from its bottom edge.
        const Rect card = view.baseView().superview()->frame();
        const bool both = std::string(discount) == "1" && std::string(coupon) == "1";
        for (const auto& [entrance, shown, tag] : { std::tuple { view.discBtn(), std::string(discount) == "1", 0 },
                 std::tuple { view.couponBtn(), std::string(coupon) == "1", 1 } }) {
            // An entrance that is switched off must have no button at all; a hidden one would fail
            // here.
            ASSERT_EQ(entrance != nullptr, shown);
            if (!shown)
                continue;
            EXPECT_EQ(entrance->tag(), tag);
            EXPECT_DOUBLE_EQ(entrance->frame().y(), card.maxY() + h(30));
            EXPECT_DOUBLE_EQ(entrance->frame().width(), w(460));
            EXPECT_DOUBLE_EQ(entrance->frame().height(), h(122));
            if (!both) {
                EXPECT_DOUBLE_EQ(entrance->frame().midX(), 375.0 / 2);
            }
        }
        if (both) {
            EXPECT_DOUBLE_EQ(view.discBtn()->frame().x(), card.x());
            EXPECT_DOUBLE_EQ(view.couponBtn()->frame().maxX(), card.maxX());
        }
        const bool none = std::string(discount) != "1" && std::string(coupon) != "1";
        EXPECT_DOUBLE_EQ(view.screenScrollView->frame().y(), card.maxY() + (none ? h(100) : h(188)));
        // The header's height stays the same in all four cases: moving the screenshots up does not
        // shorten it.
        EXPECT_DOUBLE_EQ(view.frame().height(), h(1040));
        navigation->popViewController(false);
    }
    // Together: the screenshots move up by 88 px without entrances.
    EXPECT_DOUBLE_EQ(h(188) - h(100), h(88));
}

TEST_F(GameDetailHeaderTest, TheDiscountEntranceOpensTheRebatesWithoutALoginWhenTheSwitchIsOn)
{
    auto game = nativeGame();
    game["discount_show_status"] = "1";
    game["coupon_show_status"] = "1";
    auto& view = openWith(game);
    // The switch is stored after the page has opened, so the tap has to look it up at that moment
    // and not rely on a value read while opening.
    JOVLoginInfoTools::savekGameGetModel({ { "discount_entry", "1" } });

    ASSERT_TRUE(ui.tapTextOrName("detalis_entrance_discount"));
    auto* rebate = dynamic_cast<JOVGameRebateVC*>(ui.topScreen());
    ASSERT_NE(rebate, nullptr);
    EXPECT_EQ(rebate->game_id(), "1001");
    EXPECT_TRUE(navigation->lastTransitionAnimated());
    navigation->popViewController(false);

    // The coupons always ask for a login first, and open once logged in.
    ASSERT_TRUE(ui.tap(*view.couponBtn()));
    // The login page takes the place of the coupons, and popping it without logging in returns to
    // the detail page, where the same button is tried again.
    EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
    navigation->popViewController(false);
    logIn();
    ASSERT_TRUE(ui.tap(*view.couponBtn()));
    auto* coupons = dynamic_cast<JOVGameCouponVC*>(ui.topScreen());
    ASSERT_NE(coupons, nullptr);
    EXPECT_EQ(coupons->game_id(), "1001");
    EXPECT_NE(ui.findText("代金券"), nullptr);
}

TEST_F(GameDetailHeaderTest, WithTheSwitchOffTheDiscountEntranceLeadsToTheCouponsBehindTheLogin)
{
    auto game = nativeGame();
    game["discount_show_status"] = "1";
    auto& view = openWith(game);
    // A stored entry other than "1" counts as off. That is not the same as having no switches
    // stored, where the tap asks the server first, as the next test shows.
    for (const char* entry : { "0", "" }) {
        SCOPED_TRACE(entry);
        JOVLoginInfoTools::savekGameGetModel({ { "discount_entry", entry } });
        ASSERT_TRUE(ui.tap(*view.discBtn()));
        EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
        navigation->popViewController(false);
    }
    logIn();
    ASSERT_TRUE(ui.tap(*view.discBtn()));
    EXPECT_EQ(ui.topScreen()->className(), "JOVGameCouponVC");
}

TEST_F(GameDetailHeaderTest, BeforeTheSwitchesComeTheDiscountEntranceWaitsForThemAndOpensWhatTheySay)
{
    using platform::testing::FakeReply;
    auto game = nativeGame();
    game["discount_show_status"] = "1";
    auto& view = openWith(game);
    // The launch's request failed: none had come.
    env.server().route("game/getModel", FakeReply::transportFailure());
    ASSERT_TRUE(ui.tap(*view.discBtn()));
    // The single request comes from the tap, so opening the page did not ask for the switches. Its
    // failure leaves the user on the detail page with a message.
    EXPECT_EQ(sent("game/getModel").size(), 1u);
    EXPECT_EQ(toastText(), "盒子开小差啦");
    EXPECT_EQ(ui.topScreen(), m_detail.get());
    // Lets the first toast run out, since the check at the end expects none to be showing.
    ui.advance(1.1);

    // Asked again at the next tap, and held: a second tap joins it, and the rebate page opens once.
    env.server().route("game/getModel", FakeReply::json({ { "code", 200 }, { "data", { { "discount_entry", "1" } } } }));
    // Holding the reply keeps the request pending, so the second tap falls in the time when the
    // first is still waiting.
    env.server().setHoldsReplies("game/getModel", true);
    ASSERT_TRUE(ui.tap(*view.discBtn()));
    ASSERT_TRUE(ui.tap(*view.discBtn()));
    // One request is the failed one from before, the other is shared by both taps; a request for
    // each tap would make three.
    EXPECT_EQ(sent("game/getModel").size(), 2u);
    EXPECT_EQ(ui.topScreen(), m_detail.get());
    env.server().deliverHeldReply("game/getModel", 0);
    ui.pump();
    auto* rebate = dynamic_cast<JOVGameRebateVC*>(ui.topScreen());
    ASSERT_NE(rebate, nullptr);
    EXPECT_EQ(rebate->game_id(), "1001");
    // The opener, the detail page and one rebate page. A fourth entry would mean that each waiting
    // tap had opened its own.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_EQ(toastText(), "");
}

TEST_F(GameDetailHeaderTest, RefillsKeepOneSetOfScreenshotsAndEntrances)
{
    auto game = nativeGame();
    game["discount_show_status"] = "1";
    game["coupon_show_status"] = "1";
    game["screenshot"] = { shot("http://box.example/1.png"), shot("http://box.example/2.png", "1") };
    auto& view = openWith(game);
    m_detail->loadMore();
    ui.pump();
    m_detail->loadMore();
    ui.pump();
    // One request from opening and one from each loadMore() prove that the record was really
    // filled in three times, without which the counts below would show nothing.
    ASSERT_EQ(sent("game/getdetail").size(), 3u);
    // Each fill must replace the slots of the one before; adding to them would give six.
    EXPECT_EQ(view.imgViewMutArr().size(), 2u);
    EXPECT_EQ(ui.findAll<Button>(view.screenScrollView.get()).size(), 2u);
    int entrances = 0;
    // The entrances are counted by image among the header's children, because discBtn() and
    // couponBtn() each return one button and would not reveal leftovers from earlier fills.
    for (const auto& child : view.subviews()) {
        const std::string name = platform::host::WindowDriver::imageNameOf(*child);
        entrances += name == "detalis_entrance_discount" || name == "detalis_entrance_coupons";
    }
    EXPECT_EQ(entrances, 2);
}

TEST_F(GameDetailHeaderTest, ScreenshotSlotsAreSizedByShapeAndLoadOnlyWebAddresses)
{
    auto game = nativeGame();
    game["screenshot"] = { shot("http://box.example/wide.png"), shot("http://box.example/tall.png", "1"),
        shot("ftp://box.example/odd.png"), { { "type", "1" } } };
    auto& view = openWith(game);
    const auto& slots = view.imgViewMutArr();
    ASSERT_EQ(slots.size(), 4u);
    const double widths[] = { w(924), w(292), w(924), w(292) };
    // In design units the slots start at 34, then 34 + 924 + 36 = 994, then 994 + 292 + 36 = 1322,
    // then 1322 + 924 + 36 = 2282.
    double x = w(34);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slots[i]->tag(), static_cast<int>(i));
        EXPECT_DOUBLE_EQ(slots[i]->frame().x(), x);
        EXPECT_DOUBLE_EQ(slots[i]->frame().width(), widths[i]);
        EXPECT_DOUBLE_EQ(slots[i]->frame().height(), h(520));
        EXPECT_EQ(slots[i]->backgroundColor(), hex("#F3F3F3"));
        x += widths[i] + w(36);
    }
    // After the loop x already includes the gap behind the last slot, so the content ends two gaps
    // after it: 2282 + 292 + 36 + 36 = 2646 design units.
    EXPECT_DOUBLE_EQ(view.screenScrollView->contentSize().width, x + w(36));
    EXPECT_EQ(sent("wide.png").size(), 1u);
    EXPECT_EQ(sent("tall.png").size(), 1u);
    // The slot of an address that is not loaded still keeps its place and its size, as the loop
    // above has checked.
    EXPECT_TRUE(sent("odd.png").empty());
}

TEST_F(GameDetailHeaderTest, WithoutScreenshotsOneGreySlotShowsAndItsTapOpensNothing)
{
    auto& view = openWith(nativeGame());
    // The record has no screenshot key, and the header fills the gap with one slot of the narrow
    // size.
    ASSERT_EQ(view.imgViewMutArr().size(), 1u);
    auto& slot = *view.imgViewMutArr().front();
    EXPECT_DOUBLE_EQ(slot.frame().width(), w(292));
    EXPECT_DOUBLE_EQ(slot.frame().height(), h(520));
    EXPECT_EQ(slot.currentBackgroundImage(), nullptr);
    // The slot does take the tap, so the missing viewer below is the header's decision and not a
    // tap that went astray.
    ASSERT_TRUE(ui.tap(slot));
    EXPECT_EQ(viewer(), nullptr);
}

TEST_F(GameDetailHeaderTest, AScreenshotOpensTheViewerAtItselfWithTheAddressesAsSent)
{
    auto game = nativeGame();
    game["screenshot"] = { shot("http://box.example/1.png"), shot("ftp://box.example/2.png"), { { "type", "1" } } };
    auto& view = openWith(game);
    ASSERT_TRUE(ui.tap(*view.imgViewMutArr()[1]));
    auto* shown = viewer();
    ASSERT_NE(shown, nullptr);
    // The viewer gets an entry for each screenshot, even those the slots do not load, and an empty
    // text where no address was sent. Leaving any out would shift the index away from the tapped
    // slot.
    EXPECT_EQ(shown->dataArr(), (std::vector<std::string> { "http://box.example/1.png", "ftp://box.example/2.png", "" }));
    EXPECT_EQ(shown->index(), 1);
    // Each picture takes one page of the 375-point screen, so index 1 means an offset of 375.
    EXPECT_DOUBLE_EQ(shown->pager().contentOffset().x, 375);
}

TEST_F(GameDetailHeaderTest, TheVipStripShowsOnlyForAGameWithAVipTableAndOpensIt)
{
    auto& plain = openWith(nativeGame());
    EXPECT_FALSE(plain.vipBaseView->isEffectivelyVisible());
    navigation->popViewController(false);

    auto game = nativeGame();
    game["vip_table_pic"] = "http://box.example/vip.png";
    // The address answers with a real picture of 9 by 14 pixels, set up before the VIP page that
    // receives this address is opened.
    env.server().route("/vip.png", platform::testing::FakeReply::bytes(*platform::graphics::Image::filled(9, 14, hex("#FFF8EC"))->pngData(), "image/png"));
    auto& view = openWith(game);
    ASSERT_TRUE(view.vipBaseView->isEffectivelyVisible());
    EXPECT_EQ(view.vipBtn->currentTitle(), "《剑侠风云》VIP表");
    // The strip takes what lies below the screenshots, to the bottom of the taller header.
    EXPECT_DOUBLE_EQ(view.vipBaseView->frame().y(), view.screenScrollView->frame().maxY());
    // With the strip the header reaches 1120 instead of the 1040 of a game without a VIP table.
    EXPECT_DOUBLE_EQ(view.vipBaseView->frame().maxY(), h(1120));
    EXPECT_NE(ui.findImage("vip_sign", view.vipBaseView.get()), nullptr);

    ASSERT_TRUE(ui.tapText("《剑侠风云》VIP表"));
    auto* vip = dynamic_cast<JOVVIPVC*>(ui.topScreen());
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->vip_table_pic(), "http://box.example/vip.png");
}

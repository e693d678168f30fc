/*
 * Runs one shared GoogleTest scenario over a table of rows, plus one separate test for a lost
 * password login. A row is a `LostAction`: texts and functions that drive the fixture to a screen,
 * tap, count the server's record and check the screen. The scenario calls them in a fixed order:
 * reach, count, arm the loss, tap, deliver the failure, tap again, release the held answers,
 * count, check. The fixture owns the demo server, the UI driver and the app delegate, and time
 * moves when a step advances the manual clock. Counts are compared as differences from before the
 * tap.
 */
#include "account/CodeRequest.h"
#include "account/JOVAuthenticationVC.h"
#include "account/JOVBindPhoneOrEmailVC.h"
#include "account/JOVCeritifitionVC.h"
#include "account/JOVChangePWDVC.h"
#include "account/JOVForgetPWDVC.h"
#include "account/JOVForgetPWDVC1.h"
#include "account/JOVLoginBaseVC.h"
#include "account/JOVLoginVC.h"
#include "account/JOVMsgLoginVC.h"
#include "account/JOVRegisterVC.h"
#include "account/JOVSendCodeVC.h"
#include "account/JOVSetPWDVC.h"
#include "account/JOVYkLoginDialogView.h"
#include "account/NNTextField.h"
#include "account/PasswordLogin.h"
#include "account/RegistrationSender.h"
#include "account/SmsCodeRequest.h"
#include "account/VerifyCodeView.h"
#include "app/AppDelegate.h"
#include "app/JOVGuideVC.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/Text.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "game/JOVCommentInputView.h"
#include "game/JOVCusCommentListView.h"
#include "game/JOVCusCommentReusableFooterView.h"
#include "game/JOVGameDetailVC.h"
#include "gift/GiftPackListView.h"
#include "gift/JOVGiftDetailVC.h"
#include "gift/JOVMyGiftListsView.h"
#include "gift/JOVReceiveSucView.h"
#include "home/JOVTabGameServer2ListView.h"
#include "mine/JOVAccountSettingVC.h"
#include "mine/JOVAddressDetailVC.h"
#include "mine/JOVBindQQView.h"
#include "mine/JOVChangeNickNameVC.h"
#include "mine/KZCloseAccountView.h"
#include "mine/MyGamesDeletablePage.h"
#include "platform/core/Application.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/sdk/SlideCaptchaView.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "server/areas/AccountArea.h"
#include "server/areas/GameArea.h"
#include "server/areas/GiftArea.h"
#include "server/areas/MyGamesArea.h"
#include "server/areas/OpenServerArea.h"
#include "server/areas/UserCenterArea.h"
#include "server/areas/VideoArea.h"
#include "server/areas/WalletArea.h"
#include "tests/support/AppTest.h"
#include "tests/support/DemoServerBehind.h"
#include "video/JOVVideoControlView.h"
#include "wallet/JOVBalanecVC.h"
#include "wallet/JOVGameCouponVC.h"
#include "wallet/JOVPayPWDVC.h"
#include "wallet/JOVWithdrawVC.h"
#include "wallet/VerifyCardIdViewController.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Every action of the app that changes something on the server, met as a person meets it: the app
// launched against the demo server, the screen reached by taps, the action tapped. The server carries
// the action out, and then its answer is lost on the way back. Each row checks what the user sees
// against what the server holds afterwards, and that the quick second tap, while the screen asks the
// server what became of the first, makes no second action.

namespace {

// The rows' functions take the fixture by reference while the fixture is parameterised by the row
// type. Declaring the class here breaks that circle; the function bodies come after the full
// class, where its members are known.
class LostAnswerTableTest;

// One action of the app.
struct LostAction {
    // Becomes the last part of the test's name through `rowName`, so it must be unique in the
    // table and hold letters, digits or underscores, as GoogleTest demands of parameter names.
    const char* name;
    // The API path whose answer is lost.
    const char* path;
    // The rows use designated initializers, which C++ wants in the order of declaration: moving a
    // field here means moving it in the rows that set it.
    bool loggedIn;
    // The demo account logged in at the launch, when one is.
    const char* userId = "10001";
    // From the launch up to the moment before the tap that sends the action.
    std::function<void(LostAnswerTableTest&)> reach;
    // That tap; tapped again while the screen asks the server what became of the first.
    std::function<void(LostAnswerTableTest&)> tap;
    // How many times the server holds the action as made (applications listed, comments kept, ...).
    std::function<std::size_t(LostAnswerTableTest&)> made;
    // What the user sees once the screen has settled, against the server's record.
    std::function<void(LostAnswerTableTest&)> shown;
    // What the user naturally does next, when the screen still invites the same action; it must not
    // make the action a second time.
    std::function<void(LostAnswerTableTest&)> next = {};
};

// GoogleTest finds this overload when it prints a parameter. Without it the struct, which has no
// stream operator, would be printed as raw bytes, pointers included, and a failing row would be
// hard to tell from the others.
void PrintTo(const LostAction& action, std::ostream* out)
{
    *out << action.name;
}

// The helpers below come in two kinds. Those returning void use ASSERT macros, which leave just
// the helper itself, so the caller carries on with its next step until the test body asks
// `HasFatalFailure`. Those returning a reference can't use ASSERT and throw instead, which ends
// the test at once unless a row catches it with EXPECT_NO_THROW.
class LostAnswerTableTest : public AppTest, public ::testing::WithParamInterface<LostAction> {
public:
    // Leaves the app on its first screen with the tabs showing. `userId` counts just when
    // `loggedIn` is true, and must then name an account the demo server has, since the lookup's
    // result is dereferenced unchecked.
    void launch(bool loggedIn, const std::string& userId = "10001")
    {
        // The result is dropped, so the call is here for its effect, ahead of the delegate's
        // start.
        JOVGuideVC::canShowNewFeature();
        if (loggedIn)
            server.logIn(userId, server.demo().area<demo::AccountArea>().account(userId)->account);
        // Made after the login above, so the session is in place by the time `didFinishLaunching`
        // runs. The fixture keeps its own shared pointer for the length of the test.
        delegate = std::make_shared<AppDelegate>();
        platform::core::Application::current().setDelegate(delegate);
        ASSERT_TRUE(delegate->didFinishLaunching({}));
        // The text "我的" is the sign that the start is over. Ten seconds of manual clock are
        // allowed, and the outline of the screen is printed if it never comes.
        ASSERT_TRUE(within(10, [&] { return ui.findText("我的") != nullptr; })) << ui.outline();
        // The consent prompt is optional: it is accepted if it shows within the wait, and its
        // absence is no failure, just time passed on the manual clock.
        if (within(3, [&] { return ui.findText("同意") != nullptr; })) {
            ASSERT_TRUE(ui.tapText("同意"));
        }
        ui.pump();
    }

    // Moves the manual clock on, half a second at a time, until `shown` holds or `seconds` passed.
    bool within(double seconds, const std::function<bool()>& shown)
    {
        // The condition is tried before time moves, so something already on screen costs no clock
        // time, which matters for short-lived toasts. With `seconds` = 2 it is tried at 0, 0.5, 1,
        // 1.5 and 2, and the clock stands at 2.5 when the loop gives up. A step of 0.5 is exact in
        // binary, so the upper bound is not lost to rounding.
        for (double waited = 0; waited <= seconds; waited += 0.5) {
            ui.pump();
            if (shown())
                return true;
            ui.advance(0.5);
        }
        // One last try after the final advance, without another pump. For `seconds` = 2 that is
        // the sixth try.
        return shown();
    }

    // Taps the text once it shows.
    void tapWhenShown(const std::string& text)
    {
        // Waiting first lets a caller chain taps across screens that are still opening or loading;
        // a direct `ui.tapText` is for texts that must be there already.
        ASSERT_TRUE(within(5, [&] { return ui.findText(text) != nullptr; })) << text << "\n" << ui.outline();
        ASSERT_TRUE(ui.tapText(text));
        ui.pump();
    }

    // The button titled `title` in the nearest row around the text `beside` (a pack's "领取", say), or
    // around a text holding it (a server's row begins with its date, which moves with the day).
    platform::ui::View& buttonBeside(const std::string& beside, const std::string& title)
    {
        // The exact text wins over a partial match, so a short name that is also part of a longer
        // one still finds its own label.
        auto* label = ui.findText(beside);
        if (!label)
            label = ui.findTextContaining(beside);
        // Climbs from the label through its superviews and searches the whole subtree of each, so
        // the smallest view holding both texts decides. When several packs have a "领取", the one
        // sharing the closest ancestor with the pack's name is found. A title absent from the row
        // itself is looked for in ever wider views, up to the root.
        for (auto* around = label ? label->superview() : nullptr; around; around = around->superview()) {
            if (auto* button = ui.findText(title, around))
                return *button;
        }
        // Reached when neither text lookup found the label or no ancestor holds the title. Rows
        // lean on this throw: EXPECT_NO_THROW around the call is their way of checking that a row
        // now has a certain button.
        throw std::runtime_error("no \"" + title + "\" beside \"" + beside + "\":\n" + ui.outline());
    }

    // The game tab's "礼包" page, or a game's page from the feed.
    void openGiftsTab()
    {
        tapWhenShown("游戏");
        tapWhenShown("礼包");
        // Waits for a pack by name rather than for the page, since the rows that come here need
        // the loaded list.
        ASSERT_TRUE(within(3, [&] { return ui.findText("周末狂欢礼包") != nullptr; })) << ui.outline();
    }
    // The password login screen, from the mine tab of a user not logged in.
    void openLogin()
    {
        tapWhenShown("我的");
        tapWhenShown("登录");
        // The class of the top screen is checked, not a text, because "登录" is on the mine tab too.
        // The half second after it passes before a caller touches the form.
        ASSERT_TRUE(within(3, [&] { return dynamic_cast<JOVLoginVC*>(ui.topScreen()) != nullptr; })) << ui.outline();
        ui.advance(0.5);
    }
    // Slides the captcha when it shows, as the demo's login screens turn it on.
    void slideTheCaptcha()
    {
        // Not finding the slider is no failure: the method returns after the wait. The tap
        // functions need this, for they run twice, and a second tap that the screen holds back
        // need not bring a captcha.
        if (within(2, [&] { return ui.findText(platform::sdk::SlideCaptchaView::sliderTitle) != nullptr; }))
            (void)ui.tapText(platform::sdk::SlideCaptchaView::sliderTitle);
        ui.pump();
    }
    // Counts every account on the server, so it rises by one for a registration or a new guest,
    // whatever name the account got.
    std::size_t accountCount() { return server.demo().area<demo::AccountArea>().accountCount(); }

    // The account settings, from the mine tab's gear.
    void openSettings()
    {
        tapWhenShown("我的");
        // The gear has no text, so it is found by the name of its image. `tapTextOrName` serves
        // the same purpose in the rows for other icon buttons.
        ASSERT_TRUE(ui.tapTextOrName("my_btn_set"));
        ASSERT_TRUE(within(3, [&] { return dynamic_cast<JOVAccountSettingVC*>(ui.topScreen()) != nullptr; })) << ui.outline();
        ui.advance(0.5);
    }
    // Returns a copy of the server's record at the moment of the call. A copy kept from before the
    // tap would not show the change, so the rows call this anew each time they count.
    demo::DemoAccount account(const std::string& userId = "10001") { return *server.demo().area<demo::AccountArea>().account(userId); }

    void openGamePage()
    {
        // Opens the demo's first game by its title in the list. The gift, coupon, comment, collect
        // and comment-like rows on the game's page all start from here.
        tapWhenShown("游戏");
        tapWhenShown("剑侠风云");
        ASSERT_TRUE(within(3, [&] { return dynamic_cast<JOVGameDetailVC*>(ui.topScreen()) != nullptr; })) << ui.outline();
        ui.advance(1);
    }

    // Gives the top screen as the class the row expects. The reference stays good just as long as
    // that screen is alive, so the tap functions ask again each time rather than keep one from
    // `reach`.
    template<typename Screen>
    Screen& screen()
    {
        auto* top = dynamic_cast<Screen*>(ui.topScreen());
        if (!top)
            throw std::runtime_error("not on the expected screen:\n" + ui.outline());
        return *top;
    }

    // The newest toast's text, or "" when none shows.
    std::string toast()
    {
        // The last view found counts as the newest. The empty string doubles as "nothing is told",
        // which is what rows compare with when no failure may show.
        const auto shown = ui.findAll<JOVBaseTipsView>();
        return shown.empty() ? std::string() : shown.back()->label().text();
    }

    // Counts from the start of the test, `reach` included, so a reading means something just
    // against an earlier one.
    std::size_t requestsTo(const std::string& path) { return env.server().requestsTo(path).size(); }

    // Every held answer, and whatever they bring, answered.
    void answerEverything()
    {
        // Holding goes off before the queue is emptied, so a request set off by a delivered answer
        // isn't queued in its turn. The loop takes index 0 each time, as the queue shortens with
        // each delivery.
        env.server().setHoldsReplies(false);
        while (env.server().heldReplyCount() > 0)
            env.server().deliverHeldReply(0);
        ui.pump();
    }

    // Built before `ui` and from the same `env`. Members are destroyed in reverse order, so the
    // fixture lets go of its delegate first and of the server last.
    DemoServerBehind server { env };
    platform::testing::UiDriver ui { env };
    std::shared_ptr<AppDelegate> delegate;
    // What the screen said as soon as the answer was lost, before it heard from the server again.
    std::string toldAtOnce;
};

// ---- The rows ----

LostAction withdrawal()
{
    // The application needs an identity check first, so `reach` goes through that too and stops at
    // the form with the check passed. The check has a row of its own in `identityCheck`.
    return {
        .name = "Withdrawal",
        .path = JOVWithdrawVC::applyPath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.tapWhenShown("我的");
                t.tapWhenShown("平台币");
                t.tapWhenShown("提现");
                auto& form = t.screen<JOVWithdrawVC>();
                ASSERT_TRUE(t.ui.tapText("微信"));
                // Typed before the check opens; the form stays beneath the check and has to keep
                // the amount for the real submission.
                ASSERT_TRUE(t.ui.type(*form.priceTF, "100"));
                // The identity check that the first "确认提现" opens.
                ASSERT_TRUE(t.ui.tap(*form.confirmBtn));
                t.ui.advance(1);
                auto& check = t.screen<VerifyCardIdViewController>();
                ASSERT_TRUE(t.ui.type(*check.photoCodeField, "2468"));
                ASSERT_TRUE(t.ui.tap(*check.smsPhoneCodeBtn));
                t.ui.advance(1.1);
                ASSERT_TRUE(t.ui.type(*check.smsCodeField, "123456"));
                ASSERT_TRUE(t.ui.tapText("确定"));
                // Compares addresses: it must be the very form left behind, not a new one of the
                // same class, since `form` is used again below and holds the typed amount.
                ASSERT_TRUE(t.within(3, [&] { return t.ui.topScreen() == &form; })) << t.ui.outline();
                // With this flag set, the next "确认提现" sends the application instead of opening the
                // check again. Were it false, the tap would send nothing to `applyPath` and the
                // scenario would stop at its request count.
                ASSERT_TRUE(form.isVerifyCardId());
                t.ui.advance(1.1);
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tapText("确认提现"); },
        .made = [](LostAnswerTableTest& t) { return t.server.demo().area<demo::WalletArea>().withdrawalCount("10001"); },
        .shown =
            [](LostAnswerTableTest& t) {
                // Read before the waits below, since a wait that has to advance the clock could
                // outlast the toast.
                EXPECT_EQ(t.toast(), JOVWithdrawVC::submitted);
                EXPECT_NE(dynamic_cast<JOVBalanecVC*>(t.ui.topScreen()), nullptr) << "the form closes as after its answer";
                // Compared as text, so the two decimals count. A second withdrawal going through
                // would show here as a different balance, besides raising the count.
                EXPECT_EQ(t.server.demo().area<demo::WalletArea>().balanceOf("10001"), "12700.50");
                EXPECT_TRUE(t.within(2, [&] { return t.ui.findText("12700.50") != nullptr; })) << "the balance the server holds";
            },
    };
}


// The pack of the demo's first game that the user has not claimed yet, and its id.
constexpr char weekendPack[] = "周末狂欢礼包";
// The name finds the row on screen and the id finds the claim on the server. They belong to one
// pack and have to be changed together.
constexpr char weekendPackId[] = "5010";

// Counts the user's claims of any pack, so a claim landing on the wrong pack would raise it too;
// `showsTheClaimedCode` then asks for this pack's claim by its id.
std::size_t claimsOfTheUser(LostAnswerTableTest& t)
{
    return t.server.demo().area<demo::GiftArea>().claimsOf("10001").size();
}

// A claim made is told by its code in the pop-up, as the claim's answer would have brought it.
void showsTheClaimedCode(LostAnswerTableTest& t)
{
    // The expected code comes from the server's own record, not from a constant, so the check
    // holds whatever code the server handed out.
    const auto claim = t.server.demo().area<demo::GiftArea>().claimOf("10001", weekendPackId);
    ASSERT_TRUE(claim.has_value());
    auto* shown = t.ui.find<JOVReceiveSucView>();
    // This assertion ends just this helper. The row that called it goes on to its next check.
    ASSERT_NE(shown, nullptr) << t.ui.outline();
    EXPECT_EQ(shown->noviceStr(), Text(claim->code));
    EXPECT_EQ(t.toast(), "") << "no failure is told";
    // Closes the pop-up last, after its text has been read, so that the following checks and the
    // row's `next` tap work on the page beneath.
    shown->clickExitBtn();
}

// The row's button goes from "领取" to "复制" once the claim is known. Both taps look for "领取" beside
// the pack, so the row must still offer it while the server is being asked; after settling, `next`
// presses "复制", and the final count proves that this claims nothing.
LostAction claimOnTheGiftsTab()
{
    return {
        .name = "GiftClaimOnTheGiftsTab",
        .path = GiftPackListView::claimPath,
        .loggedIn = true,
        .reach = [](LostAnswerTableTest& t) { t.openGiftsTab(); },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tap(t.buttonBeside(weekendPack, "领取")); },
        .made = claimsOfTheUser,
        .shown =
            [](LostAnswerTableTest& t) {
                showsTheClaimedCode(t);
                EXPECT_NO_THROW(t.buttonBeside(weekendPack, "复制")) << "the row holds the code";
            },
        .next = [](LostAnswerTableTest& t) { ASSERT_TRUE(t.ui.tap(t.buttonBeside(weekendPack, "复制"))); },
    };
}

// The same pack claimed from its own page, reached through the gifts tab. Here `next` taps
// nothing: it is enough that "领取" is no longer there to be tapped.
LostAction claimOnThePackPage()
{
    return {
        .name = "GiftClaimOnThePackPage",
        .path = JOVGiftDetailVC::claimPath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openGiftsTab();
                t.tapWhenShown(weekendPack);
                ASSERT_TRUE(t.within(3, [&] { return dynamic_cast<JOVGiftDetailVC*>(t.ui.topScreen()) != nullptr; }));
                ASSERT_TRUE(t.within(3, [&] { return t.ui.findText("领取") != nullptr; })) << t.ui.outline();
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tapText("领取"); },
        .made = claimsOfTheUser,
        .shown = showsTheClaimedCode,
        .next = [](LostAnswerTableTest& t) { EXPECT_EQ(t.ui.findText("领取"), nullptr) << "the pack shows its code instead"; },
    };
}

// The same list code and path as on the gifts tab, but inside a game's page, which has its own
// scrolling and a bar along the bottom that can cover the row.
LostAction claimOnTheGamePage()
{
    return {
        .name = "GiftClaimOnTheGamePage",
        .path = GiftPackListView::claimPath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openGamePage();
                // Matched by its whole title, the digit included, so demo data that changes the
                // title changes this line as well.
                t.tapWhenShown("礼包4");
                ASSERT_TRUE(t.within(3, [&] { return t.ui.findText(weekendPack) != nullptr; })) << t.ui.outline();
                // The pack's row, out from under the bar at the bottom.
                auto& page = t.screen<JOVGameDetailVC>();
                // Takes the pack's position in the window as the offset, less 300, which leaves
                // the row 300 below the window's top if the table had not been scrolled. A row at
                // 900 gives an offset of 600 and ends at 300, clear of the bottom bar.
                ASSERT_TRUE(t.ui.scrollTo(*page.tableView, { 0, t.ui.findText(weekendPack)->frameInWindow().y() - 300 }));
                t.ui.pump();
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tap(t.buttonBeside(weekendPack, "领取")); },
        .made = claimsOfTheUser,
        .shown =
            [](LostAnswerTableTest& t) {
                showsTheClaimedCode(t);
                EXPECT_NO_THROW(t.buttonBeside(weekendPack, "复制"));
            },
        .next = [](LostAnswerTableTest& t) { ASSERT_TRUE(t.ui.tap(t.buttonBeside(weekendPack, "复制"))); },
    };
}

// The server's record is a yes or no, turned into 0 or 1, so the expected rise is from 0 to 1 and
// the user must not hold the coupon beforehand. A second claim would not raise it further; the
// scenario's count of requests is what catches that one. The same goes for the other rows that
// wrap a condition in `std::size_t`.
LostAction couponClaim()
{
    return {
        .name = "CouponClaim",
        .path = JOVGameCouponVC::claimPath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openGamePage();
                ASSERT_TRUE(t.ui.tapTextOrName("detalis_entrance_coupons"));
                ASSERT_TRUE(t.within(3, [&] { return t.ui.findText("新手代金券") != nullptr; })) << t.ui.outline();
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tap(t.buttonBeside("新手代金券", "领取")); },
        .made = [](LostAnswerTableTest& t) { return std::size_t { t.server.demo().area<demo::WalletArea>().holdsCoupon("10001", "100101") }; },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toast(), JOVGameCouponVC::claimedMessage);
                EXPECT_NO_THROW(t.buttonBeside("新手代金券", "已领取")) << "the row shows the coupon as the user's";
            },
    };
}

// Nothing tells the screen whether the comment arrived, so it says so and keeps the text. The
// second tap doesn't send but raises a question, and `shown` answers it with "取消". The final count
// then proves that cancelling posts nothing.
LostAction comment()
{
    return {
        .name = "Comment",
        .path = "game/comment",
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openGamePage();
                ASSERT_TRUE(t.ui.tapTextOrName("btn_dianping"));
                t.tapWhenShown("发表");
                t.ui.advance(1);
                // Looked up afresh here, in `tap` and in `shown`, so no pointer outlives a bar
                // that was closed and opened again.
                auto* bar = t.ui.find<JOVCommentInputView>();
                ASSERT_NE(bar, nullptr) << t.ui.outline();
                ASSERT_TRUE(t.ui.type(*bar->textView, "这个游戏的剧情非常精彩，推荐大家都来玩"));
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tap(*t.ui.find<JOVCommentInputView>()->sendButton); },
        .made = [](LostAnswerTableTest& t) { return t.server.demo().area<demo::GameArea>().comments().awaitingReview().size(); },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toldAtOnce, JOVCusCommentListView::maybePosted);
                // The second "发送" asked first.
                ASSERT_NE(t.ui.findText(JOVCommentInputView::sendAgainQuestion), nullptr) << t.ui.outline();
                ASSERT_TRUE(t.ui.tapText("取消"));
                t.ui.pump();
                auto* bar = t.ui.find<JOVCommentInputView>();
                ASSERT_NE(bar, nullptr) << "the text stays";
                EXPECT_EQ(bar->textView->text(), "这个游戏的剧情非常精彩，推荐大家都来玩");
            },
    };
}

// Despite its image name, the icon tapped here sends the collect request. The check reads the
// button's selected state, so the icon has to follow the server's record and not the lost answer.
LostAction collect()
{
    return {
        .name = "Collect",
        .path = "game/collect_option",
        .loggedIn = true,
        .reach = [](LostAnswerTableTest& t) { t.openGamePage(); },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tapTextOrName("detalis_bar_btn_share_n"); },
        .made = [](LostAnswerTableTest& t) { return std::size_t { t.server.demo().area<demo::GameArea>().collects("10001", "1001") }; },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toast(), "");
                EXPECT_TRUE(t.screen<JOVGameDetailVC>().collectBtn->isSelected()) << "the icon shows the game collected";
            },
    };
}

// Has the pattern shared by the rows whose result the server can tell: nothing is said when the
// answer is lost, the screen asks for the current value, and on finding the new one it closes as
// if the answer had come.
LostAction nickname()
{
    return {
        .name = "Nickname",
        .path = JOVChangeNickNameVC::updatePath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openSettings();
                t.tapWhenShown("昵称");
                auto& page = t.screen<JOVChangeNickNameVC>();
                // Emptied first, so the typed name stands alone and not behind one already in the
                // field. The server's name is compared whole, and one with anything left in front
                // would count as 0.
                page.textField->setText("");
                ASSERT_TRUE(t.ui.type(*page.textField, "御剑少侠"));
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tapText("确定"); },
        .made = [](LostAnswerTableTest& t) { return std::size_t { t.account().nickname == "御剑少侠" }; },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toldAtOnce, "");
                EXPECT_TRUE(t.within(2, [&] { return dynamic_cast<JOVAccountSettingVC*>(t.ui.topScreen()) != nullptr; }))
                    << "the page closes with the new name, as after its answer";
                EXPECT_NE(t.ui.findText("御剑少侠"), nullptr);
            },
    };
}

// The card lies over the settings and is no screen of its own, so it is found by class among the
// views, and its closing is checked by not finding it any more.
LostAction qq()
{
    return {
        .name = "QQ",
        .path = JOVBindQQView::updatePath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openSettings();
                t.tapWhenShown("QQ");
                auto* card = t.ui.find<JOVBindQQView>();
                ASSERT_NE(card, nullptr);
                ASSERT_TRUE(t.ui.type(*card->textField, "80080088"));
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tapText("保存"); },
        .made = [](LostAnswerTableTest& t) { return std::size_t { t.account().qq == "80080088" }; },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toldAtOnce, "");
                EXPECT_TRUE(t.within(2, [&] { return t.ui.find<JOVBindQQView>() == nullptr; })) << "the card closes as after its answer";
                EXPECT_NE(t.ui.findText("80080088"), nullptr);
            },
    };
}

// The saved address is read back from the server and recognised by its detail line, so the account
// must not have that address before the tap.
LostAction address()
{
    return {
        .name = "Address",
        .path = JOVAddressDetailVC::editPath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openSettings();
                t.tapWhenShown("收货地址");
                t.tapWhenShown("添加地址");
                auto& form = t.screen<JOVAddressDetailVC>();
                ASSERT_TRUE(t.ui.type(*form.nameTF, "王小明"));
                ASSERT_TRUE(t.ui.type(*form.phoneTF, "13800138000"));
                // Opens the region picker and accepts what it offers first. Which region that is
                // plays no part in the checks.
                ASSERT_TRUE(t.ui.tapText("所在地区"));
                t.ui.advance(1);
                ASSERT_TRUE(t.ui.tapText("确定"));
                t.ui.advance(1);
                ASSERT_TRUE(t.ui.type(*form.detailTextView, "长安街一号"));
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tap(*t.screen<JOVAddressDetailVC>().preserveBtn); },
        .made =
            [](LostAnswerTableTest& t) {
                // `is_object` is asked first and cuts the expression short when there is no
                // address yet, giving 0 rather than reading a key from something that isn't an
                // object.
                const auto saved = t.server.demo().area<demo::UserCenterArea>().savedAddress("10001");
                return std::size_t { saved.is_object() && saved.value("address_detail", "") == "长安街一号" };
            },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toldAtOnce, "");
                EXPECT_TRUE(t.within(2, [&] { return dynamic_cast<JOVAddressDetailVC*>(t.ui.topScreen()) == nullptr; }))
                    << "the form closes as after its answer";
                // Looks for the detail as part of a text, since the list may show it together with
                // the region.
                EXPECT_TRUE(t.within(2, [&] { return t.ui.findTextContaining("长安街一号") != nullptr; })) << t.ui.outline();
            },
    };
}

// Here `tap` is the whole way from the row to the chosen picture, because the upload starts when
// picking ends. The second run must get through the menu and the picker too, as its assertions
// say: choosing stays possible while the first upload is in doubt, and what is held back is the
// second upload.
LostAction avatar()
{
    return {
        .name = "Avatar",
        .path = "user/head_imag",
        .loggedIn = true,
        .reach = [](LostAnswerTableTest& t) { t.openSettings(); },
        .tap =
            [](LostAnswerTableTest& t) {
                platform::ui::ImagePickerController::setSourceTypeAvailable(platform::ui::ImagePickerSourceType::photoLibrary, true);
                ASSERT_TRUE(t.ui.tapText("头像"));
                t.ui.pump();
                ASSERT_TRUE(t.ui.tapText("手机相册选择"));
                t.ui.pump();
                auto* picker = dynamic_cast<platform::ui::ImagePickerController*>(t.ui.topScreen());
                ASSERT_NE(picker, nullptr) << t.ui.outline();
                // The picture is made on the spot and handed to the picker as if the user had
                // chosen it, so no photo library is needed.
                picker->finishPicking(platform::graphics::Image::filled(100, 100, platform::graphics::Color::fromRGB(0x2089FE)));
                t.ui.pump();
            },
        .made = [](LostAnswerTableTest& t) { return std::size_t { t.server.demo().area<demo::UserCenterArea>().avatarUploads("10001") }; },
        .shown = [](LostAnswerTableTest& t) { EXPECT_EQ(t.toast(), JOVAccountSettingVC::uploadedMessage); },
    };
}

// An unbinding made goes on as after its answer: to the form for the next number.
void goesOnToTheNextNumber(LostAnswerTableTest& t)
{
    // An empty toast is not enough by itself: the page must also have moved on, and with no number
    // in the form, which shows that it is meant for the new number and not for the one just
    // unbound.
    EXPECT_EQ(t.toldAtOnce, "");
    auto* next = dynamic_cast<JOVBindPhoneOrEmailVC*>(t.ui.topScreen());
    ASSERT_NE(next, nullptr) << t.ui.outline();
    EXPECT_EQ(next->numberStr(), "");
}

// The phone's unbinding, or the e-mail address's, from the account settings.
LostAction unbinding(bool phone)
{
    return {
        .name = phone ? "PhoneUnbinding" : "EmailUnbinding",
        .path = phone ? "user/phone" : "user/email",
        .loggedIn = true,
        .reach =
            [phone](LostAnswerTableTest& t) {
                t.openSettings();
                t.tapWhenShown(phone ? "手机绑定" : "邮箱绑定");
                t.tapWhenShown(phone ? "解绑手机号" : "解绑邮箱");
                auto& codes = t.screen<JOVSendCodeVC>();
                ASSERT_TRUE(t.ui.type(*codes.imgCodeTF, "2468"));
                ASSERT_TRUE(t.ui.tap(*codes.codeBtn));
                t.ui.advance(1.1);
                ASSERT_TRUE(t.ui.type(*codes.codeView->codeTextField(), "123456"));
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tap(*t.screen<JOVSendCodeVC>().nextBtn); },
        .made =
            [phone](LostAnswerTableTest& t) {
                // A named copy keeps the record alive while one of its two strings is picked. The
                // unbinding shows as that string going empty, from 0 to 1, so the demo account
                // must start with both a phone and an e-mail address.
                const auto account = t.account();
                return std::size_t { (phone ? account.phone : account.email).empty() };
            },
        .shown = goesOnToTheNextNumber,
    };
}

// The change ends the session, so the app cannot go on asking under its old login. The row
// therefore expects the user back at the login screen, with words of its own for the reason.
LostAction passwordChange()
{
    return {
        .name = "PasswordChange",
        .path = JOVChangePWDVC::updatePath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openSettings();
                t.tapWhenShown("修改登录密码");
                auto& page = t.screen<JOVChangePWDVC>();
                ASSERT_TRUE(t.ui.type(*page.oldPWDTF, "game1234"));
                ASSERT_TRUE(t.ui.type(*page.firstPWDTF, "newpass99"));
                ASSERT_TRUE(t.ui.type(*page.secondPWDTF, "newpass99"));
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tapText("确定"); },
        .made = [](LostAnswerTableTest& t) { return std::size_t { t.account().password == "newpass99" }; },
        .shown =
            [](LostAnswerTableTest& t) {
                // The server ended the session the change went out under: the login ends, and the user
                // reads that the password may have changed, not that the login expired.
                EXPECT_EQ(t.toast(), JOVChangePWDVC::loginEndedMessage);
                EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
                EXPECT_TRUE(t.within(2, [&] { return dynamic_cast<JOVLoginVC*>(t.ui.topScreen()) != nullptr; })) << t.ui.outline();
            },
    };
}

// Belongs to the rows whose result the server cannot tell. The screen says at once that it may
// have worked, and empties the code field so that a possibly spent code isn't sent again.
LostAction payPassword()
{
    return {
        .name = "PayPassword",
        .path = JOVPayPWDVC::updatePath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openSettings();
                t.tapWhenShown("支付密码");
                auto& page = t.screen<JOVPayPWDVC>();
                ASSERT_TRUE(t.ui.type(*page.imgCodeTF, "2468"));
                ASSERT_TRUE(t.ui.tapText("获取验证码"));
                t.ui.advance(1.1);
                ASSERT_TRUE(t.ui.type(*page.codeTF, "123456"));
                ASSERT_TRUE(t.ui.type(*page.loginPWDTF, "game1234"));
                ASSERT_TRUE(t.ui.type(*page.payPWDTF, "pay12345"));
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tapText("提交"); },
        .made = [](LostAnswerTableTest& t) { return std::size_t { t.server.demo().area<demo::WalletArea>().payPasswordOf("10001") == "pay12345" }; },
        .shown =
            [](LostAnswerTableTest& t) {
                // No answer of the server tells whether it was set: unknown, and a new code is the way on.
                EXPECT_EQ(t.toldAtOnce, JOVPayPWDVC::maybeSet);
                EXPECT_EQ(t.screen<JOVPayPWDVC>().codeTF->text(), "");
            },
    };
}

// `sucBaseView` is a part of the same card, so the row checks that the card is still there, then
// that the part exists, and reads its visibility last; the first two stop the check before a null
// pointer is followed.
LostAction closure()
{
    return {
        .name = "AccountClosure",
        .path = KZCloseAccountView::verifyCodePath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openSettings();
                t.tapWhenShown("注销账号");
                t.tapWhenShown("确认注销");
                // Lets the closing card finish appearing before it is looked up, as the lookup
                // below is a single try without a wait.
                t.ui.advance(1.5);
                auto* card = t.ui.find<KZCloseAccountView>();
                ASSERT_NE(card, nullptr);
                ASSERT_TRUE(t.ui.type(*card->codeField, "123456"));
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tapText("确定"); },
        .made = [](LostAnswerTableTest& t) { return std::size_t { t.account().closurePending }; },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toldAtOnce, "");
                auto* card = t.ui.find<KZCloseAccountView>();
                ASSERT_NE(card, nullptr);
                ASSERT_NE(card->sucBaseView, nullptr);
                EXPECT_FALSE(card->sucBaseView->isHidden()) << "the success card, as after the answer";
            },
    };
}

// Uses another demo account, one that has no verified name yet. The id appears twice, as `userId`
// and in `made`, and both must name the same account or the count would watch the wrong one.
LostAction realName()
{
    return {
        .name = "RealName",
        .path = JOVCeritifitionVC::realAuthPath,
        .loggedIn = true,
        .userId = "10002",
        .reach =
            [](LostAnswerTableTest& t) {
                t.openSettings();
                t.tapWhenShown("实名认证");
                auto& page = t.screen<JOVCeritifitionVC>();
                ASSERT_TRUE(t.ui.type(*page.nameTF, "李小鱼"));
                ASSERT_TRUE(t.ui.type(*page.idCardTF, "11010519491231002X"));
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tap(*t.screen<JOVCeritifitionVC>().submitBtn); },
        .made = [](LostAnswerTableTest& t) { return std::size_t { t.account("10002").realName == "李小鱼" }; },
        .shown =
            [](LostAnswerTableTest& t) {
                // The toast of the running check is still up when the failure arrives, so this is
                // the text recorded. An error message put over it would be recorded in its place,
                // and the row would fail.
                EXPECT_EQ(t.toldAtOnce, "正在认证...") << "the check's own word, and no failure after it";
                EXPECT_EQ(t.toast(), "");
                EXPECT_NE(t.ui.findText("您已进行过实名认证"), nullptr) << "the form gives way to the verified record";
            },
    };
}

// Takes the first half of the withdrawal's way and stops before "确定", which is the action here. No
// amount is typed: the check opens from the untouched form.
LostAction identityCheck()
{
    return {
        .name = "IdentityCheck",
        .path = VerifyCardIdViewController::verifyPath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.tapWhenShown("我的");
                t.tapWhenShown("平台币");
                t.tapWhenShown("提现");
                ASSERT_TRUE(t.ui.tapText("确认提现"));
                t.ui.advance(1);
                auto& check = t.screen<VerifyCardIdViewController>();
                ASSERT_TRUE(t.ui.type(*check.photoCodeField, "2468"));
                ASSERT_TRUE(t.ui.tap(*check.smsPhoneCodeBtn));
                t.ui.advance(1.1);
                ASSERT_TRUE(t.ui.type(*check.smsCodeField, "123456"));
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tapText("确定"); },
        .made = [](LostAnswerTableTest& t) { return std::size_t { t.server.demo().area<demo::WalletArea>().holdsIdentityPass("10001") }; },
        .shown =
            [](LostAnswerTableTest& t) {
                // Nothing of the server tells whether this visit passed: the code may be spent, and a
                // new one is the way on, not the same one refused as wrong.
                EXPECT_EQ(t.toldAtOnce, CodeRequest::maybeUsed);
                EXPECT_EQ(t.screen<VerifyCardIdViewController>().smsCodeField->text(), "");
            },
    };
}

LostAction serverReminder()
{
    return {
        .name = "ServerReminder",
        .path = JOVTabGameServer2ListView::noticePath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.tapWhenShown("游戏");
                t.tapWhenShown("开服");
                t.tapWhenShown("即将开服");
                t.ui.advance(1);
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tap(t.buttonBeside("双线120服·凤鸣岐山", "提醒")); },
        .made = [](LostAnswerTableTest& t) { return t.server.demo().area<demo::OpenServerArea>().reminderCount("10001"); },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toast(), "") << "the row tells, and no failure";
                EXPECT_NO_THROW(t.buttonBeside("双线120服·凤鸣岐山", "取消")) << "the row shows the reminder set";
            },
    };
}

// The heart is found by its image name before and after the like, so that name has to stay on the
// button when it is selected; just the selected state tells the difference.
LostAction videoLike()
{
    return {
        .name = "VideoLike",
        .path = JOVVideoControlView::followPath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.tapWhenShown("游戏");
                ASSERT_TRUE(t.ui.tapTextOrName("my_tab_btn_video"));
                t.ui.advance(2);
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tapTextOrName("sp_btn_dzn"); },
        .made = [](LostAnswerTableTest& t) { return t.server.demo().area<demo::VideoArea>().likeCount("10001"); },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toast(), "");
                auto* heart = t.ui.findIdentifier("sp_btn_dzn");
                ASSERT_NE(heart, nullptr);
                // A cast to a reference throws if the view found isn't a button, which fails the
                // test instead of skipping the check.
                EXPECT_TRUE(dynamic_cast<platform::ui::Button&>(*heart).isSelected()) << "the heart shows the like";
            },
    };
}

// The tap goes to the footer of section 0 and the count reads the first comment in the list. The
// two must stay the same comment, so the row relies on sections following the list's order.
LostAction commentLike()
{
    return {
        .name = "CommentLike",
        .path = "game/comment_follow",
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openGamePage();
                ASSERT_TRUE(t.ui.tapTextOrName("btn_dianping"));
                // Waits for comments and not just for the sheet: `tap` and `made` take the first
                // one without asking whether there is any.
                ASSERT_TRUE(t.within(3, [&] {
                    auto* sheet = t.ui.find<JOVCusCommentListView>();
                    return sheet && !sheet->itemsMutListArr().empty();
                }));
            },
        .tap =
            [](LostAnswerTableTest& t) {
                auto& sheet = *t.ui.find<JOVCusCommentListView>();
                // The footers exist once the list has been laid out, so this comes before the
                // lookup. The footer is fetched again on each tap, as a reload may have put
                // another view in its place.
                sheet.collectionView->layoutIfNeeded();
                auto* foot = dynamic_cast<JOVCusCommentReusableFooterView*>(
                    sheet.collectionView->supplementaryViewAt(platform::ui::SupplementaryKind::footer, 0));
                if (foot)
                    (void)t.ui.tap(*foot->followImgView);
            },
        .made =
            [](LostAnswerTableTest& t) {
                const auto& first = t.ui.find<JOVCusCommentListView>()->itemsMutListArr().front();
                return std::size_t { t.server.demo().area<demo::GameArea>().comments().likes("10001", first.top_id.str()) };
            },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toast(), "");
                EXPECT_EQ(t.ui.find<JOVCusCommentListView>()->itemsMutListArr().front().follow_status, Text("1")) << "the list shows the like";
            },
    };
}

// The ended pack of the demo's first game that the user holds.
constexpr char endedPack[] = "剑侠风云新春礼包";
// Pairs with the name above, like the weekend pack's two constants: one for the screen, one for
// the server's record.
constexpr char endedPackId[] = "5003";

LostAction giftDeletion()
{
    return {
        .name = "GiftDeletion",
        .path = JOVMyGiftListsView::deletePath,
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.tapWhenShown("我的");
                t.tapWhenShown("我的礼包");
                t.tapWhenShown("已过期");
                ASSERT_TRUE(t.within(3, [&] { return t.ui.findText(endedPack) != nullptr; }));
            },
        .tap =
            [](LostAnswerTableTest& t) {
                // Deleting takes two taps, and the confirmation is tried just when the first one
                // landed. On the second run nothing is asserted, since the screen may refuse it at
                // either step; the request count decides.
                if (t.ui.tap(t.buttonBeside(endedPack, "删除")))
                    (void)t.ui.tapText("确认");
            },
        .made = [](LostAnswerTableTest& t) { return std::size_t { !t.server.demo().area<demo::GiftArea>().claimOf("10001", endedPackId) }; },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toast(), JOVMyGiftListsView::deletedMessage);
                EXPECT_EQ(t.ui.findText(endedPack), nullptr) << "the list shows the gift gone";
            },
    };
}

// Works in the list's edit mode: the bin icon opens it, one game is marked, and "删除" is the tap
// that sends the deletion.
LostAction gameDeletion()
{
    return {
        .name = "RecentlyPlayedDeletion",
        .path = "user/delete_down_game",
        .loggedIn = true,
        .reach =
            [](LostAnswerTableTest& t) {
                t.tapWhenShown("我的");
                t.tapWhenShown("我的游戏");
                t.tapWhenShown("最近在玩");
                t.ui.advance(1);
                ASSERT_TRUE(t.ui.tapTextOrName("common_btn_delate"));
                t.ui.advance(1);
                ASSERT_TRUE(t.ui.tapTextOrName("downlaod_btn_normal"));
            },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tapText("删除"); },
        // The games gone from the user's lists.
        .made =
            [](LostAnswerTableTest& t) {
                auto& games = t.server.demo().area<demo::MyGamesArea>();
                // Turns a shrinking number into a growing one, as the scenario expects a rise of
                // one. With 3 games played and 2 collected it gives 95, and 96 after one is
                // deleted. The 100 is just a base; the difference is what counts.
                return std::size_t { 100 } - games.recentlyPlayedCount("10001") - games.collectedCount("10001");
            },
        .shown = [](LostAnswerTableTest& t) { EXPECT_EQ(t.toast(), MyGamesDeletablePage::deletedMessage); },
    };
}

// The SMS-code login screen, the number and the picture's characters typed.
void reachSmsLogin(LostAnswerTableTest& t)
{
    t.openLogin();
    t.tapWhenShown("短信验证码登录");
    auto& sms = t.screen<JOVMsgLoginVC>();
    ASSERT_TRUE(t.ui.type(*sms.accountTF, "13800138000"));
    ASSERT_TRUE(t.ui.type(*sms.imgCodeTF, "2468"));
}

// The count is the server's tally of logins for the account that owns the number. It rises
// although the app stays logged out, since the session went with the lost answer.
LostAction smsLogin()
{
    return {
        .name = "SmsLogin",
        .path = "user/phone_login",
        .loggedIn = false,
        .reach =
            [](LostAnswerTableTest& t) {
                reachSmsLogin(t);
                auto& sms = t.screen<JOVMsgLoginVC>();
                ASSERT_TRUE(t.ui.tap(*sms.codeBtn));
                t.ui.advance(1.1);
                ASSERT_TRUE(t.ui.type(*sms.codeTF, "123456"));
            },
        .tap =
            [](LostAnswerTableTest& t) {
                // The captcha stands between the button and the request, so sliding it is part of
                // the tap. When the button takes no tap, the wait for a captcha is skipped.
                if (t.ui.tap(*t.screen<JOVMsgLoginVC>().loginBtn))
                    t.slideTheCaptcha();
            },
        .made = [](LostAnswerTableTest& t) { return t.server.demo().loginCount("10001"); },
        .shown =
            [](LostAnswerTableTest& t) {
                // The server logged the number in and used its code; nothing it answers a device without
                // a login tells: unknown, and a new code is the way on.
                EXPECT_EQ(t.toldAtOnce, CodeRequest::maybeUsed);
                EXPECT_EQ(t.screen<JOVMsgLoginVC>().codeTF->text(), "");
                EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
            },
    };
}

// Holds the second tap back by the countdown, which has to start even though the answer was lost.
// If the button stayed enabled, another code would go out and the request count would be two.
LostAction smsCode()
{
    return {
        .name = "SmsCodeRequest",
        .path = SmsCodeRequest::path,
        .loggedIn = false,
        .reach = reachSmsLogin,
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tap(*t.screen<JOVMsgLoginVC>().codeBtn); },
        .made = [](LostAnswerTableTest& t) { return t.server.demo().area<demo::AccountArea>().verification().codesSentTo("13800138000"); },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toldAtOnce, CodeRequest::maybeSent);
                auto& sms = t.screen<JOVMsgLoginVC>();
                EXPECT_FALSE(sms.codeBtn->isEnabled()) << "the countdown holds a second code back";
                EXPECT_TRUE(sms.canNext) << "the code that may have come can log in";
            },
    };
}

// The way leads through two screens: the account form, then the real-name form whose button sends
// the registration. The captcha comes after that button, so it belongs to `tap`.
LostAction registration()
{
    return {
        .name = "Registration",
        .path = RegistrationSender::path,
        .loggedIn = false,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openLogin();
                ASSERT_TRUE(t.ui.tapText("注册"));
                ASSERT_TRUE(t.within(3, [&] { return dynamic_cast<JOVRegisterVC*>(t.ui.topScreen()) != nullptr; })) << t.ui.outline();
                t.tapWhenShown("普通账号注册");
                auto& form = t.screen<JOVRegisterVC>();
                ASSERT_TRUE(t.ui.type(*form.accountTF, "newplayer9"));
                ASSERT_TRUE(t.ui.type(*form.pwdTF, "secret12"));
                ASSERT_TRUE(t.ui.type(*form.confirmPWDTF, "secret12"));
                ASSERT_TRUE(t.ui.type(*form.imgAccCodeTF, "2468"));
                ASSERT_TRUE(t.ui.tap(*form.nextBtn));
                ASSERT_TRUE(t.within(3, [&] { return dynamic_cast<JOVAuthenticationVC*>(t.ui.topScreen()) != nullptr; }));
                auto& realName = t.screen<JOVAuthenticationVC>();
                ASSERT_TRUE(t.ui.type(*realName.nameTF, "李小鱼"));
                ASSERT_TRUE(t.ui.type(*realName.idCardTF, "11010519491231002X"));
            },
        .tap =
            [](LostAnswerTableTest& t) {
                if (t.ui.tap(*t.screen<JOVAuthenticationVC>().registerBtn))
                    t.slideTheCaptcha();
            },
        .made = [](LostAnswerTableTest& t) { return t.accountCount(); },
        .shown =
            [](LostAnswerTableTest& t) {
                // The login that follows, after its own captcha, finds the account made: registered.
                t.slideTheCaptcha();
                t.ui.pump();
                EXPECT_EQ(t.toast(), "注册成功");
                ASSERT_TRUE(JOVLoginInfoTools::isLoggedIn());
                // Proves that the session belongs to the account registered by the lost request,
                // and not merely that someone is logged in.
                EXPECT_EQ(JOVLoginInfoTools::getUserLoginInfo()->account, Text("newplayer9"));
            },
    };
}

// A second guest would be a second account, so a careless retry would raise the total by two. The
// app can't learn the first guest's name from anywhere, hence the warning, then the question, and
// "取消" as the answer that makes nothing.
LostAction guestLogin()
{
    return {
        .name = "GuestLogin",
        .path = JOVLoginBaseVC::oauthLoginPath,
        .loggedIn = false,
        .reach = [](LostAnswerTableTest& t) { t.openLogin(); },
        .tap =
            [](LostAnswerTableTest& t) {
                if (t.ui.tapTextOrName("home_login_btn_tourist"))
                    t.slideTheCaptcha();
            },
        .made = [](LostAnswerTableTest& t) { return t.accountCount(); },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toldAtOnce, JOVLoginBaseVC::newGuestMaybeMade);
                // The second tap asked before it would make another guest.
                ASSERT_NE(t.ui.findText(JOVLoginBaseVC::newGuestQuestion), nullptr) << t.ui.outline();
                ASSERT_TRUE(t.ui.tapText("取消"));
                EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
            },
    };
}

// Passes three screens before the action: the account, the phone with its code, and the new
// password. Each change of screen is waited for by class before the next form is used.
LostAction passwordReset()
{
    return {
        .name = "PasswordReset",
        .path = JOVSetPWDVC::forgetPasswordPath,
        .loggedIn = false,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openLogin();
                t.tapWhenShown("找回密码");
                auto& account = t.screen<JOVForgetPWDVC>();
                // Cleared before typing, since the field may come filled with a name.
                ASSERT_TRUE(t.ui.clear(*account.accountTF));
                ASSERT_TRUE(t.ui.type(*account.accountTF, "wanjia2024"));
                ASSERT_TRUE(t.ui.tap(*account.nextBtn));
                ASSERT_TRUE(t.within(3, [&] { return dynamic_cast<JOVForgetPWDVC1*>(t.ui.topScreen()) != nullptr; }));
                auto& codes = t.screen<JOVForgetPWDVC1>();
                ASSERT_TRUE(t.ui.type(*codes.phoneTF, "13800138000"));
                ASSERT_TRUE(t.ui.type(*codes.imgCodeTF, "2468"));
                ASSERT_TRUE(t.ui.tap(*codes.codeBtn));
                t.ui.advance(1.1);
                ASSERT_TRUE(t.ui.type(*codes.codeTF, "123456"));
                ASSERT_TRUE(t.ui.tap(*codes.nextBtn));
                ASSERT_TRUE(t.within(3, [&] { return dynamic_cast<JOVSetPWDVC*>(t.ui.topScreen()) != nullptr; }));
                ASSERT_TRUE(t.ui.type(*t.screen<JOVSetPWDVC>().pwdTF, "newpass99"));
            },
        .tap =
            [](LostAnswerTableTest& t) {
                // Uses a plain cast and not `screen`, which would throw: by the second tap the
                // page may already have given way to the login screen, and then there is nothing
                // left to tap.
                if (auto* page = dynamic_cast<JOVSetPWDVC*>(t.ui.topScreen()))
                    (void)t.ui.tap(*page->confirmBtn);
            },
        .made = [](LostAnswerTableTest& t) { return std::size_t { t.account().password == "newpass99" }; },
        .shown =
            [](LostAnswerTableTest& t) {
                // No answer of the server tells a device without a login whether the password changed.
                EXPECT_EQ(t.toldAtOnce, JOVSetPWDVC::maybeReset);
                EXPECT_TRUE(t.within(2, [&] { return dynamic_cast<JOVLoginVC*>(t.ui.topScreen()) != nullptr; }))
                    << "back to the login, to log in with the new password";
            },
    };
}

// Starts with a guest login that succeeds, because the loss is armed after `reach` and for the
// rename's path. The rename is then recognised by the server knowing an account of the new name,
// which nobody may have beforehand.
LostAction guestRename()
{
    return {
        .name = "GuestRename",
        .path = JOVYkLoginDialogView::editPath,
        .loggedIn = false,
        .reach =
            [](LostAnswerTableTest& t) {
                t.openLogin();
                ASSERT_TRUE(t.ui.tapTextOrName("home_login_btn_tourist"));
                t.slideTheCaptcha();
                ASSERT_TRUE(t.within(3, [&] { return t.ui.find<JOVYkLoginDialogView>() != nullptr; })) << t.ui.outline();
                auto* dialog = t.ui.find<JOVYkLoginDialogView>();
                ASSERT_TRUE(t.ui.clear(*dialog->accountField));
                ASSERT_TRUE(t.ui.type(*dialog->accountField, "myguest88"));
                ASSERT_TRUE(t.ui.clear(*dialog->pwdField));
                ASSERT_TRUE(t.ui.type(*dialog->pwdField, "guest1234"));
            },
        .tap =
            [](LostAnswerTableTest& t) {
                // The dialog may be gone by the second tap, so a missing one means no tap and no
                // failure.
                if (auto* dialog = t.ui.find<JOVYkLoginDialogView>())
                    (void)t.ui.tap(*dialog->registerBtn);
            },
        .made = [](LostAnswerTableTest& t) { return std::size_t { t.server.demo().area<demo::AccountArea>().accountNamed("myguest88").has_value() }; },
        .shown =
            [](LostAnswerTableTest& t) {
                // The server ended the guest's session with the rename: the login ends, in words that say
                // the account may have changed, and the login screen has the new name.
                EXPECT_EQ(t.toast(), JOVYkLoginDialogView::loginEndedMessage);
                EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
            },
    };
}

// The reverse of `closure`: the count is 1 when nothing is pending, so the account has to start
// with a closure pending to give 0.
LostAction closureWithdrawal()
{
    return {
        .name = "ClosureWithdrawal",
        .path = JOVAccountSettingVC::unsubscribePath,
        .loggedIn = true,
        // The demo account whose closure is pending.
        .userId = "10003",
        .reach = [](LostAnswerTableTest& t) { t.openSettings(); },
        .tap = [](LostAnswerTableTest& t) { (void)t.ui.tapText("取消注销"); },
        .made = [](LostAnswerTableTest& t) { return std::size_t { !t.account("10003").closurePending }; },
        .shown =
            [](LostAnswerTableTest& t) {
                EXPECT_EQ(t.toast(), "");
                EXPECT_TRUE(t.within(2, [&] { return t.ui.findText("注销账号") != nullptr; })) << "the row offers the closure again";
            },
    };
}

// A row runs just when it is listed here, so a new builder has to be added. The list is built once
// as the tests are registered, before any app or server exists, so the builders may store
// functions but not use the fixture.
std::vector<LostAction> everyAction()
{
    return { withdrawal(), claimOnTheGiftsTab(), claimOnThePackPage(), claimOnTheGamePage(), couponClaim(), comment(), collect(), nickname(), qq(),
        address(), avatar(), unbinding(true), unbinding(false), passwordChange(), payPassword(), closure(), realName(), identityCheck(), serverReminder(), videoLike(), commentLike(), giftDeletion(),
        gameDeletion(), smsLogin(), smsCode(), registration(), guestLogin(), passwordReset(), guestRename(), closureWithdrawal() };
}

// Names the tests after their rows instead of by index, so a filter on the command line keeps
// working when rows are added or moved.
std::string rowName(const ::testing::TestParamInfo<LostAction>& row)
{
    return row.param.name;
}

} // namespace

TEST_P(LostAnswerTableTest, TheServerActsTheAnswerIsLostAndTheScreenSettlesByWhatTheServerHolds)
{
    // One scenario serves every row, so a row has to fit its rhythm: exactly one request to `path`
    // per action, and a `tap` that can be called twice.
    const auto& action = GetParam();
    launch(action.loggedIn, action.userId);
    action.reach(*this);
    // Assertions that failed inside `launch` or `reach` ended just those functions. Without this
    // check the scenario would tap on the wrong screen and report misleading failures.
    if (HasFatalFailure())
        return;
    // Both numbers are read after `reach`, which may already have made such records or requests,
    // and before the loss is armed.
    const auto madeBefore = action.made(*this);
    const auto sentBefore = requestsTo(action.path);
    // From the moment the server has acted, every answer waits: the lost one, and what the screen
    // asks the server next, while the user taps again.
    server.losesAnswersTo(action.path, platform::testing::FakeReply::transportFailure(platform::net::TransportError::Kind::other, "Connection reset by peer"),
        [this] { env.server().setHoldsReplies(true); });

    // The action goes out and the server carries it out; its answer is lost.
    action.tap(*this);
    // If the tap sent nothing, there is no held answer to deliver below, so the test stops here.
    // Sending twice at once fails as well.
    ASSERT_EQ(requestsTo(action.path), sentBefore + 1) << ui.outline();
    // Hands over the lost answer, which arrives as a connection failure. It is picked by path, so
    // other answers in the queue keep waiting.
    env.server().deliverHeldReply(action.path, 0);
    ui.pump();
    // Taken right after the failure and before time moves. This is where the rows differ: an empty
    // text means the screen is still asking the server, a "maybe" text means that no question
    // would settle it.
    toldAtOnce = toast();
    // Past any word the screen says at once, which holds the screen for its second.
    ui.advance(JOVBaseTipsView::lifetime + 0.1);
    // The answers to what the screen asked are still held, so this tap falls into the time when
    // the result is unknown, which is when an impatient user would tap again.
    action.tap(*this);
    EXPECT_EQ(requestsTo(action.path), sentBefore + 1) << "a second tap while the server is asked sends nothing";
    answerEverything();
    // Long enough for the released answers to take effect on screen, and short enough that a toast
    // they bring is still up for `shown` to read.
    ui.advance(0.5);

    EXPECT_EQ(action.made(*this), madeBefore + 1) << "the server carried the action out once";
    action.shown(*this);
    // The loss stays armed while `shown` runs and ends here, so whatever `next` sends to this path
    // gets a normal answer.
    server.answersAgain(action.path);
    if (action.next) {
        ui.advance(1.5);
        action.next(*this);
        answerEverything();
    }
    // Counted again even for rows without `next`, because `shown` may have tapped too, such as the
    // "取消" of a question. For those rows it proves that the tap set nothing off.
    EXPECT_EQ(action.made(*this), madeBefore + 1) << "one intent, one action";
}

// `ValuesIn` keeps its own copy of the rows, so the temporary vector may go. This line gives the
// parameterised test its instances; the TEST_F below runs once on the same fixture and must not
// call `GetParam`.
INSTANTIATE_TEST_SUITE_P(EveryAction, LostAnswerTableTest, ::testing::ValuesIn(everyAction()), rowName);

// A login whose answer was lost left a session on the server that no one holds, and nothing the
// server answers a device without a login tells of it: the user is not logged in, and hears the
// network's failure. The login is no resource of the user's, and the next tap logs in afresh, as the
// user means it to; the session lost lapses unused.
TEST_F(LostAnswerTableTest, ALostPasswordLoginLeavesTheUserLoggedOutAndTheNextTapLogsIn)
{
    launch(false);
    openLogin();
    // The reference is used again after the failed login, so the test also relies on the same
    // login screen staying open.
    auto& login = screen<JOVLoginVC>();
    ASSERT_TRUE(ui.type(*login.accountTF, "wanjia2024"));
    ASSERT_TRUE(ui.type(*login.pwdTF, "game1234"));
    // Given just the path, with no callback to hold the answers: the failure reaches the screen
    // without a delivery by hand.
    server.losesAnswersTo(PasswordLogin::path);
    ASSERT_TRUE(ui.tap(*login.loginBtn));
    slideTheCaptcha();
    // Checked against 1 and not as a difference, since nobody has logged in on this fresh server
    // before.
    EXPECT_EQ(server.demo().loginCount("10001"), 1u);
    EXPECT_EQ(toast(), "盒子开小差啦");
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
    ui.advance(1.5);

    server.answersAgain(PasswordLogin::path);
    // Nothing is typed again: the name and the password have to be still in their fields after the
    // failure for this tap to succeed.
    ASSERT_TRUE(ui.tap(*login.loginBtn));
    slideTheCaptcha();
    EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn());
}

/*
 * Runs the ways into the app that the password and SMS screens offer: password, SMS code, QQ,
 * WeChat, guest and the carrier's one-tap login. A test sets the fake server's routes, opens a
 * screen on a fresh stack, leads one way up to its request and then checks the toast, the stored
 * login and the top screen. Routes and the one-tap offer are set before the screen opens, because
 * the screen asks for its ways as it appears. The stored login outlives a screen, so loops over
 * both screens remove it wherever a round needs to start logged out.
 */
#include "account/JOVForgetPWDVC.h"
#include "account/JOVYkLoginDialogView.h"
#include "account/LoginFlowStack.h"
#include "account/LoginReply.h"
#include "account/YiDunLoginManager.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/KZAverageShowView.h"
#include "platform/sdk/CarrierLogin.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/SlideCaptcha.h"
#include "platform/sdk/WechatApi.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "tests/account/LoginScreenFixture.h"
#include "tests/support/DoubleTap.h"
#include "tests/support/LostAnswers.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

using namespace login_test;
using namespace platform::ui;
using platform::sdk::CarrierLogin;
using ::testing::ElementsAre;

namespace {

// The SMS screen is opened from the password screen, so with it on top the stack is root, opener,
// password, SMS. Hence viewControllers()[2] below is the password screen.
enum class Screen { password, sms };
constexpr Screen bothScreens[] = { Screen::password, Screen::sms };

const char* nameOf(Screen screen)
{
    return screen == Screen::password ? "password screen" : "SMS screen";
}

class LoginWaysTest : public LoginScreenTest {
protected:
    // Cuts the stack back to the opener first, so that rounds of a loop don't pile up screens. It
    // leaves the stored login alone; a test that needs a logged-out start removes it itself.
    std::shared_ptr<JOVLoginBaseVC> open(Screen screen, bool isTransaction = false, bool isLoginOut = false)
    {
        stack->setViewControllers({ root, opener }, false);
        if (screen == Screen::password)
            return pushLogin(isTransaction, isLoginOut);
        return pushSms(isTransaction, isLoginOut);
    }

    // The row's ways by their icons' names, in order.
    static std::vector<std::string> rowOf(const JOVLoginBaseVC& screen)
    {
        std::vector<std::string> shown;
        // The strip is null as long as no reply has offered a way, and the result is then an empty
        // row.
        if (screen.otherLoginSubView) {
            for (std::size_t index = 0; index < screen.otherLoginSubView->itemCount(); ++index)
                shown.push_back(screen.otherLoginSubView->item(index).accessibilityIdentifier());
        }
        return shown;
    }

    // The carrier answers every prefetch waiting with a token.
    void carrierGivesTokens()
    {
        auto& carrier = CarrierLogin::current();
        int given = 0;
        // The call returns false once no prefetch is waiting, which ends the loop. With two
        // waiting, they get "ct-1" and "ct-2", and "ct-3" finds none.
        while (carrier.answerPrefetch("ct-" + std::to_string(++given))) { }
        ui.pump();
    }

    // Has to run before the screen is opened for its one-tap button to be there.
    void offerOneTap() { JOVLoginInfoTools::saveIndexAppInfo({ { "yidun_login_switch", "1" }, { "yidun_business_id", "biz-7" } }); }

    // The WeChat app answers the last login asked with this state.
    void weChatAllows(const std::string& code)
    {
        const auto& api = platform::sdk::WechatApi::current();
        // Guards the back() below, which is undefined on an empty list.
        ASSERT_FALSE(api.authRequests().empty());
        // Plays the WeChat app's way back into this one: a URL under the app's own scheme, with
        // errCode 0 for consent. It repeats the state of the latest request, so the answer belongs
        // to the login just asked for.
        ZHWechatManager::shareInstance()->handleOpenURL(api.appId() + "://oauth?errCode=0&code=" + code + "&state=" + api.authRequests().back().state);
        ui.pump();
    }

    // Dereferences without a check, so call it only after a guest, QQ or WeChat login has been
    // sent.
    const platform::testing::FakeRequest& lastOauthLogin() { return *env.server().lastRequestTo("user/oauth_login"); }

    // Every way in, from the screen that offers it up to its login request.
    struct Way {
        // The name goes into the trace. The path is the one to route, count or hold, and several
        // ways share "user/oauth_login".
        const char* name;
        const char* path;
        Screen screen;
        // Leads the screen up to the request and sends it; `beforeSending` runs right before the tap,
        // or the answer, that sends it.
        std::function<void(JOVLoginBaseVC&)> send;
        // What a success without a token says.
        const char* failure;
    };
    // Each entry keeps its own copy of beforeSending and a pointer to this fixture, so the list
    // must not outlive the test. By default the hook does nothing.
    std::vector<Way> loginWays(std::function<void()> beforeSending = [] { })
    {
        // Building the list already changes the surroundings: it offers the one-tap login and
        // routes the SMS code. Call it before opening a screen.
        offerOneTap();
        env.server().route("user/send_sms", FakeReply::json(reply(200, {}, "发送成功")));
        return {
            { "password", "user/login", Screen::password,
                [this, beforeSending](JOVLoginBaseVC& screen) {
                    // The cast to a reference throws if the screen is of another class, so the
                    // entry's screen has to match what its send expects.
                    fillIn(dynamic_cast<JOVLoginVC&>(screen));
                    beforeSending();
                    ASSERT_TRUE(ui.tap(*screen.loginBtn));
                },
                LoginReply::failureMessage },
            { "SMS code", "user/phone_login", Screen::sms,
                [this, beforeSending](JOVLoginBaseVC& screen) {
                    auto& sms = dynamic_cast<JOVMsgLoginVC&>(screen);
                    ASSERT_TRUE(ui.type(*sms.accountTF, "13800138000"));
                    ASSERT_TRUE(ui.type(*sms.imgCodeTF, "2468"));
                    ASSERT_TRUE(ui.type(*sms.codeTF, "123456"));
                    ASSERT_TRUE(ui.tap(*sms.codeBtn));
                    // Lets the toast about the sent code go before the login. The hook comes after
                    // this, so a hook that holds replies doesn't hold the code's answer as well.
                    ui.advance(1.5);
                    beforeSending();
                    ASSERT_TRUE(ui.tap(*sms.loginBtn));
                },
                LoginReply::failureMessage },
            { "QQ", "user/oauth_login", Screen::password,
                [this, beforeSending](JOVLoginBaseVC&) {
                    ASSERT_TRUE(tapWay("loading_btn_loading_QQ"));
                    // The tap on the icon only asks QQ. The login request goes out when QQ allows
                    // it, so the hook belongs between the two.
                    beforeSending();
                    platform::sdk::QQApi::current().allowLogin("qq-token", "open-1");
                    ui.pump();
                },
                LoginReply::failureMessage },
            { "WeChat", "user/oauth_login", Screen::sms,
                [this, beforeSending](JOVLoginBaseVC&) {
                    ASSERT_TRUE(tapWay("loading_btn_loading_wechat"));
                    beforeSending();
                    weChatAllows("wx-code-9");
                },
                LoginReply::failureMessage },
            { "guest with the device's account", "user/oauth_login", Screen::password,
                [this, beforeSending](JOVLoginBaseVC&) {
                    // With an account kept on the device, the guest login sends that account and
                    // needs no dialog.
                    JOVLoginInfoTools::saveYKAccount("yk204518");
                    beforeSending();
                    ASSERT_TRUE(tapWay("home_login_btn_tourist"));
                },
                LoginReply::failureMessage },
            { "new guest", "user/oauth_login", Screen::sms,
                [this, beforeSending](JOVLoginBaseVC&) {
                    // Empties what the entry above may have saved; with an account left, this
                    // would be a returning guest and not a new one.
                    JOVLoginInfoTools::saveYKAccount("");
                    beforeSending();
                    ASSERT_TRUE(tapWay("home_login_btn_tourist"));
                },
                LoginReply::failureMessage },
            { "one-tap", "user/one_click_login", Screen::password,
                [this, beforeSending](JOVLoginBaseVC& screen) {
                    ASSERT_TRUE(ui.tap(*screen.yidunBtn));
                    // The carrier's page opens only after a prefetch has its token, so this must
                    // come before page() is read.
                    carrierGivesTokens();
                    const auto page = CarrierLogin::current().page();
                    ASSERT_NE(page, nullptr);
                    beforeSending();
                    ASSERT_TRUE(ui.tap(page->loginButton()));
                },
                YiDunLoginManager::failureMessage },
        };
    }
};

} // namespace

TEST_F(LoginWaysTest, TheRowShowsTheOfferedWaysInOrderEachAnEqualShareOfTheStripUnderTheLoginButton)
{
    // The switch for QQ is the number 1 and the guest's is the string "1"; both count as on. "0"
    // leaves WeChat out, so two of the three ways remain.
    env.server().route("user/thirdparty", FakeReply::json(ways({ { "qq", 1 }, { "wx", "0" }, { "youke_login_switch", "1" } })));
    for (const auto screen : bothScreens) {
        SCOPED_TRACE(nameOf(screen));
        auto shown = open(screen);
        EXPECT_THAT(rowOf(*shown), ElementsAre("loading_btn_loading_QQ", "home_login_btn_tourist"));
        const auto& strip = *shown->otherLoginSubView;
        // Two ways share the strip, so each is half its width and the second starts at the middle.
        EXPECT_NEAR(strip.item(0).frame().width(), strip.frame().width() / 2, 0.01);
        EXPECT_NEAR(strip.item(1).frame().x(), strip.frame().width() / 2, 0.01);
        EXPECT_NEAR(strip.frame().height(), design::h(170), 0.01);
        auto* caption = ui.findText("其他方式登录");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(ui.findAllText("其他方式登录").size(), 1u);
        // The caption sits on the separator, 520 below the login button; the strip 80 below that.
        const double separatorMid = shown->loginBtn->frame().maxY() + design::h(520) + design::h(3) / 2;
        // The separator is 3 high, so its middle lies 520 + 1.5 = 521.5 design units below the
        // button.
        EXPECT_NEAR(caption->frame().midY(), separatorMid, 0.01);
        // The gap adds up to 520 + 3 + 80 = 603 design units below the login button.
        EXPECT_NEAR(strip.frame().y(), shown->loginBtn->frame().maxY() + design::h(520) + design::h(3) + design::h(80), 0.01);
        ui.screenshotNamed(screen == Screen::password ? "login-other-ways" : "sms-login-other-ways");
    }
}

TEST_F(LoginWaysTest, AReplyWithoutWaysKeepsTheRowANewOneReplacesItAndAFailureShowsNothing)
{
    // No row yet: a reply without ways, or a failed one, leaves no separator, caption or strip.
    for (const auto& answer : { FakeReply::json(ways({ { "qq", "0" }, { "wx", nullptr } })), FakeReply::json(reply(500, {}, "失败")),
             FakeReply::transportFailure() }) {
        env.server().route("user/thirdparty", answer);
        auto login = open(Screen::password);
        EXPECT_TRUE(rowOf(*login).empty());
        EXPECT_EQ(ui.findText("其他方式登录"), nullptr);
        // The user didn't ask for the ways, so a failure to get them stays silent.
        EXPECT_EQ(toast(), "");
    }

    // Back from a screen above, the password screen asks again: the newest ways replace the row,
    // and a reply without any keeps it.
    env.server().route("user/thirdparty", FakeReply::json(ways({ { "qq", "1" }, { "wx", "1" } })));
    auto login = open(Screen::password);
    // Only the first answer offers anything: "2" isn't an on value, and the last is a refusal. The
    // second and third therefore expect the row the first one left.
    const std::pair<nlohmann::json, std::vector<std::string>> answers[] = {
        { ways({ { "wx", "1" }, { "youke_login_switch", "1" } }), { "loading_btn_loading_wechat", "home_login_btn_tourist" } },
        { ways({ { "wx", "2" } }), { "loading_btn_loading_wechat", "home_login_btn_tourist" } },
        { reply(0, {}, "失败"), { "loading_btn_loading_wechat", "home_login_btn_tourist" } },
    };
    for (const auto& [answer, row] : answers) {
        // The route must be in place before the screen is left, since the request goes out as the
        // password screen reappears.
        env.server().route("user/thirdparty", FakeReply::json(answer));
        ASSERT_TRUE(ui.tapText("找回密码"));
        stack->popViewController(false);
        ui.pump();
        EXPECT_EQ(rowOf(*login), row) << answer.dump();
        // One caption and one strip show that a new row takes the old one's place and isn't laid
        // over it.
        EXPECT_EQ(ui.findAllText("其他方式登录").size(), 1u);
        EXPECT_EQ(ui.findAll<KZAverageShowView>().size(), 1u);
    }
}

TEST_F(LoginWaysTest, TheSmsScreenAsksForTheWaysOnceAndThePasswordScreenOnEveryAppearance)
{
    env.server().route("user/is_ban", FakeReply::json(reply(200)));
    auto sms = open(Screen::sms);
    // One request came from the password screen as it appeared and one from the SMS screen above
    // it.
    EXPECT_EQ(requestsTo("user/thirdparty"), 2u);
    ASSERT_TRUE(ui.tapText("注册"));
    ASSERT_EQ(stack->topViewController()->className(), "JOVRegisterVC");
    stack->popViewController(false);
    ui.pump();
    EXPECT_EQ(requestsTo("user/thirdparty"), 2u);
    ASSERT_TRUE(ui.tapText("账户密码登录"));
    // Going back makes the password screen appear again, which adds the third request.
    EXPECT_EQ(requestsTo("user/thirdparty"), 3u);
}

TEST_F(LoginWaysTest, QQAndWeChatSendTheirAuthorisationsAndCloseTheScreenByItsBackRule)
{
    for (const auto screen : bothScreens) {
        SCOPED_TRACE(nameOf(screen));
        // The round before ended logged in, and the isLoggedIn checks below would pass without any
        // new login.
        JOVLoginInfoTools::removeLoginInfo();
        auto shown = open(screen);
        ASSERT_TRUE(tapWay("loading_btn_loading_QQ"));
        platform::sdk::QQApi::current().allowLogin("qq-token", "open-1");
        ui.pump();
        EXPECT_EQ(lastOauthLogin().field("login_type"), "qq");
        EXPECT_EQ(lastOauthLogin().field("accessToken"), "qq-token");
        EXPECT_EQ(lastOauthLogin().field("openid"), "open-1");
        // The two authorisations differ in kind: QQ gives an access token and an openid, WeChat
        // only a code for the server to exchange. Neither may carry the other's fields.
        EXPECT_FALSE(lastOauthLogin().hasField("code"));
        EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn());
        // The password screen goes back to its opener; the SMS screen to the password screen, which
        // then closes as after any login.
        if (screen == Screen::sms) {
            ASSERT_NE(dynamic_cast<JOVLoginVC*>(stack->topViewController()), nullptr);
            // The password screen is still open at this point although the user is logged in; its
            // close button leads back to the opener.
            ASSERT_TRUE(ui.tap(*dynamic_cast<JOVLoginVC&>(*stack->topViewController()).closeBtn));
        }
        EXPECT_EQ(stack->topViewController(), opener.get());

        JOVLoginInfoTools::removeLoginInfo();
        open(screen);
        ASSERT_TRUE(tapWay("loading_btn_loading_wechat"));
        weChatAllows("wx-code-9");
        EXPECT_EQ(lastOauthLogin().field("login_type"), "wx");
        EXPECT_EQ(lastOauthLogin().field("code"), "wx-code-9");
        EXPECT_FALSE(lastOauthLogin().hasField("openid"));
        EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn());
        EXPECT_EQ(stack->topViewController(), screen == Screen::password ? static_cast<ViewController*>(opener.get()) : stack->viewControllers()[2].get());
    }
}

TEST_F(LoginWaysTest, AFailedAuthorisationOrLoginToastsAndStaysOnTheScreen)
{
    for (const auto screen : bothScreens) {
        SCOPED_TRACE(nameOf(screen));
        auto shown = open(screen);
        ASSERT_TRUE(tapWay("loading_btn_loading_QQ"));
        // The first failure comes from the QQ app itself, the second below from the server after
        // WeChat has agreed. Both must leave the user where they were.
        platform::sdk::QQApi::current().refuseLogin(true);
        EXPECT_EQ(toast(), "授权失败，请稍后再试~");
        EXPECT_EQ(stack->topViewController(), shown.get());
        ui.advance(1.5);

        env.server().route("user/oauth_login", FakeReply::json(reply(0, {}, "授权已过期")));
        ASSERT_TRUE(tapWay("loading_btn_loading_wechat"));
        weChatAllows("old");
        EXPECT_EQ(toast(), "授权已过期");
        EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
        EXPECT_EQ(stack->topViewController(), shown.get());
        ui.advance(1.5);
        // Puts the fixture's successful answer back, so the refusal isn't carried into the next
        // round.
        env.server().route("user/oauth_login", FakeReply::json(reply(200, loginData)));
    }
}

TEST_F(LoginWaysTest, AGuestWithTheDevicesGuestAccountLogsInAndClosesLikeAPasswordLogin)
{
    // Saved once for both rounds: removing the login info in the loop leaves the device's guest
    // account in place.
    JOVLoginInfoTools::saveYKAccount("yk204518");
    for (const auto screen : bothScreens) {
        SCOPED_TRACE(nameOf(screen));
        JOVLoginInfoTools::removeLoginInfo();
        open(screen);
        ASSERT_TRUE(tapWay("home_login_btn_tourist"));
        EXPECT_EQ(lastOauthLogin().field("account"), "yk204518");
        EXPECT_EQ(lastOauthLogin().field("login_type"), "yk");
        // The captcha is off here, yet its three fields still have to be in the request.
        for (const char* key : { "geetest_challenge", "geetest_validate", "geetest_seccode" })
            EXPECT_TRUE(lastOauthLogin().hasField(key)) << key;
        EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn());
        EXPECT_EQ(ui.find<JOVYkLoginDialogView>(), nullptr);
        EXPECT_EQ(stack->topViewController(), screen == Screen::password ? static_cast<ViewController*>(opener.get()) : stack->viewControllers()[2].get());
    }
}

TEST_F(LoginWaysTest, ANewGuestIsLoggedInBehindTheDialogThatShowsItsAccountAndPassword)
{
    // The password in the answer is what sets a new guest apart; the dialog shows it together with
    // the account.
    env.server().route("user/oauth_login",
        FakeReply::json(reply(200, { { "token", "tk-guest" }, { "user_id", "10004" }, { "account", "yk731902" }, { "password", "r8fk2m" } })));
    for (const auto screen : bothScreens) {
        SCOPED_TRACE(nameOf(screen));
        JOVLoginInfoTools::removeLoginInfo();
        auto shown = open(screen);
        ASSERT_TRUE(tapWay("home_login_btn_tourist"));
        // Without an account field the server is asked to make a new guest.
        EXPECT_FALSE(lastOauthLogin().hasField("account"));
        // The session is stored before the user has answered the dialog.
        EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-guest"));
        auto* dialog = ui.find<JOVYkLoginDialogView>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->superview(), shown->view().get());
        EXPECT_EQ(dialog->accountField->text(), "yk731902");
        EXPECT_EQ(dialog->pwdField->text(), "r8fk2m");
        EXPECT_EQ(stack->topViewController(), shown.get());
        ui.screenshotNamed(screen == Screen::password ? "login-new-guest-dialog" : "sms-login-new-guest-dialog");

        // Kept as given, the dialog closes its screen one level.
        ASSERT_TRUE(ui.tap(*dialog->registerBtn));
        EXPECT_EQ(stack->topViewController(), screen == Screen::password ? static_cast<ViewController*>(opener.get()) : stack->viewControllers()[2].get());
        // Nothing is remembered after a dialog kept as given, so the second round makes a new
        // guest again.
        EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "");
    }

    // A refused guest login shows the server's word and no dialog.
    JOVLoginInfoTools::removeLoginInfo();
    env.server().route("user/oauth_login", FakeReply::json(reply(0, {}, "游客登录已关闭")));
    open(Screen::password);
    ASSERT_TRUE(tapWay("home_login_btn_tourist"));
    EXPECT_EQ(toast(), "游客登录已关闭");
    EXPECT_EQ(ui.find<JOVYkLoginDialogView>(), nullptr);
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
}

// A new guest's answer lost, the server may have made the account, and nothing tells the device its
// name: the user hears so, and the next tap on a guest icon, on either login screen, asks before it
// makes another; "取消" sends nothing, "继续" logs in as a new guest.
TEST_F(LoginWaysTest, AfterANewGuestsLostAnswerTheNextGuestLoginAsksFirst)
{
    for (const auto& lost : lostAnswers()) {
        SCOPED_TRACE(lost.what);
        JOVLoginInfoTools::removeLoginInfo();
        // The counts below are absolute, so each round starts with none.
        env.server().clearRequests();
        env.server().route("user/oauth_login", lost.reply);
        open(Screen::password);
        ASSERT_TRUE(tapWay("home_login_btn_tourist"));
        EXPECT_EQ(toast(), JOVLoginBaseVC::newGuestMaybeMade);
        EXPECT_EQ(ui.find<JOVYkLoginDialogView>(), nullptr);
        ui.advance(1.5);

        // Opens new screens in place of the one whose answer was lost. The warning must therefore
        // outlive the screen that gave it.
        open(Screen::sms);
        ASSERT_TRUE(tapWay("home_login_btn_tourist"));
        EXPECT_EQ(requestsTo("user/oauth_login"), 1u) << "a plain tap makes no second guest";
        auto* question = dynamic_cast<AlertController*>(ui.topScreen());
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->message(), JOVLoginBaseVC::newGuestQuestion);
        ASSERT_TRUE(ui.tapText("取消"));
        ui.pump();
        // "取消" leaves the count at 1 and the doubt in place: the next tap has to ask again before
        // "继续" can send the second request.
        EXPECT_EQ(requestsTo("user/oauth_login"), 1u);

        env.server().route("user/oauth_login",
            FakeReply::json(reply(200, { { "token", "tk-guest" }, { "user_id", "10004" }, { "account", "yk731902" }, { "password", "r8fk2m" } })));
        ASSERT_TRUE(tapWay("home_login_btn_tourist"));
        ASSERT_TRUE(ui.tapText("继续"));
        ui.pump();
        EXPECT_EQ(requestsTo("user/oauth_login"), 2u);
        EXPECT_NE(ui.find<JOVYkLoginDialogView>(), nullptr);
        // The next round's first tap is expected to be sent without a question, so no doubt from
        // this round may be left by then.
        ui.advance(1.5);
    }
}

TEST_F(LoginWaysTest, WithTheCaptchaOnTheGuestLoginWaitsForItAndAClosedOneSendsNothing)
{
    env.server().route("user/thirdparty", FakeReply::json(ways({ { "youke_login_switch", "1" }, { "smart_verify_switch", "1" } })));
    open(Screen::sms);
    ASSERT_TRUE(tapWay("home_login_btn_tourist"));
    ASSERT_TRUE(ui.tapText(platform::sdk::SlideCaptchaView::closeTitle));
    EXPECT_EQ(requestsTo("user/oauth_login"), 0u);
    // A closed captcha must leave the icon usable: the second tap brings a new captcha, and only
    // its solution sends the login.
    ASSERT_TRUE(tapWay("home_login_btn_tourist"));
    ASSERT_TRUE(ui.tapText(platform::sdk::SlideCaptchaView::sliderTitle));
    ASSERT_EQ(requestsTo("user/oauth_login"), 1u);
    // "c1" is the challenge the fixture's "Gt/init" answer gives out, so it has travelled from
    // that answer through the captcha into the login.
    EXPECT_EQ(lastOauthLogin().field("geetest_challenge"), "c1");
}

TEST_F(LoginWaysTest, TheOneTapLoginClosesEachScreenItsOwnWayOrLeavesItAsItWas)
{
    offerOneTap();
    env.server().route("user/one_click_login", FakeReply::json(reply(200, loginData)));
    auto& carrier = CarrierLogin::current();
    for (const auto screen : bothScreens) {
        SCOPED_TRACE(nameOf(screen));
        // 1: the user picks another way on the carrier's page.
        JOVLoginInfoTools::removeLoginInfo();
        auto shown = open(screen);
        ASSERT_NE(shown->yidunBtn, nullptr);
        // The page appears in two steps: the tap starts the prefetch, and the token then given
        // lets the carrier's page open.
        ASSERT_TRUE(ui.tap(*shown->yidunBtn));
        carrierGivesTokens();
        ASSERT_NE(carrier.page(), nullptr);
        ui.screenshotNamed("one-tap-carrier-page");
        ASSERT_TRUE(ui.tapText(YiDunLoginManager::otherWaysTitle));
        ui.pump();
        EXPECT_EQ(carrier.page(), nullptr);
        EXPECT_EQ(stack->topViewController(), shown.get());
        EXPECT_EQ(requestsTo("user/one_click_login"), 0u);

        // 2: the server refuses; its word shows, the carrier's page stays for another try.
        env.server().route("user/one_click_login", FakeReply::json(reply(0, {}, "本机号码校验失败")));
        ASSERT_TRUE(ui.tap(*shown->yidunBtn));
        carrierGivesTokens();
        ASSERT_TRUE(ui.tap(carrier.page()->loginButton()));
        EXPECT_EQ(toast(), "本机号码校验失败");
        EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
        EXPECT_NE(carrier.page(), nullptr);
        EXPECT_EQ(stack->topViewController(), shown.get());
        ui.advance(1.5);

        // 0: logged in; the page closes and so do the login screens, the SMS screen past both.
        env.server().route("user/one_click_login", FakeReply::json(reply(200, loginData)));
        // The page is still open from the refused try, so yidunBtn isn't tapped again; waiting
        // prefetches get their tokens and the page's own button sends the login.
        carrierGivesTokens();
        ASSERT_TRUE(ui.tap(carrier.page()->loginButton()));
        EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn());
        EXPECT_EQ(carrier.page(), nullptr);
        // Holds for the SMS screen too, where a QQ, WeChat or guest login would stop at the
        // password screen.
        EXPECT_EQ(stack->topViewController(), opener.get());
        const auto* sent = env.server().lastRequestTo("user/one_click_login");
        // The server needs both tokens, the prefetch's and the one from the carrier's
        // authorisation.
        EXPECT_FALSE(sent->field("yidun_token").empty());
        EXPECT_FALSE(sent->field("accessToken").empty());
        // The next round again expects no request after "other ways", which holds only if this
        // round's are gone.
        env.server().clearRequests();
    }
}

TEST_F(LoginWaysTest, TheSmsScreenStartsTheOneTapLoginAloneThePasswordScreenRegistersAndFetchesAheadFirst)
{
    offerOneTap();
    auto& carrier = CarrierLogin::current();
    auto sms = open(Screen::sms);
    ASSERT_TRUE(ui.tap(*sms->yidunBtn));
    // From the SMS screen, one tap makes a single prefetch without registering, and nothing goes
    // on fetching ahead.
    EXPECT_EQ(carrier.registerCount(), 0);
    EXPECT_EQ(carrier.prefetchCount(), 1);
    EXPECT_FALSE(YiDunLoginManager::shareInstance()->isPrefetching());
    carrierGivesTokens();
    ASSERT_NE(carrier.page(), nullptr);
    // Closes the carrier's page, which would otherwise cover the link tapped next.
    ASSERT_TRUE(ui.tapText(YiDunLoginManager::otherWaysTitle));

    ASSERT_TRUE(ui.tapText("账户密码登录"));
    ASSERT_TRUE(ui.tap(*dynamic_cast<JOVLoginVC&>(*stack->topViewController()).yidunBtn));
    // The count was 0 until here, so this registration is the password screen's, made with the
    // business id from offerOneTap.
    EXPECT_EQ(carrier.registerCount(), 1);
    EXPECT_EQ(carrier.businessId(), "biz-7");
    EXPECT_TRUE(YiDunLoginManager::shareInstance()->isPrefetching());
}

TEST_F(LoginWaysTest, AClosedLoginScreenIsLeftAloneByALateResult)
{
    offerOneTap();
    env.server().route("user/one_click_login", FakeReply::json(reply(200, loginData)));
    auto& carrier = CarrierLogin::current();
    auto login = open(Screen::password);
    ASSERT_TRUE(ui.tap(*login->yidunBtn));
    // A weak reference watches the screen without keeping it alive.
    std::weak_ptr<JOVLoginBaseVC> gone = login;
    ASSERT_TRUE(ui.tap(*login->closeBtn));
    // The test's own reference has to go as well, or the screen could never expire. Prefetching
    // must have stopped with the closing.
    login.reset();
    EXPECT_FALSE(YiDunLoginManager::shareInstance()->isPrefetching());
    carrierGivesTokens();
    // The late token may or may not still open a page. If it does, the authorisation is answered
    // too, so the result travels as far as it can.
    if (carrier.page())
        carrier.answerAuthorization("at-late");
    ui.pump();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(stack->topViewController(), opener.get());
}

TEST_F(LoginWaysTest, OnTheSmsScreenAWeChatLoginLeavesThePasswordScreenOnTopLoggedInAndItsCloseEndsByItsFlags)
{
    // The pairs are isTransaction and isLoginOut, and the trace prints them as "00", "10" and
    // "01".
    const std::pair<bool, bool> flags[] = { { false, false }, { true, false }, { false, true } };
    for (const auto& [isTransaction, isLoginOut] : flags) {
        SCOPED_TRACE(std::to_string(isTransaction) + std::to_string(isLoginOut));
        // The full reset also selects the first tab again, which matters after a round that ended
        // on the mine tab.
        startOver();
        open(Screen::sms, isTransaction, isLoginOut);
        ASSERT_TRUE(tapWay("loading_btn_loading_wechat"));
        weChatAllows("c");
        EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn());
        // After a log-out the login goes straight home, so no password screen is left to close and
        // the round ends here.
        if (isLoginOut) {
            // Logged in after a log-out: home, to the mine tab.
            expectClosedTo(true);
            continue;
        }
        auto* login = dynamic_cast<JOVLoginVC*>(stack->topViewController());
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(ui.tap(*login->closeBtn));
        EXPECT_EQ(stack->topViewController(), opener.get());
    }
}

// A login reply that claims success but carries no token logs no one in, whichever way it came: a
// stored record without a token would count as logged out while the screen had closed as logged in.
TEST_F(LoginWaysTest, ASuccessWithoutATokenIsAFailedLoginOnEveryWay)
{
    auto& carrier = CarrierLogin::current();
    // The first four are objects whose token is absent, null, empty or itself an object. The last
    // two are an array and a string, where there is no field to read at all. With seven ways this
    // makes 42 rounds.
    const nlohmann::json tokenless[] = {
        { { "user_id", "10001" }, { "account", "wanjia2024" } },
        { { "token", nullptr }, { "user_id", "10001" } },
        { { "token", "" }, { "user_id", "10001" } },
        { { "token", { { "id", "tk" } } } },
        nlohmann::json::array({ "tk-new" }),
        "tk-new",
    };
    const auto ways = loginWays();
    for (const auto& way : ways) {
        for (const auto& data : tokenless) {
            SCOPED_TRACE(std::string(way.name) + " " + data.dump());
            JOVLoginInfoTools::removeLoginInfo();
            env.server().route(way.path, FakeReply::json(reply(200, data)));
            // Several ways share a path and the requests aren't cleared between rounds, so one
            // more than before is what counts.
            const auto before = requestsTo(way.path);
            auto shown = open(way.screen);
            way.send(*shown);
            ASSERT_EQ(requestsTo(way.path), before + 1);
            EXPECT_EQ(toast(), way.failure);
            EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
            // Checks the record itself, since isLoggedIn alone would also be false for a stored
            // record without a token.
            EXPECT_FALSE(JOVLoginInfoTools::getUserLoginInfo().isPresent()) << "nothing of the reply is stored";
            EXPECT_EQ(ui.find<JOVYkLoginDialogView>(), nullptr);
            EXPECT_EQ(stack->topViewController(), shown.get());
            ui.advance(1.5);
            // A failed one-tap login leaves the carrier's page open, and it would cover the next
            // round's screen.
            if (carrier.page())
                carrier.closePage([] { });
            ui.pump();
        }
    }
}

TEST_F(LoginWaysTest, ADoubleTapOnAWayInSendsOneLogin)
{
    for (const auto screen : bothScreens) {
        SCOPED_TRACE(nameOf(screen));
        JOVLoginInfoTools::removeLoginInfo();
        // With this account the guest login completes without the dialog, so a second tap has
        // nothing in its way but the screen's own guard.
        JOVLoginInfoTools::saveYKAccount("yk204518");
        open(screen);
        EXPECT_EQ(requestsOfADoubleTap(env, "user/oauth_login", [&] { ASSERT_TRUE(tapWay("home_login_btn_tourist")); }), 1u);
        EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn());
    }
}

// A login reply acts only on the login screen that asked for it while the user still sees it: when
// the user has gone on meanwhile (to password recovery, say), the login is stored and the screen on
// top stays, on every way in.
TEST_F(LoginWaysTest, ALoginThatComesAfterTheUserWentOnIsStoredAndLeavesTheTopScreen)
{
    // The fixture has no answer for the SMS and one-tap logins, so both are routed here.
    env.server().route("user/phone_login", FakeReply::json(reply(200, loginData)));
    env.server().route("user/one_click_login", FakeReply::json(reply(200, loginData)));
    env.server().route("user/oauth_login", FakeReply::json(reply(200, loginData)));
    auto& carrier = CarrierLogin::current();
    // Replies are held only from right before the login is sent. The earlier ones, for the offered
    // ways or the SMS code, still come at once, as the ways need them to get that far.
    const auto ways = loginWays([this] { env.server().setHoldsReplies(true); });
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        JOVLoginInfoTools::removeLoginInfo();
        auto shown = open(way.screen);
        way.send(*shown);
        // Shows that the login is sent and still unanswered before the user moves on.
        ASSERT_EQ(env.server().heldReplyCount(way.path), 1u);
        // The user goes on, as "找回密码" does on the password screen; where the carrier's page covers
        // the link, the recovery screen is pushed all the same.
        if (way.screen == Screen::password && !carrier.page()) {
            ASSERT_TRUE(ui.tapText("找回密码"));
        } else {
            stack->pushViewController(std::make_shared<JOVForgetPWDVC>(), false);
        }
        ui.pump();
        auto* recovery = dynamic_cast<JOVForgetPWDVC*>(stack->topViewController());
        ASSERT_NE(recovery, nullptr);

        env.server().deliverHeldReply(way.path, 0);
        ui.pump();
        ui.advance(1.5);
        EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn()) << "the login is stored";
        // Compares with the very screen found before the answer, so a second recovery screen in
        // its place would fail too.
        EXPECT_EQ(stack->topViewController(), recovery) << "the screen on top stays";
        EXPECT_EQ(tabs->selectedIndex(), 0u);
        // The login screen still lies in the stack under the recovery screen; the late answer must
        // not have removed it either.
        EXPECT_TRUE(LoginFlowStack::holds(*shown));

        env.server().setHoldsReplies(false);
        // Delivers whatever else was held, each time the first in line, until none is left. A
        // leftover would spoil the next round, which expects exactly one held reply on its path.
        while (env.server().heldReplyCount() > 0)
            env.server().deliverHeldReply(0);
        if (carrier.page())
            carrier.closePage([] { });
        ui.advance(1.5);
    }
}

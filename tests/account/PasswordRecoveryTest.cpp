/*
 * Plays the forgotten-password path against a fake server and a simulated clock, from the login
 * screen to the page that sets a new password. An account name is exchanged for a user id, a code
 * sent to a phone or mail address is then checked, and user id, address and code travel on
 * together to the reset page. The fixture gives the server replies that succeed; a test replaces a
 * route before the request it wants answered differently. Toasts and countdowns move with the
 * test's clock, so toasts are read before time is advanced. The last tests cover the code page's
 * picture and its customer service link.
 */
#include "account/JOVForgetPWDVC.h"
#include "account/JOVForgetPWDVC1.h"
#include "account/JOVSetPWDVC.h"
#include "platform/core/Application.h"
#include "platform/core/Environment.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "tests/account/LoginScreenFixture.h"
#include "web/JOVWkWebViewVC.h"

using namespace login_test;
using namespace platform::ui;

namespace {

// The recovery as the login screen's "找回密码" opens it, on the stack of a screen that asked for a
// login.
class PasswordRecoveryTest : public LoginScreenTest {
protected:
    PasswordRecoveryTest()
    {
        env.server().route("user/forget_account", FakeReply::json(reply(200, { { "user_id", "10001" } })));
        env.server().route("user/sendCode", FakeReply::json(reply(200, nlohmann::json::object(), "发送成功")));
        env.server().route("user/checkphonecode", FakeReply::json(reply(200, nlohmann::json::object(), "验证成功")));
    }

    // Goes through the real button, so the login screen's own wiring is covered as well. The
    // result shares ownership with the stack, which keeps the page readable after it is popped. If
    // another screen is on top, the expectation fails and null comes back. Starting over first
    // lets one test call this repeatedly, as the reply loop below does.
    std::shared_ptr<JOVForgetPWDVC> openAccountPage()
    {
        startOver();
        pushLogin();
        EXPECT_TRUE(ui.tapText("找回密码"));
        auto* page = dynamic_cast<JOVForgetPWDVC*>(stack->topViewController());
        EXPECT_NE(page, nullptr);
        return page ? std::static_pointer_cast<JOVForgetPWDVC>(page->shared_from_this()) : nullptr;
    }

    // Skips the account request by pushing both pages directly. User id and account are set before
    // the push, as the account page would have handed them over. The pump lets the picture
    // requested on opening arrive before the test looks at it.
    std::shared_ptr<JOVForgetPWDVC1> openCodePage()
    {
        startOver();
        pushLogin();
        stack->pushViewController(std::make_shared<JOVForgetPWDVC>(), false);
        auto page = std::make_shared<JOVForgetPWDVC1>();
        page->setUser_id("10001");
        page->setAccount("wanjia2024");
        stack->pushViewController(page, false);
        ui.pump();
        return page;
    }

    // Clears before typing, so a second call replaces the text instead of adding to it. An empty
    // argument leaves its field empty. A failed ASSERT leaves only this function; the calling test
    // carries on.
    void fill(JOVForgetPWDVC1& page, const std::string& target, const std::string& picture = "2468", const std::string& code = "123456")
    {
        for (const auto& [field, text] : { std::pair { page.phoneTF, target }, std::pair { page.imgCodeTF, picture }, std::pair { page.codeTF, code } }) {
            ASSERT_TRUE(ui.clear(*field));
            if (!text.empty()) {
                ASSERT_TRUE(ui.type(*field, text));
            }
        }
    }

    // Taps the code button and lets the toast go.
    std::string askForCode(JOVForgetPWDVC1& page)
    {
        EXPECT_TRUE(ui.tap(*page.codeBtn));
        // Read before the clock moves: the 1.5 seconds below are there to make the toast
        // disappear.
        const auto shown = toast();
        ui.advance(1.5);
        return shown;
    }
};

} // namespace

TEST_F(PasswordRecoveryTest, TheAccountPageStartsFromTheLastAccountAndFindsItsUserId)
{
    auto empty = openAccountPage();
    EXPECT_EQ(empty->accountTF->text(), "");
    EXPECT_FALSE(empty->nextBtn->isEnabled());
    // Reached otherwise than by the button, an empty field is refused before anything is sent.
    empty->clickNextBtn();
    EXPECT_EQ(toast(), "请输入账号");
    EXPECT_EQ(requestsTo("user/forget_account"), 0u);
    ui.advance(1.5);

    // Must be stored before the page opens, since the field is filled from it at that point. It
    // outlasts the fresh start inside openAccountPage.
    JOVLoginInfoTools::saveUserAccountName({ { "account", "wanjia2024" } });
    auto page = openAccountPage();
    EXPECT_EQ(page->accountTF->text(), "wanjia2024");
    EXPECT_TRUE(page->nextBtn->isEnabled());
    ASSERT_TRUE(ui.screenshotNamed("recovery-account"));
    ASSERT_TRUE(ui.tap(*page->nextBtn));
    EXPECT_EQ(env.server().lastRequestTo("user/forget_account")->field("account"), "wanjia2024");
    auto* codePage = dynamic_cast<JOVForgetPWDVC1*>(stack->topViewController());
    ASSERT_NE(codePage, nullptr);
    EXPECT_EQ(codePage->user_id(), "10001");
    EXPECT_EQ(codePage->account(), "wanjia2024");
    // The helper's own pushes are unanimated, so an animated transition can only come from the
    // page's button.
    EXPECT_TRUE(stack->lastTransitionAnimated());
}

TEST_F(PasswordRecoveryTest, AnAccountWithoutAUserIdOrARefusalStaysOnTheAccountPage)
{
    // The first three replies succeed but carry no usable id: an empty string, a null, and an
    // array where an object is expected. They share one fixed message, while a refusal shows the
    // server's own text.
    const std::pair<nlohmann::json, const char*> replies[] = {
        { reply(200, { { "user_id", "" } }), "账号数据有误，请稍后再试~" },
        { reply(200, { { "user_id", nullptr } }), "账号数据有误，请稍后再试~" },
        { reply(200, nlohmann::json::array({ "10001" })), "账号数据有误，请稍后再试~" },
        { reply(0, nlohmann::json::object(), "账号不存在"), "账号不存在" },
    };
    JOVLoginInfoTools::saveUserAccountName({ { "account", "nobody123" } });
    for (const auto& [answer, shown] : replies) {
        env.server().route("user/forget_account", FakeReply::json(answer));
        auto page = openAccountPage();
        ASSERT_TRUE(ui.tap(*page->nextBtn));
        EXPECT_EQ(toast(), shown);
        EXPECT_EQ(stack->topViewController(), page.get());
        ui.advance(1.5);
    }
    // A user id as a number is its decimal text.
    env.server().route("user/forget_account", FakeReply::json(reply(200, { { "user_id", 10002 } })));
    // The field opens with nobody123, the name stored above. Typing xiaoyu88 over it shows that
    // the code page receives what is in the field, not what was stored.
    auto page = openAccountPage();
    ASSERT_TRUE(ui.clear(*page->accountTF));
    EXPECT_FALSE(page->nextBtn->isEnabled());
    ASSERT_TRUE(ui.type(*page->accountTF, "xiaoyu88"));
    ASSERT_TRUE(ui.tap(*page->nextBtn));
    auto* codePage = dynamic_cast<JOVForgetPWDVC1*>(stack->topViewController());
    ASSERT_NE(codePage, nullptr);
    EXPECT_EQ(codePage->user_id(), "10002");
    EXPECT_EQ(codePage->account(), "xiaoyu88");
}

TEST_F(PasswordRecoveryTest, TheCodePageChecksThePhoneOrAddressAndThePictureBeforeItSends)
{
    auto page = openCodePage();
    // Checked before the loop, because further pages opened there ask for pictures of their own.
    EXPECT_EQ(requestsTo("user/imageVerify"), 1u) << "a picture on opening";
    EXPECT_NE(page->imgCodeBtn->currentImage(), nullptr);
    // The first three are refused on the page: ten digits, a domain without a dot, and a
    // seven-letter ending. The other three reach the server.
    const std::pair<const char*, const char*> targets[] = {
        { "1380013800", "手机号或邮箱地址错误" },
        { "wanjia@example", "手机号或邮箱地址错误" },
        { "wanjia@example.toolong", "手机号或邮箱地址错误" },
        // Eleven characters pass whatever they are; the server judges them.
        { "abcdefghijk", "发送成功" },
        { "13800138000", "发送成功" },
        { "wanjia2024@example.com", "发送成功" },
    };
    for (const auto& [target, shown] : targets) {
        // A sent code holds the button for a minute: each address on a page of its own.
        auto each = openCodePage();
        fill(*each, target);
        EXPECT_EQ(askForCode(*each), shown) << target;
    }
    // Six attempts but three requests, so the refused targets never left the page. The last
    // request belongs to the last row, and the mail address travels in the same phone field as a
    // number would.
    EXPECT_EQ(requestsTo("user/sendCode"), 3u);
    const auto* sent = env.server().lastRequestTo("user/sendCode");
    EXPECT_EQ(sent->field("phone"), "wanjia2024@example.com");
    EXPECT_EQ(sent->field("account"), "wanjia2024");
    EXPECT_EQ(sent->field("reg"), "2");
    EXPECT_EQ(sent->field("img_verify_code"), "2468");

    auto fresh = openCodePage();
    fill(*fresh, "13800138000", "");
    EXPECT_FALSE(fresh->nextBtn->isEnabled()) << "the picture's field is needed too";
    EXPECT_EQ(askForCode(*fresh), "图片验证码不能为空");
    EXPECT_EQ(requestsTo("user/sendCode"), 3u);
}

TEST_F(PasswordRecoveryTest, NextWantsACodeSentFromThisPageThenOpensTheResetWithTheProvenAddress)
{
    auto page = openCodePage();
    fill(*page, "wanjia2024@example.com");
    // Three filled fields are enough to enable the button. Whether a code was sent is only checked
    // on the tap, which is why the toast follows and no request does.
    EXPECT_TRUE(page->nextBtn->isEnabled());
    ASSERT_TRUE(ui.tap(*page->nextBtn));
    EXPECT_EQ(toast(), "请先获取验证码");
    EXPECT_EQ(requestsTo("user/checkphonecode"), 0u);
    ui.advance(1.5);

    EXPECT_EQ(askForCode(*page), "发送成功");
    ASSERT_TRUE(ui.screenshotNamed("recovery-code"));
    // A refused check stays, to correct the code.
    env.server().route("user/checkphonecode", FakeReply::json(reply(0, nlohmann::json::object(), "验证码错误")));
    ASSERT_TRUE(ui.tap(*page->nextBtn));
    EXPECT_EQ(toast(), "验证码错误");
    EXPECT_EQ(stack->topViewController(), page.get());
    ui.advance(1.5);

    // The code is not requested again: a refused check doesn't undo the earlier send, so the same
    // page can go on at once.
    env.server().route("user/checkphonecode", FakeReply::json(reply(200)));
    ASSERT_TRUE(ui.tap(*page->nextBtn));
    const auto* checked = env.server().lastRequestTo("user/checkphonecode");
    EXPECT_EQ(checked->field("phone"), "wanjia2024@example.com");
    EXPECT_EQ(checked->field("code"), "123456");
    EXPECT_FALSE(checked->hasField("img_verify_code"));
    auto* reset = dynamic_cast<JOVSetPWDVC*>(stack->topViewController());
    ASSERT_NE(reset, nullptr);
    EXPECT_FALSE(reset->isRegister());
    // Compared as a whole, so an extra or missing entry fails too. Phone and code come from fill,
    // the user id from openCodePage.
    const RequestParameters expected { { "phone", "wanjia2024@example.com" }, { "code", "123456" }, { "user_id", "10001" } };
    EXPECT_EQ(reset->dataDic(), expected);
    ASSERT_TRUE(ui.screenshotNamed("recovery-set-password"));
}

TEST_F(PasswordRecoveryTest, ASentCodeCountsDownFromSixtyAndARefusedOneReloadsThePicture)
{
    env.server().route("user/sendCode", FakeReply::json(reply(0, nlohmann::json::object(), "图片验证码错误")));
    auto page = openCodePage();
    fill(*page, "13800138000");
    // Counted after opening, which fetches a picture itself; the one extra request then comes from
    // the refusal.
    const auto picturesBefore = requestsTo("user/imageVerify");
    EXPECT_EQ(askForCode(*page), "图片验证码错误");
    EXPECT_EQ(requestsTo("user/imageVerify"), picturesBefore + 1);
    EXPECT_TRUE(page->codeBtn->isEnabled());
    EXPECT_EQ(page->codeBtn->currentTitle(), "获取验证码");
    // Still no code sent from here.
    ASSERT_TRUE(ui.tap(*page->nextBtn));
    EXPECT_EQ(toast(), "请先获取验证码");
    ui.advance(1.5);

    env.server().route("user/sendCode", FakeReply::json(reply(200)));
    // Tapped directly instead of through askForCode, whose 1.5 seconds would already have moved
    // the countdown past 60.
    ASSERT_TRUE(ui.tap(*page->codeBtn));
    EXPECT_EQ(toast(), "发送成功");
    EXPECT_FALSE(page->codeBtn->isEnabled());
    EXPECT_EQ(page->codeBtn->currentTitle(), "60s后重新获取");
    ui.advance(1);
    EXPECT_EQ(page->codeBtn->currentTitle(), "59s后重新获取");
    // 1 + 58 = 59 seconds have passed, leaving 1. The sixtieth restores title and button.
    ui.advance(58);
    EXPECT_EQ(page->codeBtn->currentTitle(), "1s后重新获取");
    EXPECT_FALSE(page->codeBtn->isEnabled());
    ui.advance(1);
    EXPECT_EQ(page->codeBtn->currentTitle(), "获取验证码");
    EXPECT_TRUE(page->codeBtn->isEnabled());

    // The countdown ends with the page.
    ASSERT_TRUE(ui.tap(*page->codeBtn));
    EXPECT_EQ(page->secondsCountDown(), 60);
    // The test's own pointer keeps the page alive after the pop, so its counter can still be read.
    // A timer still running would show 55 after five seconds.
    stack->popViewController(false);
    ui.pump();
    ui.advance(5);
    EXPECT_EQ(page->secondsCountDown(), 60);
}

TEST_F(PasswordRecoveryTest, OnlyTheNewestPictureIsShown)
{
    auto page = openCodePage();
    // Held only once the page is open, so the opening picture has been answered and the two held
    // replies are those of the two taps.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(*page->imgCodeBtn));
    ASSERT_TRUE(ui.tap(*page->imgCodeBtn));
    const auto* before = page->imgCodeBtn->currentImage().get();
    ASSERT_EQ(env.server().heldReplyCount("user/imageVerify"), 2u);
    // Index 1 is the second tap's reply, delivered first. The older one then arrives last and must
    // not replace the picture.
    env.server().deliverHeldReply("user/imageVerify", 1);
    ui.pump();
    const auto newest = page->imgCodeBtn->currentImage();
    EXPECT_NE(newest.get(), before);
    env.server().deliverHeldReply("user/imageVerify", 0);
    ui.pump();
    EXPECT_EQ(page->imgCodeBtn->currentImage(), newest);
}

TEST_F(PasswordRecoveryTest, BeforeTheAppInformationComesTheServiceLinkWaitsForItAndOpensWhatItSays)
{
    auto& application = *platform::core::Environment::current().application;
    // With QQ available, an empty list of opened URLs shows that the chat wasn't chosen, rather
    // than that it couldn't open.
    application.setCanOpenScheme("mqq", true);
    // None had come: the launch's request failed.
    platform::core::UserDefaults::current().removeObjectForKey("kRURAVOBaseAPPInfomation");
    env.server().route("user/about_us", FakeReply::json(reply(200, { { "app_kzkf_switch", "1" }, { "app_kzkf_url", "http://box.example/kefu" } })));
    env.server().setHoldsReplies("user/about_us", true);
    auto page = openCodePage();
    ASSERT_TRUE(ui.tap(*page->serviceBtn));
    // The second tap while waiting must not lead to a second service page; the stack is checked
    // for that below.
    ASSERT_TRUE(ui.tap(*page->serviceBtn));
    EXPECT_EQ(stack->topViewController(), page.get());
    EXPECT_TRUE(application.openedURLs().empty());
    const auto asked = env.server().requestsTo("user/about_us").size();
    EXPECT_GE(asked, 1u);

    env.server().setHoldsReplies("user/about_us", false);
    // Each delivery shortens the queue, so index 0 is the next one until none are left.
    while (env.server().heldReplyCount("user/about_us") > 0)
        env.server().deliverHeldReply("user/about_us", 0);
    ui.pump();
    auto* service = dynamic_cast<JOVWkWebViewVC*>(stack->topViewController());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->urlStr(), "http://box.example/kefu");
    EXPECT_EQ(stack->viewControllers().back().get(), service);
    // The code page lies directly beneath the service page, so the two taps opened just one.
    EXPECT_EQ(stack->viewControllers().at(stack->viewControllers().size() - 2).get(), page.get());
    EXPECT_TRUE(application.openedURLs().empty());
    EXPECT_EQ(env.server().requestsTo("user/about_us").size(), asked);
}

TEST_F(PasswordRecoveryTest, TheServiceLinkOpensThePageOrTheQQChatBySwitch)
{
    auto& application = *platform::core::Environment::current().application;
    application.setCanOpenScheme("mqq", true);
    // A QQ number is configured as well, so it is the switch that selects the web page.
    JOVLoginInfoTools::saveIndexAppInfo({ { "app_kzkf_switch", "1" }, { "app_kzkf_url", "http://box.example/kefu" }, { "qq", "800012345" } });
    auto page = openCodePage();
    ASSERT_TRUE(ui.tap(*page->serviceBtn));
    auto* service = dynamic_cast<JOVWkWebViewVC*>(stack->topViewController());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->wkWebViewType(), WkWebViewType::url);
    EXPECT_EQ(service->urlStr(), "http://box.example/kefu");
    EXPECT_EQ(service->titleStr(), "客服中心");
    EXPECT_TRUE(application.openedURLs().empty());

    JOVLoginInfoTools::saveIndexAppInfo({ { "app_kzkf_switch", "0" }, { "qq", "800012345" } });
    // Opened anew because the service page still covers the previous one.
    page = openCodePage();
    ASSERT_TRUE(ui.tap(*page->serviceBtn));
    EXPECT_EQ(stack->topViewController(), page.get());
    ASSERT_EQ(application.openedURLs().size(), 1u);
    EXPECT_EQ(application.openedURLs().back().url, "mqq://im/chat?chat_type=wpa&uin=800012345&version=1&src_type=web");

    // No number configured: the toast; no QQ on the device: nothing at all.
    JOVLoginInfoTools::saveIndexAppInfo({ { "app_kzkf_switch", "0" }, { "qq", "" } });
    // The same page is tapped after the settings change, so they are read at the tap and not kept
    // from opening.
    ASSERT_TRUE(ui.tap(*page->serviceBtn));
    EXPECT_EQ(toast(), "客服QQ配置有误，请稍后再试~");
    ui.advance(1.5);
    application.setCanOpenScheme("mqq", false);
    JOVLoginInfoTools::saveIndexAppInfo({ { "app_kzkf_switch", "0" }, { "qq", "800012345" } });
    ASSERT_TRUE(ui.tap(*page->serviceBtn));
    EXPECT_EQ(toast(), "");
    // Still the one chat opened earlier.
    EXPECT_EQ(application.openedURLs().size(), 1u);
}

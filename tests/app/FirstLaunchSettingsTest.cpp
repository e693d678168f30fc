#include "account/JOVAgreeTipsView.h"
#include "account/JOVAgreeWKWebView.h"
#include "account/JOVAuthenticationVC.h"
#include "account/JOVGT3VerifyManager.h"
#include "account/JOVLoginVC.h"
#include "account/JOVRegisterVC.h"
#include "account/JOVSetPWDVC.h"
#include "app/AppDelegate.h"
#include "app/JOVBaseUploadView.h"
#include "app/JOVTabBarViewController.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "mine/JOVTabMineVC.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/sdk/SlideCaptchaView.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "tests/support/AppTest.h"
#include "tests/support/LaunchedApp.h"
#include "tests/support/QuietTabs.h"
#include "tests/support/ShownToast.h"

#include <cctype>
#include <functional>
#include <string>

using namespace platform::ui;
using platform::sdk::SlideCaptchaView;
using platform::testing::FakeReply;
using platform::testing::UiDriver;

namespace {

nlohmann::json ok(nlohmann::json data)
{
    return { { "code", 200 }, { "msg", "成功" }, { "data", std::move(data) } };
}

const nlohmann::json registeredData { { "token", "tk-new" }, { "user_id", "10020" }, { "account", "13600136000" } };
const nlohmann::json serverAgreements { { "privacy_title", "盒子隐私政策" }, { "privacy_url", "http://box.example/h5/privacy" },
    { "post_title", "盒子用户协议" }, { "url", "http://box.example/h5/agreement" } };

// The whole app from its first launch on a fresh data folder, as a new user meets it: the splash,
// the server's one-page guide, no advert, the tab bar and, a second later, the privacy consent. The
// server switches the captcha on and answers every step of a registration and a login; a test holds
// back the reply it is about (or fails it) past the user's first taps.
class FirstLaunchTest : public AppTest {
public:
    FirstLaunchTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" }, { "CFBundleVersion", "7" },
            { "CFBundleShortVersionString", "1.2.0" } });
        auto& server = env.server();
        server.route("game/getModel", FakeReply::json(ok({ { "model", "1" }, { "real_register", "0" } })));
        server.route("user/about_us", FakeReply::json(ok({ { "app_name", "星河游戏" }, { "ios_version", "1.2.0" }, { "yidun_login_switch", "1" } })));
        server.route("user/protocol", FakeReply::json(ok(serverAgreements)));
        server.route("game/guide", FakeReply::json(ok({ "http://box.example/images/guide-1.png" })));
        server.route("game/open_adv", FakeReply::json(ok({ { "data", "" } })));
        server.route("user/thirdparty", FakeReply::json(ok({ { "qq", "1" }, { "wx", "1" }, { "smart_verify_switch", "1" } })));
        server.route("Gt/init", FakeReply::json({ { "success", 1 }, { "challenge", "c1" } }));
        server.route("user/imageVerify", FakeReply::bytes(captchaPicture(), "image/png"));
        server.route("user/is_ban", FakeReply::json(ok({})));
        server.route("user/send_sms", FakeReply::json(ok({})));
        server.route("user/checkphonecode", FakeReply::json(ok({})));
        server.route("user/register", FakeReply::json(ok(registeredData)));
        server.route("user/login", FakeReply::json(ok(registeredData)));
        answerTabPagesEmpty(server);
    }

    static std::string captchaPicture()
    {
        return platform::core::FileIO::read(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" / "images" / "captcha" / "2468.png")
            .value_or("");
    }

    void switchesSay(const char* realRegister)
    {
        env.server().route("game/getModel", FakeReply::json(ok({ { "model", "1" }, { "real_register", realRegister } })));
    }

    // Launched as the app launches, through the guide to the tab bar; the consent shows a second
    // later.
    void launch()
    {
        delegate = launchedApp();
        ui.pump();
        ui.advance(0.5);
        ASSERT_TRUE(ui.tapText("立即体验"));
        ASSERT_NE(tabs(), nullptr);
        ui.advance(1.0);
        ASSERT_NE(ui.find<JOVAgreeTipsView>(), nullptr);
    }

    JOVTabBarViewController* tabs() { return dynamic_cast<JOVTabBarViewController*>(delegate->window()->rootViewController().get()); }

    void launchAndAgree()
    {
        launch();
        ASSERT_TRUE(ui.tapText("同意"));
        ASSERT_EQ(ui.find<JOVAgreeTipsView>(), nullptr);
    }

    void openMineTab()
    {
        auto& bar = tabs()->tabBar();
        ASSERT_TRUE(ui.tap(bar.button(bar.itemCount() - 1)));
        ASSERT_NE(dynamic_cast<JOVTabMineVC*>(ui.topScreen()), nullptr);
    }

    // The screen on top, when it is a `Screen`.
    template<class Screen>
    Screen* top()
    {
        return dynamic_cast<Screen*>(ui.topScreen());
    }

    // "我的" → "注册".
    JOVRegisterVC* openRegistration()
    {
        openMineTab();
        EXPECT_TRUE(ui.tapText("注册"));
        return top<JOVRegisterVC>();
    }

    // The phone form filled in, its code sent and checked: on to the password.
    void registerThePhone(JOVRegisterVC* registration)
    {
        ASSERT_NE(registration, nullptr);
        ASSERT_TRUE(ui.type(*registration->phoneTF, "13600136000"));
        ASSERT_TRUE(ui.type(*registration->imgPhoneCodeTF, "2468"));
        ASSERT_TRUE(ui.tap(*registration->codeBtn));
        // "发送成功" covers the screen for its second.
        ui.advance(1.1);
        ASSERT_TRUE(ui.type(*registration->codeTF, "123456"));
        ASSERT_TRUE(ui.tap(*registration->registerBtn));
        auto* password = top<JOVSetPWDVC>();
        ASSERT_NE(password, nullptr);
        ASSERT_TRUE(ui.type(*password->pwdTF, "secret12"));
        ASSERT_TRUE(ui.tap(*password->confirmBtn));
    }

    void fillTheAccountForm(JOVRegisterVC* registration)
    {
        ASSERT_NE(registration, nullptr);
        ASSERT_TRUE(ui.tapText("普通账号注册"));
        ASSERT_TRUE(ui.type(*registration->accountTF, "newplayer1"));
        ASSERT_TRUE(ui.type(*registration->pwdTF, "secret12"));
        ASSERT_TRUE(ui.type(*registration->confirmPWDTF, "secret12"));
        ASSERT_TRUE(ui.type(*registration->imgAccCodeTF, "2468"));
    }

    // The account form filled in and its button tapped.
    void registerTheAccount()
    {
        auto* registration = openRegistration();
        fillTheAccountForm(registration);
        ASSERT_NE(registration, nullptr);
        ASSERT_TRUE(ui.tap(*registration->nextBtn));
    }

    // The name and ID number of the real-name step, then "同意协议并注册".
    void giveTheRealName()
    {
        auto* realName = top<JOVAuthenticationVC>();
        ASSERT_NE(realName, nullptr);
        ASSERT_TRUE(ui.type(*realName->nameTF, "张三"));
        ASSERT_TRUE(ui.type(*realName->idCardTF, "11010519491231002X"));
        ASSERT_TRUE(ui.tap(*realName->registerBtn));
    }

    std::size_t requestsTo(const std::string& path) { return env.server().requestsTo(path).size(); }

    // The agreement page over the consent shows `title` and loads `url`; its back button closes it.
    void closeAgreementPage(const std::string& title, const std::string& url)
    {
        auto* page = ui.find<JOVAgreeWKWebView>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->titleLabel()->text(), title);
        EXPECT_EQ(page->wkWebview->url(), url);
        ASSERT_TRUE(ui.tap(*page->backButton()));
    }

    bool captchaShows() { return ui.findText(SlideCaptchaView::sliderTitle) != nullptr; }

    // The request sent once the captcha was solved carries that captcha's values.
    void expectSentWithTheSolvedCaptcha(const std::string& path)
    {
        ASSERT_TRUE(captchaShows());
        ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
        ASSERT_EQ(requestsTo(path), 1u);
        const auto& sent = *env.server().lastRequestTo(path);
        const auto captcha = JOVGT3VerifyManager::sharedInstance();
        EXPECT_FALSE(sent.field("geetest_challenge").empty());
        EXPECT_EQ(sent.field("geetest_challenge"), captcha->gt3Challenge());
        EXPECT_EQ(sent.field("geetest_validate"), captcha->gt3Validate());
        EXPECT_EQ(sent.field("geetest_seccode"), captcha->gt3Seccode());
        EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-new"));
    }

    std::shared_ptr<AppDelegate> delegate;
    UiDriver ui { env };
};

// A new user's way in, with the reply of the setting it needs held back until the user has done the
// last tap: what that tap sent meanwhile, and what it sends once the reply comes.
struct WayIn {
    const char* name;
    // The reply held back: the captcha switch or the feature switches.
    const char* heldPath;
    const char* realRegister;
    std::function<void(FirstLaunchTest&)> act;
    // What the last tap sends in the end.
    const char* sentPath;
    // What the user sees once it went through.
    const char* toast;
};

class FirstLaunchWayInTest : public FirstLaunchTest, public ::testing::WithParamInterface<WayIn> { };

const WayIn waysIn[] = {
    { "mine tab, phone form, registered after the password", "user/thirdparty", "0",
        [](FirstLaunchTest& test) { test.registerThePhone(test.openRegistration()); }, "user/register", "注册成功" },
    { "mine tab, phone form, registered after the real name", "user/thirdparty", "1",
        [](FirstLaunchTest& test) {
            test.registerThePhone(test.openRegistration());
            test.giveTheRealName();
        },
        "user/register", "注册成功" },
    { "mine tab, account form, registered at once", "user/thirdparty", "0", [](FirstLaunchTest& test) { test.registerTheAccount(); },
        "user/register", "注册成功" },
    { "mine tab, account form, registered after the real name", "user/thirdparty", "1",
        [](FirstLaunchTest& test) {
            test.registerTheAccount();
            test.giveTheRealName();
        },
        "user/register", "注册成功" },
    { "mine tab, password login tapped before the login screen's own request came back", "user/thirdparty", "0",
        [](FirstLaunchTest& test) {
            test.openMineTab();
            ASSERT_TRUE(test.ui.tapText("登录"));
            auto* login = test.top<JOVLoginVC>();
            ASSERT_NE(login, nullptr);
            ASSERT_TRUE(test.ui.type(*login->accountTF, "newplayer1"));
            ASSERT_TRUE(test.ui.type(*login->pwdTF, "secret12"));
            ASSERT_TRUE(test.ui.tap(*login->loginBtn));
        },
        "user/login", "" },
    { "mine tab, account form waits for the registration switch", "game/getModel", "0",
        [](FirstLaunchTest& test) {
            auto* registration = test.openRegistration();
            test.fillTheAccountForm(registration);
            ASSERT_NE(registration, nullptr);
            // Before the switches, the button says what the tap does without them.
            EXPECT_EQ(registration->nextBtn->currentTitle(), "下一步");
            ASSERT_TRUE(test.ui.tap(*registration->nextBtn));
        },
        "user/register", "注册成功" },
    { "mine tab, the password step waits for the registration switch", "game/getModel", "0",
        [](FirstLaunchTest& test) { test.registerThePhone(test.openRegistration()); }, "user/register", "注册成功" },
};

} // namespace

TEST_P(FirstLaunchWayInTest, TheLastTapWaitsForTheServersSettingAndThenGoesThroughTheCaptchaItAsksFor)
{
    const auto& way = GetParam();
    switchesSay(way.realRegister);
    env.server().setHoldsReplies(way.heldPath, true);
    launchAndAgree();
    way.act(*this);
    auto* acting = ui.topScreen();

    // Nothing went out on a default the server may contradict, and only one request asks for the
    // setting: the one on its way, or the one the tap sent.
    EXPECT_EQ(requestsTo("user/register") + requestsTo("user/login"), 0u);
    EXPECT_EQ(requestsTo(way.heldPath), 1u);
    EXPECT_FALSE(captchaShows());
    EXPECT_EQ(ui.topScreen(), acting);
    EXPECT_EQ(shownToast(ui), "");

    env.server().setHoldsReplies(way.heldPath, false);
    env.server().deliverHeldReply(way.heldPath, 0);
    ui.pump();
    expectSentWithTheSolvedCaptcha(way.sentPath);
    EXPECT_EQ(shownToast(ui), way.toast);
    if (std::string(way.sentPath) == "user/register") {
        const auto& sent = *env.server().lastRequestTo("user/register");
        EXPECT_EQ(sent.hasField("real_name"), std::string(way.realRegister) == "1");
    }
    // A second later every screen of the way in has gone: the mine tab shows the new login.
    ui.advance(1.5);
    EXPECT_NE(dynamic_cast<JOVTabMineVC*>(ui.topScreen()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EachWayIn, FirstLaunchWayInTest, ::testing::ValuesIn(waysIn), [](const auto& row) {
    std::string name;
    for (const char c : std::string(row.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST_F(FirstLaunchTest, TheConsentNamesTheServersAgreementsOnceTheyComeAndALinkTappedBeforeOpensThePageThen)
{
    env.server().setHoldsReplies("user/protocol", true);
    launch();
    auto* consent = ui.find<JOVAgreeTipsView>();
    // The usual titles while the agreements are on their way.
    EXPECT_NE(ui.findTextContaining("更新了《隐私政策》与《用户注册协议》"), nullptr);
    ASSERT_TRUE(ui.tapTextOrName("《隐私政策》"));
    EXPECT_EQ(ui.find<JOVAgreeWKWebView>(), nullptr);
    // The tap waited for the tab bar's request: none more went out.
    EXPECT_EQ(requestsTo("user/protocol"), 1u);

    env.server().setHoldsReplies("user/protocol", false);
    env.server().deliverHeldReply("user/protocol", 0);
    ui.pump();
    EXPECT_NE(ui.findTextContaining("更新了《盒子隐私政策》与《盒子用户协议》"), nullptr);
    closeAgreementPage("盒子隐私政策", "http://box.example/h5/privacy");

    ASSERT_TRUE(ui.tapTextOrName("《盒子用户协议》"));
    closeAgreementPage("盒子用户协议", "http://box.example/h5/agreement");
    EXPECT_EQ(consent->superview(), &ui.window());
    EXPECT_EQ(requestsTo("user/protocol"), 1u);
}

TEST_F(FirstLaunchTest, TheRegistrationFormsShowTheAgreementLineOnceTheAgreementsCome)
{
    env.server().setHoldsReplies("user/protocol", true);
    launchAndAgree();
    auto* registration = openRegistration();
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(registration->phoneAgreeLab, nullptr);
    EXPECT_EQ(ui.findTextContaining("继续即表示同意"), nullptr);

    env.server().setHoldsReplies("user/protocol", false);
    env.server().deliverHeldReply("user/protocol", 0);
    ui.pump();
    ASSERT_NE(registration->phoneAgreeLab, nullptr);
    ASSERT_NE(registration->accountAgreeLab, nullptr);
    EXPECT_NE(ui.findText("继续即表示同意《盒子隐私政策》与《盒子用户协议》"), nullptr);
    EXPECT_EQ(requestsTo("user/protocol"), 1u);
}

TEST_F(FirstLaunchTest, TheLoginScreenGreetsWithTheAppsNameAndOffersTheOneTapLoginOnceTheAppInformationComes)
{
    env.server().setHoldsReplies("user/about_us", true);
    launchAndAgree();
    openMineTab();
    ASSERT_TRUE(ui.tapText("登录"));
    auto* shown = top<JOVLoginVC>();
    ASSERT_NE(shown, nullptr);
    auto& login = *shown;
    EXPECT_EQ(login.greetingLab->text(), "您好，\n欢迎来到游戏盒子");
    EXPECT_EQ(login.yidunBtn, nullptr);
    auto* registerLink = ui.findText("注册");
    ASSERT_NE(registerLink, nullptr);
    const double linkTop = registerLink->frameInWindow().y();

    env.server().setHoldsReplies("user/about_us", false);
    env.server().deliverHeldReply("user/about_us", 0);
    ui.pump();
    EXPECT_EQ(login.greetingLab->text(), "您好，\n欢迎来到星河游戏");
    ASSERT_NE(login.yidunBtn, nullptr);
    EXPECT_NE(ui.findText("本机号码一键登录"), nullptr);
    // The text buttons make room for it.
    EXPECT_GT(registerLink->frameInWindow().y(), linkTop);
    EXPECT_GE(registerLink->frameInWindow().y(), login.yidunBtn->frameInWindow().maxY());
    EXPECT_EQ(requestsTo("user/about_us"), 1u);
}

TEST_F(FirstLaunchTest, TheUpdatePromptAfterTheConsentWaitsForTheAppInformation)
{
    env.server().route("user/about_us", FakeReply::json(ok({ { "ios_version", "1.3.0" }, { "remark", "新版本" } })));
    env.server().setHoldsReplies("user/about_us", true);
    launchAndAgree();
    EXPECT_EQ(ui.find<JOVBaseUploadView>(), nullptr);

    env.server().setHoldsReplies("user/about_us", false);
    env.server().deliverHeldReply("user/about_us", 0);
    ui.pump();
    EXPECT_NE(ui.find<JOVBaseUploadView>(), nullptr);
    EXPECT_NE(ui.findText("新版本"), nullptr);
}

TEST_F(FirstLaunchTest, AForcedUpdateWaitsForTheSwitchesThatForceIt)
{
    env.server().route("user/about_us", FakeReply::json(ok({ { "ios_version", "1.3.0" } })));
    env.server().route("game/getModel", FakeReply::json(ok({ { "model", "1" }, { "forced_update", "1" } })));
    env.server().setHoldsReplies("game/getModel", true);
    launchAndAgree();
    EXPECT_EQ(ui.find<JOVBaseUploadView>(), nullptr);

    env.server().setHoldsReplies("game/getModel", false);
    env.server().deliverHeldReply("game/getModel", 0);
    ui.pump();
    ASSERT_NE(ui.find<JOVBaseUploadView>(), nullptr);
    // Forced: no way to close it.
    EXPECT_EQ(ui.findImage("update_btn_close"), nullptr);
    EXPECT_EQ(requestsTo("game/getModel"), 1u);
}

TEST_F(FirstLaunchTest, ACaptchaSwitchWhoseRequestFailedIsAskedAgainAtTheNextTapAndTheUserReadsTheUsualFailure)
{
    env.server().route("user/thirdparty", FakeReply::transportFailure());
    launchAndAgree();
    auto* registration = openRegistration();
    fillTheAccountForm(registration);
    ASSERT_NE(registration, nullptr);
    ASSERT_TRUE(ui.tap(*registration->nextBtn));
    EXPECT_EQ(requestsTo("user/thirdparty"), 1u);
    EXPECT_EQ(requestsTo("user/register"), 0u);
    EXPECT_FALSE(captchaShows());
    EXPECT_EQ(shownToasts(ui), std::vector<std::string> { "盒子开小差啦" });
    ui.advance(1.1);

    env.server().route("user/thirdparty", FakeReply::json(ok({ { "smart_verify_switch", "1" } })));
    ASSERT_TRUE(ui.tap(*registration->nextBtn));
    EXPECT_EQ(requestsTo("user/thirdparty"), 2u);
    expectSentWithTheSolvedCaptcha("user/register");
    EXPECT_EQ(shownToast(ui), "注册成功");
}

TEST_F(FirstLaunchTest, SwitchesWhoseLaunchRequestFailedAreAskedAgainByTheRegistrationThatNeedsThem)
{
    env.server().route("game/getModel", FakeReply::json({ { "code", 500 }, { "msg", "服务繁忙" } }));
    launchAndAgree();
    auto* registration = openRegistration();
    fillTheAccountForm(registration);
    ASSERT_NE(registration, nullptr);
    // The form asked once quietly, when it was built: that failure says nothing.
    EXPECT_EQ(requestsTo("game/getModel"), 2u);
    EXPECT_EQ(shownToast(ui), "");
    ASSERT_TRUE(ui.tap(*registration->nextBtn));
    EXPECT_EQ(requestsTo("game/getModel"), 3u);
    EXPECT_EQ(shownToasts(ui), std::vector<std::string> { "服务繁忙" });
    EXPECT_EQ(ui.topScreen(), registration);
    EXPECT_EQ(requestsTo("user/register"), 0u);
    ui.advance(1.1);

    switchesSay("1");
    ASSERT_TRUE(ui.tap(*registration->nextBtn));
    EXPECT_EQ(requestsTo("game/getModel"), 4u);
    // The server's switch sends the user on to the real-name step.
    EXPECT_NE(top<JOVAuthenticationVC>(), nullptr);
}

#include "WebHostFixture.h"
#include "account/JOVBindPhoneOrEmailVC.h"
#include "account/JOVCeritifitionVC.h"
#include "foundation/net/CommonFunc.h"
#include "foundation/net/SigningSalt.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "mine/JOVAccountSettingVC.h"
#include "mine/JOVChangeNickNameVC.h"
#include "mine/JOVMyAddressVC.h"
#include "platform/core/Application.h"
#include "platform/core/Pasteboard.h"
#include "platform/net/Url.h"
#include "platform/core/FileIO.h"
#include "platform/sdk/AlipayApi.h"
#include "platform/sdk/WechatApi.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "web/BaseWebViewController.h"
#include "web/JOVPlayGameWkWebViewVC.h"
#include "web/JOVShareView.h"
#include "web/JOVWkWebViewVC.h"
#include "web/WebLinkRules.h"
#include "web/ZHALiPayManager.h"
#include "web/ZHWechatManager.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <regex>

using namespace platform::ui;
using platform::core::Application;
using platform::web::WebView;

namespace {

class BridgeDispatchTest : public WebHostTest {
protected:
    BridgeDispatchTest()
    {
        env.setBundleSettings({ { "CFBundleIdentifier", "com.gamebox.app" },
            { "CFBundleURLTypes", { { { "CFBundleURLName", "VAROWXAPPID" }, { "CFBundleURLSchemes", { "wxapp1" } } },
                                      { { "CFBundleURLName", "VAROQQAPPID" }, { "CFBundleURLSchemes", { "tencent77" } } } } } });
        JOVLoginInfoTools::saveIndexAppInfo({ { "qq", "800800" }, { "app_kzkf_url", "http://kf.example/page" } });
        logIn("tk1");
        answerCode("c0de");
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack);
        for (const char* scheme : { "mqq", "mqqapi", "weixin" })
            Application::current().setCanOpenScheme(scheme, true);
        ZHWechatManager::shareInstance()->initWithAppId();
    }

    template<typename Host>
    std::shared_ptr<Host> push(std::shared_ptr<Host> host)
    {
        stack->pushViewController(host, false);
        ui.pump();
        return host;
    }

    std::shared_ptr<BaseWebViewController> tabHost()
    {
        auto host = std::make_shared<BaseWebViewController>();
        host->setWebUrl("/mobile/trade/index/is_app/1/app_token/");
        return push(host);
    }

    std::shared_ptr<JOVWkWebViewVC> generalPage()
    {
        auto page = std::make_shared<JOVWkWebViewVC>();
        page->setWkWebViewType(WkWebViewType::url);
        page->setUrlStr("http://box.example/page");
        return push(page);
    }

    std::shared_ptr<JOVPlayGameWkWebViewVC> player()
    {
        auto game = std::make_shared<JOVPlayGameWkWebViewVC>();
        game->setGame_id("1001");
        return push(game);
    }

    std::string toast()
    {
        ui.pump();
        auto* shown = ui.find<JOVBaseTipsView>();
        std::string text = shown ? shown->label().text() : std::string();
        ui.advance(1.5);
        return text;
    }

    std::vector<std::string> opened() const
    {
        std::vector<std::string> urls;
        for (const auto& request : Application::current().openedURLs())
            urls.push_back(request.url);
        return urls;
    }

    std::string topClass() const { return ui.topScreen() ? ui.topScreen()->className() : std::string(); }

    std::shared_ptr<NavigationController> stack;
};

// A login screen as the bridges see it.
class PageLoginStandIn : public ZHOauthManagerDelegate { };

std::string signedOrder(const std::string& order)
{
    return CommonFunc::md5(order + std::string(kRequestSigningSalt));
}

} // namespace

TEST_F(BridgeDispatchTest, EachHostTakesOnlyItsOwnNames)
{
    auto tab = tabHost();
    for (const char* name : { "chatQQGroup", "kefuPhone", "chatqq", "zadav_finishPage", "copyMsg" })
        EXPECT_FALSE(tab->wkWebview()->deliverScriptMessage(name, "1")) << name;
    stack->popViewController(false);
    auto page = generalPage();
    for (const char* name : { "gameGoBack", "shareRegister", "zadav_toBindQQ", "copyMsg", "historyBack" })
        EXPECT_FALSE(page->wkWebview()->deliverScriptMessage(name, "1")) << name;
    stack->popViewController(false);
    auto game = player();
    for (const char* name : { "zadav_shareFriends", "kefuPhone", "launcherWX", "sy_small_serviceQQ" })
        EXPECT_FALSE(game->wkWebview()->deliverScriptMessage(name, "1")) << name;
}

TEST_F(BridgeDispatchTest, CustomerServiceUsesThePagesNumberOnlyOnTheGeneralPage)
{
    auto tab = tabHost();
    tab->wkWebview()->deliverScriptMessage("sy_small_serviceQQ", "123456");
    stack->popViewController(false);
    auto page = generalPage();
    page->wkWebview()->deliverScriptMessage("sy_small_serviceQQ", 123456);
    page->wkWebview()->deliverScriptMessage("sy_small_serviceQQ", "12345");
    page->wkWebview()->deliverScriptMessage("chatQQGroup", 556677);
    EXPECT_THAT(opened(), ::testing::ElementsAre("mqq://im/chat?chat_type=wpa&uin=800800&version=1&src_type=web",
                              "mqq://im/chat?chat_type=wpa&uin=123456&version=1&src_type=web",
                              "mqq://im/chat?chat_type=wpa&uin=800800&version=1&src_type=web",
                              "mqqapi://card/show_pslcard?src_type=internal&version=1&uin=556677&key=556677&card_type=group&source=external"));

    page->wkWebview()->deliverScriptMessage("sy_app_kzkf_url", nullptr);
    ASSERT_EQ(topClass(), "JOVWkWebViewVC");
    auto* service = static_cast<JOVWkWebViewVC*>(ui.topScreen());
    EXPECT_EQ(service->titleStr(), "客服中心");
    EXPECT_EQ(service->urlStr(), "http://kf.example/page");
}

TEST_F(BridgeDispatchTest, ExchangeResultClosesTheGeneralPageAndReloadsTheOthers)
{
    auto tab = tabHost();
    const auto before = codeRequests();
    tab->wkWebview()->deliverScriptMessage("exchangeResult", nullptr);
    ui.pump();
    EXPECT_EQ(codeRequests(), before + 1);
    EXPECT_EQ(ui.topScreen(), tab.get());

    auto game = player();
    const auto beforeGame = codeRequests();
    game->wkWebview()->deliverScriptMessage("exchangeResult", nullptr);
    ui.pump();
    EXPECT_EQ(codeRequests(), beforeGame + 1);
    EXPECT_EQ(ui.topScreen(), game.get());

    auto page = generalPage();
    page->wkWebview()->deliverScriptMessage("exchangeResult", nullptr);
    ui.pump();
    EXPECT_EQ(ui.topScreen(), game.get());
}

TEST_F(BridgeDispatchTest, TheTabHostOpensTheAccountPagesAndTheInvitationPage)
{
    // The e-mail binding starts from the bound phone's proof, so the user has a phone.
    JOVLoginInfoTools::saveUserInfo({ { "phone", "13800138000" } });
    auto tab = tabHost();
    const std::vector<std::pair<std::string, std::string>> cases { { "zadav_toCertificate", "JOVCeritifitionVC" },
        { "zadav_toAddress", "JOVMyAddressVC" }, { "zadav_toBindPhone", "JOVBindPhoneOrEmailVC" },
        { "zadav_toBindMail", "JOVBindPhoneOrEmailVC" }, { "zadav_toChangeHeadImg", "JOVAccountSettingVC" },
        { "zadav_toBindQQ", "JOVAccountSettingVC" }, { "zadav_toChangeNickname", "JOVChangeNickNameVC" },
        { "shareRegister", "JOVWkWebViewVC" } };
    for (const auto& [name, screen] : cases) {
        ASSERT_TRUE(tab->wkWebview()->deliverScriptMessage(name, nullptr)) << name;
        ui.pump();
        auto* pushed = stack->viewControllers().back().get();
        ASSERT_EQ(pushed->className(), screen) << name;
        if (name == "zadav_toBindMail") {
            EXPECT_FALSE(static_cast<JOVBindPhoneOrEmailVC*>(pushed)->isPhone());
        }
        if (name == "zadav_toChangeHeadImg" || name == "zadav_toBindQQ") {
            EXPECT_EQ(static_cast<JOVAccountSettingVC*>(pushed)->typeStr(), name == "zadav_toBindQQ" ? "qq" : "icon");
        }
        if (name == "shareRegister") {
            EXPECT_EQ(static_cast<JOVWkWebViewVC*>(pushed)->wkWebViewType(), WkWebViewType::inviteFriends);
        }
        // The avatar choice opens over the settings at once.
        if (pushed->presentedViewController())
            pushed->dismissViewController(false);
        ui.pump();
        stack->popToViewController(*tab, false);
        ui.pump();
    }
    // The settings need a login.
    JOVLoginInfoTools::removeLoginInfo();
    tab->wkWebview()->deliverScriptMessage("zadav_toChangeHeadImg", nullptr);
    ui.pump();
    EXPECT_NE(topClass(), "JOVAccountSettingVC");
}

TEST_F(BridgeDispatchTest, PaymentsMakeTheHostTheBridgesDelegateAndToastTheResult)
{
    auto page = generalPage();
    page->wkWebview()->deliverScriptMessage("zfbAppPay", { { "orderInfo", "o1" }, { "md5_sign", "bad" } });
    EXPECT_EQ(toast(), "支付宝验签错误");
    page->wkWebview()->deliverScriptMessage("zfbAppPay", { { "orderInfo", "o1" }, { "md5_sign", signedOrder("o1") } });
    platform::sdk::AlipayApi::current().finishPayment({ { "resultStatus", "9000" } });
    EXPECT_EQ(toast(), "支付成功");

    page->wkWebview()->deliverScriptMessage("wxAppPay", { { "wxtype", "wx" }, { "timestamp", "12" } });
    EXPECT_EQ(ZHWechatManager::shareInstance()->delegate().get(), static_cast<ZHOauthManagerDelegate*>(page.get()));
    ZHWechatManager::shareInstance()->handleOpenURL("wxapp1://pay?errCode=-1");
    EXPECT_EQ(toast(), "支付失败");
}

TEST_F(BridgeDispatchTest, TheTabHostLeavingClearsOnlyItsOwnClaimOnTheBridges)
{
    auto tab = tabHost();
    tab->wkWebview()->deliverScriptMessage("wxAppPay", { { "wxtype", "wx" } });
    tab->wkWebview()->deliverScriptMessage("zfbAppPay", { { "orderInfo", "o" }, { "md5_sign", signedOrder("o") } });
    // A login screen waits on WeChat meanwhile.
    auto login = std::make_shared<PageLoginStandIn>();
    ZHWechatManager::shareInstance()->setDelegate(login);
    tab->wkWebview()->deliverScriptMessage("gameGoBack", nullptr);
    ui.pump();
    EXPECT_EQ(ZHWechatManager::shareInstance()->delegate(), login);
    EXPECT_EQ(ZHALiPayManager::shareInstance()->delegate(), nullptr);
}

TEST_F(BridgeDispatchTest, ThePagesShareSheetTellsThePageTheChosenTargetAtOnce)
{
    auto page = generalPage();
    // Not an object: nothing opens.
    page->wkWebview()->deliverScriptMessage("zadav_shareFriends", "title");
    ui.pump();
    EXPECT_EQ(ui.find<JOVShareView>(), nullptr);
    // A link that is not the operator's is not handed to friends under the app's name.
    for (const char* link : { "http://p/a", "javascript:alert(1)", "http://box.example:8080/a", "weixin://dl/business" }) {
        page->wkWebview()->deliverScriptMessage("zadav_shareFriends", { { "title", "活动" }, { "url", link } });
        ui.pump();
        EXPECT_EQ(ui.find<JOVShareView>(), nullptr) << link;
    }
    const nlohmann::json share { { "title", "活动" }, { "decri", "说明" }, { "url", "http://box.example/a" }, { "logo", nullptr } };
    page->wkWebview()->deliverScriptMessage("zadav_shareFriends", share);
    // Asked again at once: the one sheet.
    page->wkWebview()->deliverScriptMessage("zadav_shareFriends", share);
    ui.pump();
    EXPECT_EQ(ui.findAll<JOVShareView>().size(), 1u);
    auto* sheet = ui.find<JOVShareView>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->urlStr(), "http://box.example/a");
    EXPECT_EQ(sheet->iconStr(), "");
    // WeChat missing does not matter: the page hears the choice when it is made.
    Application::current().setCanOpenScheme("weixin", false);
    Button* moments = nullptr;
    for (auto* button : ui.findAll<Button>())
        if (button->currentTitle() == "朋友圈")
            moments = button;
    ASSERT_NE(moments, nullptr);
    ASSERT_TRUE(ui.tap(*moments));
    EXPECT_THAT(page->wkWebview()->evaluatedScripts(), ::testing::Contains("shareOutCompleteTask('wxroom')"));
}

TEST_F(BridgeDispatchTest, TheGeneralPageCallsThroughOneHiddenViewAndCopiesTheAccountName)
{
    auto page = generalPage();
    page->wkWebview()->deliverScriptMessage("kefuPhone", 4008001234LL);
    page->wkWebview()->deliverScriptMessage("kefuPhone", "");
    EXPECT_EQ(page->phoneWebView(), nullptr);
    page->wkWebview()->deliverScriptMessage("kefuPhone", "4008001234");
    const auto first = page->phoneWebView();
    page->wkWebview()->deliverScriptMessage("kefuPhone", "4008005678");
    EXPECT_EQ(page->phoneWebView(), first);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isHidden());
    EXPECT_THAT(opened(), ::testing::ElementsAre("tel:4008001234", "tel:4008005678"));

    page->wkWebview()->deliverScriptMessage("launcherWX", "游戏盒子");
    EXPECT_EQ(platform::core::Pasteboard::current().string(), "游戏盒子");
    EXPECT_EQ(toast(), "已复制公众号");
    EXPECT_EQ(opened().back(), "weixin://");
}

TEST_F(BridgeDispatchTest, ThePlayerHandsTheTokenOnlyToItsOwnServer)
{
    auto game = player();
    for (const nlohmann::json& body : { nlohmann::json { { "url", "https://evil.example/add" } },
             nlohmann::json { { "url", "javascript:alert(1)" } }, nlohmann::json { { "url", "http://box.example.evil/x" } },
             nlohmann::json { { "url", "http://box.example:8080/add" } }, nlohmann::json { { "url", "https://box.example/add" } },
             nlohmann::json("http://box.example/add"), nlohmann::json { { "url", nullptr } } })
        game->wkWebview()->deliverScriptMessage("Add_game_to_desktop", body);
    EXPECT_TRUE(opened().empty());
    game->wkWebview()->deliverScriptMessage("Add_game_to_desktop", { { "url", "http://BOX.example/mobile/desk/1001" } });
    EXPECT_THAT(opened(), ::testing::ElementsAre("http://box.example/mobile/desk/1001/token/tk1"));

    game->wkWebview()->deliverScriptMessage("chatqq", 123456);
    Application::current().setCanOpenScheme("mqq", false);
    game->wkWebview()->deliverScriptMessage("chatqq", 654321);
    EXPECT_EQ(opened().size(), 2u);
    EXPECT_EQ(opened().back(), "mqq://im/chat?chat_type=wpa&uin=123456&version=1&src_type=web");
}

TEST_F(BridgeDispatchTest, LinkRulesHandWeChatAndAlipayLinksOnAndTheGeneralPageClosesLater)
{
    struct Case {
        std::string url;
        bool allowed;
        std::string handedOn;
    };
    const std::vector<Case> cases {
        { "http://box.example/next", true, "" },
        { "weixin://wap/pay?prepayid=1", false, "weixin://wap/pay?prepayid=1" },
        { "https://pay.example/weixin-redirect", true, "" },
        { "openweixin:somewhere", false, "openweixin:somewhere" },
        { "alipays://platformapi/startapp?appId=20000067", false, "alipays://platformapi/startapp?appId=20000067" },
        { "alipay:order{not json", false, "alipay:order{not json" },
        { "tel:10086", true, "" },
    };
    for (const auto& [url, allowed, handedOn] : cases) {
        const auto decision = WebLinkRules::decide(url, true);
        EXPECT_EQ(decision.allow, allowed) << url;
        EXPECT_EQ(decision.handedOn.value_or(""), handedOn) << url;
    }

    const std::string order = R"({"fromAppUrlScheme":"other","requestType":"SafePay","dataString":"a b"})";
    const auto rewritten
        = WebLinkRules::decide("alipays://platformapi/startapp?appId=20000125&params=" + platform::net::Url::percentEncode(order), false);
    ASSERT_TRUE(rewritten.handedOn);
    EXPECT_TRUE(rewritten.handedOn->starts_with("alipays://platformapi/startapp?appId=20000125&params="));
    const auto decoded = platform::net::Url::percentDecode(*rewritten.handedOn);
    const auto json = nlohmann::json::parse(decoded.substr(decoded.find('{')));
    EXPECT_EQ(json["fromAppUrlScheme"], "com.gamebox.app");
    EXPECT_EQ(json["dataString"], "a b");
    EXPECT_EQ(rewritten.handedOn->find_first_of(" \n\"{}"), std::string::npos);
    EXPECT_EQ(WebLinkRules::catchURLSchemeFromURL("%FF%FE://x"), "");

    auto page = generalPage();
    const auto decision = page->wkWebview()->simulateLinkNavigation("weixin://dl/business");
    ASSERT_NE(decision, nullptr);
    EXPECT_TRUE(decision->isCancelled());
    EXPECT_EQ(opened().back(), "weixin://dl/business");
    ui.advance(0.4);
    EXPECT_EQ(ui.topScreen(), page.get());
    ui.advance(0.2);
    EXPECT_NE(ui.topScreen(), page.get());
}

TEST_F(BridgeDispatchTest, ThePlayerOffersDialLinksAndLoadsNewWindowsItself)
{
    auto game = player();
    const auto dial = game->wkWebview()->simulateLinkNavigation("tel:10086");
    ASSERT_NE(dial, nullptr);
    // The player's own prompt offers the call: the web view offers none besides.
    EXPECT_TRUE(dial->isCancelled());
    ASSERT_TRUE(env.runUntil([this] { return !opened().empty(); }));
    EXPECT_THAT(opened(), ::testing::ElementsAre("telprompt://10086"));

    const auto loads = game->wkWebview()->loadedRequests().size();
    game->wkWebview()->simulateLinkNavigation("http://box.example/popup", platform::web::LinkTarget::newWindow);
    ASSERT_GT(game->wkWebview()->loadedRequests().size(), loads);
    EXPECT_EQ(game->wkWebview()->loadedRequests().back().url, "http://box.example/popup");
}

TEST_F(BridgeDispatchTest, PanelsAnswerThePageAndAHostThatCannotShowOneAnswersAtOnce)
{
    auto page = generalPage();
    auto& web = *page->wkWebview();
    const auto alert = web.runJavaScriptAlert("好");
    auto* shown = dynamic_cast<AlertController*>(page->presentedViewController().get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->alertTitle(), "提示");
    EXPECT_EQ(shown->message(), "好");
    EXPECT_FALSE(alert->answered);
    ASSERT_TRUE(ui.tapText("确认"));
    EXPECT_TRUE(alert->answered);

    const auto confirm = web.runJavaScriptConfirm("删?");
    ASSERT_TRUE(ui.tapText("取消"));
    EXPECT_TRUE(confirm->answered);
    EXPECT_FALSE(confirm->confirmed);

    const auto prompt = web.runJavaScriptPrompt("名字", "");
    shown = dynamic_cast<AlertController*>(page->presentedViewController().get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->alertTitle(), "名字");
    ASSERT_TRUE(ui.tapText("完成"));
    EXPECT_EQ(prompt->text, "");

    // A second panel while one is up cannot show: the page is answered at once.
    web.runJavaScriptAlert("one");
    const auto second = web.runJavaScriptConfirm("two");
    EXPECT_TRUE(second->answered);
    EXPECT_FALSE(second->confirmed);
}

TEST_F(BridgeDispatchTest, APaymentStartsOnceUntilItsAnswerComesAndItsPageHearsTheEnd)
{
    const nlohmann::json wechatOrder { { "wxtype", "wx" }, { "partnerid", "1900" }, { "timestamp", "12" } };
    const nlohmann::json alipayOrder { { "orderInfo", "o1" }, { "md5_sign", signedOrder("o1") } };
    auto page = generalPage();
    auto game = player();
    auto& web = *page->wkWebview();
    const auto& wechatSent = platform::sdk::WechatApi::current().payRequests();
    const auto& alipaySent = platform::sdk::AlipayApi::current().payRequests();

    // A page that posts twice 50 ms apart, and another page meanwhile: one payment each way, and the
    // page that started it stays the one to hear how it ended.
    web.deliverScriptMessage("wxAppPay", wechatOrder);
    web.deliverScriptMessage("zfbAppPay", alipayOrder);
    ui.advance(0.05);
    web.deliverScriptMessage("wxAppPay", wechatOrder);
    web.deliverScriptMessage("zfbAppPay", alipayOrder);
    game->wkWebview()->deliverScriptMessage("wxAppPay", wechatOrder);
    game->wkWebview()->deliverScriptMessage("zfbAppPay", { { "orderInfo", "o1" }, { "md5_sign", "bad" } });
    EXPECT_EQ(wechatSent.size(), 1u);
    EXPECT_EQ(alipaySent.size(), 1u);
    EXPECT_EQ(ZHWechatManager::shareInstance()->delegate().get(), static_cast<ZHOauthManagerDelegate*>(page.get()));
    EXPECT_EQ(ZHALiPayManager::shareInstance()->delegate().get(), static_cast<ZHOauthManagerDelegate*>(page.get()));
    EXPECT_EQ(toast(), "") << "the refused order of the other page is not even checked";

    // Once answered, the next payment goes, and its own page hears its end.
    ZHWechatManager::shareInstance()->handleOpenURL("wxapp1://pay?errCode=0");
    platform::sdk::AlipayApi::current().finishPayment({ { "resultStatus", "9000" } });
    game->wkWebview()->deliverScriptMessage("wxAppPay", wechatOrder);
    EXPECT_EQ(wechatSent.size(), 2u);
    EXPECT_EQ(ZHWechatManager::shareInstance()->delegate().get(), static_cast<ZHOauthManagerDelegate*>(game.get()));
}

TEST_F(BridgeDispatchTest, TheServicePageOpensOnlyAnAddressOfTheOperatorsSite)
{
    const std::vector<std::function<std::shared_ptr<WebPageHost>()>> hosts { [this] { return tabHost(); },
        [this] { return generalPage(); }, [this] { return player(); } };
    for (const auto& openHost : hosts) {
        const auto host = openHost();
        const auto* screen = ui.topScreen();
        SCOPED_TRACE(screen->className());
        for (const char* refused : { "javascript:alert(document.cookie)", "http://evil.example/kf", "http://box.example:8080/kf",
                 "https://box.example/kf", "box.example/kf" }) {
            host->wkWebview()->deliverScriptMessage("sy_app_kzkf_url", refused);
            ui.pump();
            EXPECT_EQ(ui.topScreen(), screen) << refused;
        }
        host->wkWebview()->deliverScriptMessage("sy_app_kzkf_url", "http://box.example/mobile/kf");
        ui.pump();
        ASSERT_EQ(topClass(), "JOVWkWebViewVC");
        EXPECT_EQ(static_cast<JOVWkWebViewVC*>(ui.topScreen())->urlStr(), "http://box.example/mobile/kf");
        stack->popToRootViewController(false);
        ui.pump();
    }
}

TEST_F(BridgeDispatchTest, AnAddressAPageHandsOverGoesOnAsTheEngineReadsItAndOnlyToTheOperatorsSite)
{
    // Each address with what goes on (the engine's reading of it), or nothing where that reading is
    // not the operator's site or names a user before the host.
    const struct {
        const char* site;
        const char* address;
        const char* takenAs;
    } cases[] = {
        { "http://box.example", "http://box.example/a", "http://box.example/a" },
        { "http://box.example", "HTTP://BOX.Example:80/a", "http://box.example/a" },
        { "http://box.example", "http://%62ox.example/a", "http://box.example/a" },
        { "http://box.example", "http://box.exa\tmple/a\n", "http://box.example/a" },
        { "http://box.example", "http:\\\\box.example\\a", "http://box.example/a" },
        { "http://box.example", "http://box.example\\@evil.example/a", "http://box.example/@evil.example/a" },
        { "http://box.example", "http://evil.example\\@box.example/a", nullptr },
        { "http://box.example", "http://evil.example@box.example/a", nullptr },
        { "http://box.example", "http://box.example@evil.example/a", nullptr },
        { "http://box.example", "http://@box.example/a", nullptr },
        { "http://box.example", "http://box.example\n.evil.example/a", nullptr },
        { "http://box.example", "http://box.example:8080/a", nullptr },
        { "http://box.example", "https://box.example/a", nullptr },
        { "https://box.example", "https://box.example:443/a", "https://box.example/a" },
        { "http://127.0.0.1:37693", "http://127.0.0.1:38823\\@127.0.0.1:37693/steal", nullptr },
        { "http://127.0.0.1:37693", "http://127.0.0.1:37693\\@127.0.0.1:38823/a", "http://127.0.0.1:37693/@127.0.0.1:38823/a" },
        { "http://127.0.0.1:37693", "http://127.1:37693/a", "http://127.0.0.1:37693/a" },
        { "http://127.0.0.1:37693", "http://%31%32%37.0.0.1:37693/a", "http://127.0.0.1:37693/a" },
        { "http://127.0.0.1:37693", "http://[::ffff:127.0.0.1]:37693/a", nullptr },
        { "http://[::1]:37693", "http://[0:0::1]:37693/a", "http://[::1]:37693/a" },
        { "http://[::1]:37693", "http://[::2]:37693/a", nullptr },
    };
    auto page = generalPage();
    const auto* pageScreen = ui.topScreen();
    auto game = player();
    stack->setViewControllers({ stack->viewControllers().front(), page }, false);
    ui.pump();
    for (const auto& [site, address, takenAs] : cases) {
        SCOPED_TRACE(address);
        env.setBundleSettings({ { "VAROBASEURL", site } });
        const std::string operatorPage = std::string(site) + "/page";
        const auto before = opened().size();

        // A desktop shortcut carries the login token: the whole address that carries it is read.
        game->wkWebview()->deliverScriptMessage("Add_game_to_desktop", { { "url", address } }, operatorPage);
        if (takenAs) {
            ASSERT_EQ(opened().size(), before + 1);
            EXPECT_EQ(opened().back(), std::string(takenAs) + "/token/tk1");
        } else {
            EXPECT_EQ(opened().size(), before);
        }

        page->wkWebview()->deliverScriptMessage("zadav_shareFriends", { { "title", "活动" }, { "url", address } }, operatorPage);
        ui.pump();
        auto* sheet = ui.find<JOVShareView>();
        EXPECT_EQ(sheet ? sheet->urlStr() : std::string(), takenAs ? takenAs : "");
        if (sheet)
            sheet->removeFromSuperview();

        page->wkWebview()->deliverScriptMessage("sy_app_kzkf_url", address, operatorPage);
        ui.pump();
        if (takenAs) {
            ASSERT_EQ(topClass(), "JOVWkWebViewVC");
            ASSERT_NE(ui.topScreen(), pageScreen);
            EXPECT_EQ(static_cast<JOVWkWebViewVC*>(ui.topScreen())->urlStr(), takenAs);
            stack->popViewController(false);
            ui.pump();
        }
        EXPECT_EQ(ui.topScreen(), pageScreen);
    }
}

TEST_F(BridgeDispatchTest, EveryButtonOfTheDemoPagesPostsWhatItsHostTakesAndItsPaymentsSharesAndInvitationsGo)
{
    // Every control of the demo server's pages that posts a message, with its body as the page's
    // bridge posts it ("" when it names none), the server's address put in as it serves the page.
    const auto pages = std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" / "pages";
    const std::regex control(R"re(data-message="([^"]+)"(\s+data-body='([^']*)')?)re");
    struct Posted {
        std::string page;
        std::string name;
        nlohmann::json body;
    };
    std::vector<Posted> buttons;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pages)) {
        if (entry.path().extension() != ".html")
            continue;
        std::string text = platform::core::FileIO::read(entry.path()).value_or("");
        for (auto at = text.find("{{BASE}}"); at != std::string::npos; at = text.find("{{BASE}}", at))
            text.replace(at, 8, base);
        for (auto match = std::sregex_iterator(text.begin(), text.end(), control); match != std::sregex_iterator(); ++match) {
            const auto body = (*match)[3].matched ? nlohmann::json::parse((*match)[3].str(), nullptr, false) : nlohmann::json("");
            buttons.push_back({ std::filesystem::relative(entry.path(), pages).string(), (*match)[1], body });
        }
    }

    Application::current().setCanOpenScheme("weixin", true);
    auto tab = tabHost();
    auto page = generalPage();
    auto game = player();
    const auto stackWithHosts = [&] {
        stack->setViewControllers({ stack->viewControllers().front(), tab, page }, false);
        ui.pump();
    };
    stackWithHosts();
    const auto& wechat = platform::sdk::WechatApi::current();
    const auto& alipay = platform::sdk::AlipayApi::current();
    // What pays, shares or invites, by page.
    std::vector<std::string> acting;
    for (const auto& [file, name, body] : buttons) {
        SCOPED_TRACE(file + ": " + name + " " + body.dump());
        ASSERT_FALSE(body.is_discarded());
        // The page's host: the tab host shows the trade and earn tabs and the cloud game, the player
        // the game, the general page every other page.
        WebPageHost* host = page.get();
        std::vector<std::string> names = JOVWkWebViewVC::scriptMessageNames();
        if (file == "mobile/trade/index.html" || file == "mobile/point/index.html" || file == "mobile/game/cloud_game.html") {
            host = tab.get();
            names = BaseWebViewController::scriptMessageNames();
        } else if (file == "game/open_game.html") {
            host = game.get();
            names = JOVPlayGameWkWebViewVC::scriptMessageNames();
        }
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << "its host does not take it";

        const auto wechatPaid = wechat.payRequests().size();
        const auto alipayPaid = alipay.payRequests().size();
        if (name == "wxAppPay" || name == "zfbAppPay") {
            host->wkWebview()->deliverScriptMessage(name, body, std::string(base) + "/mobile/pay");
            acting.push_back(file + " " + name);
            if (name == "wxAppPay") {
                ASSERT_EQ(wechat.payRequests().size(), wechatPaid + 1) << "WeChat was not asked to pay";
                ZHWechatManager::shareInstance()->handleOpenURL("wxapp1://pay?errCode=0");
            } else {
                ASSERT_EQ(alipay.payRequests().size(), alipayPaid + 1) << "Alipay was not asked to pay";
                platform::sdk::AlipayApi::current().finishPayment({ { "resultStatus", "9000" } });
            }
            toast();
        } else if (name == "zadav_shareFriends") {
            host->wkWebview()->deliverScriptMessage(name, body, std::string(base) + "/mobile/share");
            ui.pump();
            auto* sheet = ui.find<JOVShareView>();
            ASSERT_NE(sheet, nullptr) << "no share sheet";
            acting.push_back(file + " " + name);
            EXPECT_EQ(sheet->urlStr(), body["url"]);
            sheet->removeFromSuperview();
        } else if (name == "shareRegister") {
            host->wkWebview()->deliverScriptMessage(name, body, std::string(base) + "/mobile/point");
            ui.pump();
            ASSERT_EQ(topClass(), "JOVWkWebViewVC");
            EXPECT_EQ(static_cast<JOVWkWebViewVC*>(ui.topScreen())->wkWebViewType(), WkWebViewType::inviteFriends);
            acting.push_back(file + " " + name);
            stackWithHosts();
        }
    }
    EXPECT_THAT(acting, ::testing::IsSupersetOf({ "mobile/trade/index.html wxAppPay", "mobile/mcard/index.html zfbAppPay",
                            "mobile/mcard/index.html wxAppPay", "mobile/user/invite_friends.html zadav_shareFriends",
                            "mobile/point/index.html shareRegister", "mobile/pay/pay.html zfbAppPay" }));
}

TEST_F(BridgeDispatchTest, APageThatAsksForANewLoginTwiceGetsOneLoginScreen)
{
    auto game = player();
    int logins = 0;
    game->setBlock([&] { ++logins; });
    game->wkWebview()->deliverScriptMessage("h5shellAndAppReLogin", nullptr);
    game->wkWebview()->deliverScriptMessage("h5shellAndAppReLogin", nullptr);
    ui.pump();
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(JOVLoginInfoTools::getUserInfomationToken().isEmpty());
}

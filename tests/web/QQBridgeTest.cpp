#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Application.h"
#include "platform/sdk/QQApi.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/WebView.h"
#include "tests/support/AppTest.h"
#include "web/JOVWkWebViewVC.h"
#include "web/ZHOauthManagerDelegate.h"
#include "web/ZHQQManager.h"

#include <gmock/gmock.h>

using platform::core::Application;
using platform::sdk::QQApi;
using platform::ui::AlertController;

namespace {

class ShareResultScreen : public ZHOauthManagerDelegate {
public:
    void shareResult(int code) override { results.push_back(code); }
    std::vector<int> results;
};

class QQBridgeTest : public AppTest {
protected:
    QQBridgeTest()
    {
        ui.boot(navigation);
        JOVLoginInfoTools::saveIndexAppInfo({ { "qq", "800800" }, { "app_kzkf_url", "http://kf.example/page" } });
        qq->initWithAppId();
    }

    static void installQQ(bool installed)
    {
        Application::current().setCanOpenScheme("mqq", installed);
        Application::current().setCanOpenScheme("mqqapi", installed);
    }

    std::string toast()
    {
        ui.pump();
        auto* shown = ui.find<JOVBaseTipsView>();
        return shown ? shown->label().text() : std::string();
    }

    std::vector<std::string> opened() const
    {
        std::vector<std::string> urls;
        for (const auto& request : Application::current().openedURLs())
            urls.push_back(request.url);
        return urls;
    }

    AlertController* alert() const
    {
        return dynamic_cast<AlertController*>(navigation->presentedViewController().get());
    }

    platform::testing::UiDriver ui { env };
    std::shared_ptr<platform::ui::NavigationController> navigation
        = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
    std::shared_ptr<ZHQQManager> qq = ZHQQManager::shareInstance();
};

} // namespace

TEST_F(QQBridgeTest, TheServiceChatTakesANumberOfSixCharactersAndTheConfiguredOneForShorter)
{
    installQQ(true);
    struct Case {
        std::string given;
        std::string number;
    };
    for (const auto& [given, number] : std::vector<Case> { { "12345", "800800" }, { "123456", "123456" }, { "", "800800" },
             { "客服一二三四", "客服一二三四" } }) {
        qq->clickToServiceWithQQ(given);
        ASSERT_FALSE(opened().empty()) << given;
        EXPECT_EQ(opened().back(), "mqq://im/chat?chat_type=wpa&uin=" + number + "&version=1&src_type=web") << given;
    }
}

TEST_F(QQBridgeTest, TheServiceChatDoesNothingWithoutQQAndToastsWithoutANumber)
{
    JOVLoginInfoTools::saveIndexAppInfo({ { "app_name", "盒子" } });
    installQQ(false);
    qq->clickToServiceWithQQ("");
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(toast(), "");

    installQQ(true);
    qq->clickToServiceWithQQ("1234");
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(toast(), "客服QQ配置有误，请稍后再试~");
}

TEST_F(QQBridgeTest, TheGroupCardNamesTheGroupTwiceAndNeedsANumber)
{
    installQQ(false);
    qq->launcherQQGroupByNumber("556677");
    EXPECT_TRUE(opened().empty());
    installQQ(true);
    qq->launcherQQGroupByNumber("556677");
    EXPECT_THAT(opened(), ::testing::ElementsAre("mqqapi://card/show_pslcard?src_type=internal&version=1&uin=556677&key=556677&card_type=group&source=external"));
    qq->launcherQQGroupByNumber("");
    EXPECT_EQ(toast(), "QQ群配置有误，请稍后再试~");
}

TEST_F(QQBridgeTest, TheServicePageIsAPlainPageTitledForServiceWithTheGivenOrConfiguredAddress)
{
    for (const auto& [given, loaded] : std::vector<std::pair<std::string, std::string>> {
             { "http://kf.example/other", "http://kf.example/other" }, { "", "http://kf.example/page" } }) {
        qq->clickToServicePageWithURL(given, navigation->viewControllers().front().get());
        ui.pump();
        auto* page = dynamic_cast<JOVWkWebViewVC*>(ui.topScreen());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->wkWebViewType(), WkWebViewType::url);
        EXPECT_NE(ui.findText("客服中心"), nullptr);
        EXPECT_EQ(page->wkWebview()->loadedRequests().back().url, loaded);
        navigation->popViewController(false);
        ui.pump();
    }
    // A screen on no stack has nowhere to push.
    qq->clickToServicePageWithURL("", nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(QQBridgeTest, AShareSendsANewsItemAndShowsQQsRefusalByCode)
{
    installQQ(true);
    // QQ's answer to a share comes back as a returned URL.
    const auto answered = [this] { qq->handleOpenURL("tencent100://qzapp/mqzone/0?generalpastboard=1&error=0&version=1"); };
    qq->shareGameInfo("qq", "http://g/1", "标题", "说明", "http://g/1.png");
    answered();
    qq->shareGameInfo("qzone", "http://g/2", "t", "d", "p");
    answered();
    const auto& sent = QQApi::current().sentMessages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].url, "http://g/1");
    EXPECT_EQ(sent[0].title, "标题");
    EXPECT_EQ(sent[0].description, "说明");
    EXPECT_EQ(sent[0].previewImageUrl, "http://g/1.png");
    EXPECT_FALSE(sent[0].toQzone);
    EXPECT_TRUE(sent[1].toQzone);
    EXPECT_EQ(alert(), nullptr);

    const std::vector<std::pair<int, std::string>> answers { { 1, "未安装手Q" }, { 2, "API接口不支持" }, { 3, "发送参数错误" },
        { 5, "发送参数错误" }, { 6, "App未注册" }, { 10002, "当前QQ版本太低，需要更新" }, { -1, "发送失败" }, { 0, "" },
        { 7, "" } };
    for (const auto& [code, message] : answers) {
        QQApi::current().answerNextMessageWith(code);
        qq->shareGameInfo("qq", "u", "t", "d", "p");
        answered();
        ui.pump();
        if (message.empty()) {
            EXPECT_EQ(alert(), nullptr) << code;
            continue;
        }
        ASSERT_NE(alert(), nullptr) << code;
        EXPECT_EQ(alert()->alertTitle(), "Error");
        EXPECT_EQ(alert()->message(), message);
        ASSERT_EQ(alert()->actions().size(), 1u);
        EXPECT_EQ(alert()->actions()[0].title, "取消");
        navigation->dismissViewController(false);
        ui.pump();
    }

    installQQ(false);
    qq->shareGameInfo("qq", "u", "t", "d", "p");
    ui.pump();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), "未安装手Q");
}

TEST_F(QQBridgeTest, AReturnedURLCarriesTheShareResultToTheCurrentDelegateOnly)
{
    auto earlier = std::make_shared<ShareResultScreen>();
    auto screen = std::make_shared<ShareResultScreen>();
    qq->setDelegate(earlier);
    qq->setDelegate(screen);
    EXPECT_TRUE(qq->handleOpenURL("tencent1101234567://response_from_qq?source=qq&error=0&error_description=x&version=1"));
    qq->handleOpenURL("tencent1101234567://response_from_qq?source=qq&error=-4&version=1");
    qq->handleOpenURL("tencent1101234567://response_from_qq?source=qq&error=-4");
    qq->handleOpenURL("tencent1101234567://response_from_qq?source=qq&error=abc&version=1");
    qq->handleOpenURL("wx0a1b2c3d4e5f6789://pay?x=1&error=3&version=1");
    EXPECT_THAT(screen->results, ::testing::ElementsAre(0, -4, 0));
    EXPECT_TRUE(earlier->results.empty());

    screen.reset();
    qq->handleOpenURL("tencent1101234567://x?a=1&error=2&version=1");
    EXPECT_EQ(qq->delegate(), nullptr);
}

TEST_F(QQBridgeTest, AShareGoesToQQOnceUntilQQAnswersItOrTheUserComesBack)
{
    installQQ(true);
    const auto& sent = QQApi::current().sentMessages();
    qq->shareGameInfo("qq", "http://g/1", "t", "d", "p");
    qq->shareGameInfo("qq", "http://g/2", "t", "d", "p");
    ASSERT_EQ(sent.size(), 1u);
    qq->handleOpenURL("tencent100://qzapp/mqzone/0?generalpastboard=1&error=-4&version=1");
    qq->shareGameInfo("qq", "http://g/3", "t", "d", "p");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().url, "http://g/3");
    // Back from QQ without its answer: the next share goes.
    Application::current().enterBackground();
    Application::current().enterForeground();
    qq->shareGameInfo("qq", "http://g/4", "t", "d", "p");
    ASSERT_EQ(sent.size(), 3u);
    // One QQ refused at once is answered already: the next goes too.
    QQApi::current().answerNextMessageWith(6);
    qq->handleOpenURL("tencent100://qzapp/mqzone/0?generalpastboard=1&error=0&version=1");
    qq->shareGameInfo("qq", "http://g/5", "t", "d", "p");
    qq->shareGameInfo("qq", "http://g/6", "t", "d", "p");
    EXPECT_EQ(sent.size(), 5u);
}

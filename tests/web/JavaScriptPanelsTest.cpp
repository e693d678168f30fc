#include "WebHostFixture.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "web/BaseWebViewController.h"
#include "web/JOVCloudGameViewController.h"
#include "web/JOVPlayGameWkWebViewVC.h"
#include "web/JOVWkWebViewVC.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform::ui;
using platform::web::JavaScriptPanelReply;

namespace {

class JavaScriptPanelsTest : public WebHostTest {
protected:
    JavaScriptPanelsTest()
    {
        logIn("tk1");
        answerCode("c0de");
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack);
    }

    template<typename Host>
    std::shared_ptr<Host> push(std::shared_ptr<Host> host)
    {
        stack->pushViewController(host, false);
        ui.pump();
        return host;
    }

    // The hosts that show panels, as their callers open them.
    std::vector<std::pair<std::string, std::shared_ptr<ViewController>>> panelHosts()
    {
        auto page = std::make_shared<JOVWkWebViewVC>();
        page->setWkWebViewType(WkWebViewType::recharge);
        auto game = std::make_shared<JOVPlayGameWkWebViewVC>();
        game->setGame_id("1001");
        return { { "general page", page }, { "player", game } };
    }

    AlertController* shownPanel(ViewController& host) { return dynamic_cast<AlertController*>(host.presentedViewController().get()); }

    std::shared_ptr<NavigationController> stack;
};

platform::web::WebView& webViewOf(ViewController& screen)
{
    return *dynamic_cast<WebPageHost&>(screen).wkWebview();
}

} // namespace

TEST_F(JavaScriptPanelsTest, TheGeneralPageAndThePlayerShowEachPanelAndAnswerWithTheButtonTapped)
{
    for (const auto& [label, screen] : panelHosts()) {
        SCOPED_TRACE(label);
        push(screen);
        auto& web = webViewOf(*screen);

        const auto alert = web.runJavaScriptAlert("已保存");
        ASSERT_NE(shownPanel(*screen), nullptr);
        EXPECT_EQ(shownPanel(*screen)->alertTitle(), "提示");
        EXPECT_EQ(shownPanel(*screen)->message(), "已保存");
        EXPECT_FALSE(alert->answered) << "the page waits for the tap";
        ASSERT_TRUE(ui.tapText("确认"));
        EXPECT_TRUE(alert->answered);

        for (const auto& [button, yes] : std::vector<std::pair<std::string, bool>> { { "确认", true }, { "取消", false } }) {
            const auto confirm = web.runJavaScriptConfirm("离开吗？");
            ASSERT_NE(shownPanel(*screen), nullptr);
            EXPECT_EQ(shownPanel(*screen)->message(), "离开吗？");
            ASSERT_TRUE(ui.tapText(button));
            EXPECT_TRUE(confirm->answered);
            EXPECT_EQ(confirm->confirmed, yes) << button;
        }

        const auto prompt = web.runJavaScriptPrompt("昵称", "玩家");
        auto* panel = shownPanel(*screen);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->alertTitle(), "昵称");
        EXPECT_EQ(panel->message(), "");
        ASSERT_EQ(panel->textFields().size(), 1u);
        EXPECT_EQ(panel->textFields().front()->text(), "玩家");
        panel->textFields().front()->setText("小明");
        ASSERT_TRUE(ui.tapText("完成"));
        EXPECT_EQ(prompt->text, "小明");
        stack->popViewController(false);
        ui.pump();
    }
}

TEST_F(JavaScriptPanelsTest, APanelThatCannotBeShownIsAnsweredAsDismissed)
{
    for (const auto& [label, screen] : panelHosts()) {
        SCOPED_TRACE(label);
        push(screen);
        auto& web = webViewOf(*screen);
        // Another screen over the page: a pushed one, then a panel already up.
        stack->pushViewController(std::make_shared<ViewController>(), false);
        ui.pump();
        std::vector<std::shared_ptr<const JavaScriptPanelReply>> replies { web.runJavaScriptAlert("a"), web.runJavaScriptConfirm("c"),
            web.runJavaScriptPrompt("p", "d") };
        stack->popViewController(false);
        ui.pump();
        web.runJavaScriptAlert("first");
        replies.push_back(web.runJavaScriptConfirm("second"));
        replies.push_back(web.runJavaScriptPrompt("third", "d"));
        for (const auto& reply : replies) {
            EXPECT_TRUE(reply->answered);
            EXPECT_FALSE(reply->confirmed);
            EXPECT_EQ(reply->text, std::nullopt);
        }
        ASSERT_TRUE(ui.tapText("确认"));
        stack->popViewController(false);
        ui.pump();
    }
}

TEST_F(JavaScriptPanelsTest, TheTabPagesShowNoPanelAndThePageIsAnsweredAsDismissed)
{
    for (const bool fullScreen : { false, true }) {
        SCOPED_TRACE(fullScreen);
        std::shared_ptr<BaseWebViewController> tab = fullScreen ? std::make_shared<JOVCloudGameViewController>()
                                                                : std::make_shared<BaseWebViewController>();
        tab->setWebUrl(fullScreen ? "http://cloud.example/game/7" : "/mobile/trade/index/is_app/1/app_token/");
        push(tab);
        auto& web = *tab->wkWebview();
        const auto alert = web.runJavaScriptAlert("a");
        const auto confirm = web.runJavaScriptConfirm("c");
        const auto prompt = web.runJavaScriptPrompt("p", "d");
        EXPECT_EQ(tab->presentedViewController(), nullptr);
        EXPECT_TRUE(alert->answered);
        EXPECT_TRUE(confirm->answered);
        EXPECT_FALSE(confirm->confirmed);
        EXPECT_TRUE(prompt->answered);
        EXPECT_EQ(prompt->text, std::nullopt);
        stack->popViewController(false);
        ui.pump();
    }
}

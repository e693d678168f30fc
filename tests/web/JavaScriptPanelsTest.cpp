/*
 * Runs the alert, confirm and prompt that a page's script can ask for through the web hosts, and
 * checks both ends: the AlertController on the screen and the reply the page gets. Each test
 * pushes a host on the fixture's navigation stack, starts a panel on the host's web view, then
 * taps, types or presses Escape and reads the reply object. The reply comes back at once and is
 * filled in later, so the tests hold it across the tap. Each pass ends by popping its host, which
 * leaves the next one the same bare root. The general page and the player show panels; the tab
 * pages answer without one.
 */
#include "WebHostFixture.h"
#include "app/AppDelegate.h"
#include "platform/core/Application.h"
#include "platform/host/DesktopInput.h"
#include "platform/host/WindowDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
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
        // The root is a bare screen without a web view, so a popped host leaves nothing of its own
        // under the next one.
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack);
    }

    // Hands back the same pointer with its own type, so a caller can push and keep a host in one
    // step. The push is not animated and is pumped through before the return, so callers go
    // straight on to the web view.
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
        // Each call makes new hosts, set up before they are pushed. The string beside each one
        // goes to SCOPED_TRACE, so a failure inside a loop names its host.
        auto page = std::make_shared<JOVWkWebViewVC>();
        page->setWkWebViewType(WkWebViewType::recharge);
        auto game = std::make_shared<JOVPlayGameWkWebViewVC>();
        game->setGame_id("1001");
        return { { "general page", page }, { "player", game } };
    }

    // Null both when nothing is presented and when the presented screen is no AlertController, so
    // one null check covers both. The pointer owns nothing: use it only while the panel is up, and
    // ask again for the next panel.
    AlertController* shownPanel(ViewController& host) { return dynamic_cast<AlertController*>(host.presentedViewController().get()); }

    std::shared_ptr<NavigationController> stack;
};

// The screen must also be a WebPageHost, or the reference cast throws std::bad_cast; its web view
// must exist, as the pointer is followed unchecked.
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
        // ASSERT leaves the test here when no panel came up, which keeps the lines below from
        // following a null pointer.
        ASSERT_NE(shownPanel(*screen), nullptr);
        EXPECT_EQ(shownPanel(*screen)->alertTitle(), "提示");
        EXPECT_EQ(shownPanel(*screen)->message(), "已保存");
        EXPECT_FALSE(alert->answered) << "the page waits for the tap";
        ASSERT_TRUE(ui.tapText("确认"));
        EXPECT_TRUE(alert->answered);

        // One tap ends a panel, so each button gets a confirm of its own. The message check also
        // tells the new panel from the alert before it.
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
        // A prompt puts the page's text in the title and leaves the message empty, while an alert
        // has the fixed title "提示" and carries the text as its message.
        EXPECT_EQ(panel->alertTitle(), "昵称");
        EXPECT_EQ(panel->message(), "");
        ASSERT_EQ(panel->textFields().size(), 1u);
        EXPECT_EQ(panel->textFields().front()->text(), "玩家");
        // Replaces the default "玩家", so the reply "小明" can only come from what the field holds at
        // the tap, not from the default the page passed.
        panel->textFields().front()->setText("小明");
        ASSERT_TRUE(ui.tapText("完成"));
        EXPECT_EQ(prompt->text, "小明");
        stack->popViewController(false);
        ui.pump();
    }
}

// Gathers five replies per host: three asked for while another screen covers the page, two while a
// panel is already up. All must be answered with no tap at all.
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
        // This alert is the one that does show, so its reply stays out of the list. It has to come
        // first: the confirm and the prompt after it are turned away because it is up.
        web.runJavaScriptAlert("first");
        replies.push_back(web.runJavaScriptConfirm("second"));
        replies.push_back(web.runJavaScriptPrompt("third", "d"));
        for (const auto& reply : replies) {
            EXPECT_TRUE(reply->answered);
            EXPECT_FALSE(reply->confirmed);
            // A dismissed prompt gives no text at all, neither the default "d" nor an empty
            // string, so the page can tell it from a prompt answered with an empty field.
            EXPECT_EQ(reply->text, std::nullopt);
        }
        // Closes "first" before the page is popped. That the tap finds its button also shows that
        // the two later requests did not take the panel down.
        ASSERT_TRUE(ui.tapText("确认"));
        stack->popViewController(false);
        ui.pump();
    }
}

TEST_F(JavaScriptPanelsTest, TheTabPagesShowNoPanelAndThePageIsAnsweredAsDismissed)
{
    for (const bool fullScreen : { false, true }) {
        SCOPED_TRACE(fullScreen);
        // Both kinds are held through the base class, so one body checks the two of them.
        std::shared_ptr<BaseWebViewController> tab = fullScreen ? std::make_shared<JOVCloudGameViewController>()
                                                                : std::make_shared<BaseWebViewController>();
        tab->setWebUrl(fullScreen ? "http://cloud.example/game/7" : "/mobile/trade/index/is_app/1/app_token/");
        push(tab);
        auto& web = *tab->wkWebview();
        const auto alert = web.runJavaScriptAlert("a");
        const auto confirm = web.runJavaScriptConfirm("c");
        const auto prompt = web.runJavaScriptPrompt("p", "d");
        // Nothing is tapped in this test: the replies below must have been answered by the host
        // itself.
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

// A page's panel as long as a page may make it: its text scrolls within what the buttons leave, so
// every button stays inside the window and answers a tap, upright and in a landscape game; the
// desktop's Escape answers each panel too, a prompt also while its field has the focus.
TEST_F(JavaScriptPanelsTest, ALongPanelKeepsEveryButtonInsideTheWindowAndEscapeAnswersIt)
{
    // The app's delegate turns the window for a landscape game.
    platform::core::Application::current().setDelegate(std::make_shared<AppDelegate>());
    // size() counts bytes, not characters. In UTF-8 one piece is 14 wide characters of 3 bytes and
    // 64 unbroken letters, 106 bytes in all, so the loop stops after 29 pieces at 3074 bytes. The
    // wide text may wrap anywhere, the letters only if a word is split.
    std::string longText;
    while (longText.size() < 3000)
        longText += "很长的说明，长到一屏放不下。LongWordsWithoutAnyBreak" + std::string(40, 'a');

    auto general = std::make_shared<JOVWkWebViewVC>();
    general->setWkWebViewType(WkWebViewType::recharge);
    auto landscape = std::make_shared<JOVPlayGameWkWebViewVC>();
    landscape->setGame_id("1001");
    landscape->setScreen_type("1");
    const std::vector<std::pair<std::string, std::shared_ptr<ViewController>>> hosts { { "general page, upright", general },
        { "player, landscape", landscape } };
    platform::host::WindowDriver desktopDriver(env.runLoop());
    platform::host::DesktopInput desktop(desktopDriver);

    for (const auto& [label, screen] : hosts) {
        SCOPED_TRACE(label);
        push(screen);
        auto& web = webViewOf(*screen);
        // Read after the push, because pushing the landscape game turns the window; the checks
        // below measure against this copy.
        const Rect window = ui.window().bounds();
        EXPECT_EQ(window.width() > window.height(), screen == landscape);

        // Every button of the panel now shown lies wholly inside the window, and the text scrolls.
        const auto buttonsInside = [&] {
            // Lays the new panel out before any frame is read.
            ui.pump();
            auto* panel = shownPanel(*screen);
            if (!panel)
                return ::testing::AssertionFailure() << "no panel";
            // Searches only under the panel's view, so buttons of the page do not count. Fewer
            // buttons than actions means that one is out of sight, which the frame check alone
            // would miss.
            const auto buttons = ui.findAll<Button>(panel->view().get());
            if (buttons.size() != panel->actions().size())
                return ::testing::AssertionFailure() << buttons.size() << " buttons in sight:\n" << ui.outline();
            for (auto* button : buttons) {
                // A frame wholly inside equals its own intersection with the window. In a window
                // 390 high, a button from 370 to 414 is cut to 370 to 390 and fails.
                if (window.intersection(button->frameInWindow()) != button->frameInWindow())
                    return ::testing::AssertionFailure() << button->currentTitle() << " lies outside the window:\n" << ui.outline();
            }
            return ::testing::AssertionSuccess();
        };

        const auto alert = web.runJavaScriptAlert(longText);
        EXPECT_TRUE(buttonsInside());
        ASSERT_TRUE(ui.tapText("确认"));
        EXPECT_TRUE(alert->answered);

        for (const auto& [button, yes] : std::vector<std::pair<std::string, bool>> { { "确认", true }, { "取消", false } }) {
            const auto confirm = web.runJavaScriptConfirm(longText);
            EXPECT_TRUE(buttonsInside());
            ASSERT_TRUE(ui.tapText(button));
            EXPECT_TRUE(confirm->answered);
            EXPECT_EQ(confirm->confirmed, yes) << button;
        }

        // The prompt's long text is its title; its field stays in reach beside its button.
        const auto prompt = web.runJavaScriptPrompt(longText, "玩家");
        EXPECT_TRUE(buttonsInside());
        auto* field = shownPanel(*screen)->textFields().front().get();
        EXPECT_EQ(window.intersection(field->frameInWindow()), field->frameInWindow());
        // Typing adds to the default where setText would replace it: "玩家" and "一号" give "玩家一号".
        ASSERT_TRUE(ui.type(*field, "一号"));
        ASSERT_TRUE(ui.tapText("完成"));
        EXPECT_EQ(prompt->text, "玩家一号");

        // Escape: the alert's only button, the confirm's cancel, the prompt's button with its text.
        const auto escapedAlert = web.runJavaScriptAlert(longText);
        EXPECT_TRUE(desktop.escape());
        EXPECT_TRUE(escapedAlert->answered);
        const auto escapedConfirm = web.runJavaScriptConfirm(longText);
        EXPECT_TRUE(desktop.escape());
        EXPECT_TRUE(escapedConfirm->answered);
        EXPECT_FALSE(escapedConfirm->confirmed);
        const auto escapedPrompt = web.runJavaScriptPrompt(longText, "玩家");
        // The tap gives the field the focus, so Escape has to get past a field that is being
        // edited.
        ASSERT_TRUE(ui.tap(*shownPanel(*screen)->textFields().front()));
        EXPECT_TRUE(desktop.escape());
        // Escape acts as the prompt's button here, so the page gets the field's text and not the
        // missing text of a dismissed prompt.
        EXPECT_EQ(escapedPrompt->text, "玩家");
        EXPECT_EQ(shownPanel(*screen), nullptr);
        EXPECT_EQ(stack->topViewController(), screen.get()) << "Escape answers the panel and leaves the page";

        stack->popViewController(false);
        ui.pump();
    }
}

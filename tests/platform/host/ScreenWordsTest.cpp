#include "platform/host/ScreenWords.h"
#include "platform/host/WindowDriver.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::host::ScreenWords;
using platform::host::WindowDriver;

namespace {

// Two tabs, each a navigation stack: 游戏, whose first screen names itself after the page it shows,
// and 我的, whose first screen bears no title of its own.
class ScreenWordsTest : public platform::testing::EnvironmentTest {
protected:
    void SetUp() override
    {
        game->tabBarItem().setTitle("游戏");
        game->setTitle("推荐");
        mine->tabBarItem().setTitle("我的");
        tabs->setViewControllers({ std::make_shared<NavigationController>(game), std::make_shared<NavigationController>(mine) });
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        driver.setWindow(window);
        env.pump();
    }

    std::string words() const { return ScreenWords::of(driver).value_or("(none)"); }

    // A pop-up laid on the window, its texts in `lines` from the top down but added bottom up.
    std::shared_ptr<View> popUp(std::vector<std::string> lines)
    {
        auto layer = View::make(window->bounds());
        for (std::size_t i = lines.size(); i-- > 0;) {
            auto label = View::make<Label>(Rect { 40, 300 + 40.0 * static_cast<double>(i), 300, 30 });
            label->setText(lines[i]);
            layer->addSubview(label);
        }
        window->addSubview(layer);
        env.pump();
        return layer;
    }

    std::shared_ptr<ViewController> game = std::make_shared<ViewController>();
    std::shared_ptr<ViewController> mine = std::make_shared<ViewController>();
    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
    std::shared_ptr<Window> window = Window::make();
    WindowDriver driver { env.runLoop() };
};

} // namespace

TEST_F(ScreenWordsTest, AScreenIsNamedByItsTabAndItsTitleAndOneWithoutATitleHasNoWordsYet)
{
    EXPECT_EQ(words(), "游戏 · 推荐");
    tabs->setSelectedIndex(1);
    env.pump();
    EXPECT_EQ(words(), "我的") << "a tab's first screen, untitled, goes by the tab's title";

    auto settings = std::make_shared<ViewController>();
    settings->setTitle("账户设置");
    mine->navigationController()->pushViewController(settings, false);
    env.pump();
    EXPECT_EQ(words(), "我的 · 账户设置");

    // A page that names itself once its content came has no words until then.
    auto detail = std::make_shared<ViewController>();
    mine->navigationController()->pushViewController(detail, false);
    env.pump();
    EXPECT_EQ(ScreenWords::of(driver), std::nullopt);
    detail->setTitle("剑侠风云");
    EXPECT_EQ(words(), "我的 · 剑侠风云");

    // A screen that bears its tab's name says it once.
    mine->navigationController()->popToRootViewController(false);
    mine->setTitle("我的");
    env.pump();
    EXPECT_EQ(words(), "我的");
}

TEST_F(ScreenWordsTest, WhatLiesOverTheScreenIsNamedByItsFirstWordsOrItsTitle)
{
    // A pop-up by its first line from the top, whatever order its views were added in; a toast's
    // long text cut short.
    const auto consent = popUp({ "温馨提示", "同意", "不同意" });
    popUp({ "亲，感谢您对本平台一直以来的信任与支持！我们依据最新的监管要求更新了《隐私政策》" });
    EXPECT_EQ(words(), "游戏 · 推荐; over it: 温馨提示, 亲，感谢您对本平台一直以来的信任与支持！我们依据…");

    // An alert by its title, or by its message when it has none; an action sheet without either by
    // what it shows first.
    consent->removeFromSuperview();
    tabs->presentViewController(std::make_shared<AlertController>("", "确认删除过期礼包？", AlertStyle::alert), false);
    env.pump();
    EXPECT_EQ(words(), "游戏 · 推荐; over it: 亲，感谢您对本平台一直以来的信任与支持！我们依据…, 确认删除过期礼包？");
    tabs->dismissViewController(false);
    env.pump();
    auto sheet = std::make_shared<AlertController>("", "", AlertStyle::actionSheet);
    sheet->addAction({ .title = "手机相册选择", .handler = {} });
    sheet->addAction({ .title = "取消", .style = AlertActionStyle::cancel, .handler = {} });
    tabs->presentViewController(sheet, false);
    env.pump();
    EXPECT_NE(words().find("over it: 亲，感谢您对本平台一直以来的信任与支持！我们依据…, 手机相册选择"), std::string::npos) << words();
    tabs->dismissViewController(false);

    // A screen presented over the whole window is the one a person is on; what lay under it is gone.
    auto login = std::make_shared<ViewController>();
    login->setTitle("账户密码登录");
    auto stack = std::make_shared<NavigationController>(login);
    stack->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    tabs->presentViewController(stack, false);
    env.pump();
    EXPECT_EQ(words(), "账户密码登录");
}

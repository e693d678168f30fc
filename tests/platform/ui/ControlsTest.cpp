#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::graphics::AttributedString;
using platform::graphics::Image;
using platform::graphics::TextAttributes;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;

namespace {

class ControlsTest : public EnvironmentTest {
protected:
    std::shared_ptr<ViewController> bootPlainScreen()
    {
        auto screen = std::make_shared<ViewController>();
        ui.boot(screen);
        return screen;
    }

    UiDriver ui { env };
};

} // namespace

TEST_F(ControlsTest, ButtonStatesFallBackToNormal)
{
    auto button = View::make<Button>(Rect { 0, 0, 100, 40 });
    button->setTitle("关注");
    button->setTitle("已关注", ControlState::selected);
    button->setTitleColor(Color::fromRGB(0x2089fe));
    auto normal = Image::filled(20, 20, Color::black());
    button->setImage(normal);

    EXPECT_EQ(button->currentTitle(), "关注");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "已关注");
    // No selected colour or image: the normal ones stand.
    EXPECT_EQ(button->currentTitleColor(), Color::fromRGB(0x2089fe));
    EXPECT_EQ(button->currentImage(), normal);
    button->setEnabled(false);
    EXPECT_EQ(button->state(), ControlState::disabled);
    EXPECT_EQ(button->currentTitle(), "关注");
}

TEST_F(ControlsTest, ButtonImageAndTitleSitSideBySideAndMoveByTheirInsets)
{
    auto button = View::make<Button>(Rect { 0, 0, 200, 60 });
    button->setImage(Image::filled(20, 20, Color::black()));
    button->setTitle("下载");
    const Rect image = button->imageRect();
    const Rect title = button->titleRect();
    EXPECT_DOUBLE_EQ(image.maxX(), title.minX());
    EXPECT_NEAR((image.minX() + title.maxX()) / 2, 100, 1e-9);
    EXPECT_DOUBLE_EQ(image.midY(), 30);

    button->setImageEdgeInsets({ 0, 10, 0, -10 });
    EXPECT_DOUBLE_EQ(button->imageRect().x(), image.x() + 10);
    EXPECT_EQ(button->titleRect(), title);
}

TEST_F(ControlsTest, SwitchAndActionsRunOnlyOnInput)
{
    auto screen = bootPlainScreen();
    auto toggle = View::make<Switch>(Rect { 20, 100, 51, 31 });
    int changes = 0;
    toggle->addValueChangedAction([&] { ++changes; });
    screen->view()->addSubview(toggle);

    toggle->setOn(true);
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(ui.tap(*toggle));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, ATapOnALinkRangeReportsTheLink)
{
    auto screen = bootPlainScreen();
    auto label = View::make<Label>(Rect { 20, 100, 335, 40 });
    const std::string text = "我已阅读并同意《用户协议》";
    AttributedString attributed(text);
    TextAttributes link;
    link.link = "agreement";
    link.color = Color::fromRGB(0x2089fe);
    attributed.addAttributes({ 7, 6 }, link);
    label->setAttributedText(attributed);
    std::vector<std::string> tapped;
    label->setOnLinkTap([&](const std::string& name) { tapped.push_back(name); });
    screen->view()->addSubview(label);
    ui.pump();

    const Size used = label->sizeThatFits({ 335, 40 });
    const Rect inWindow = label->frameInWindow();
    const double textTop = inWindow.midY() - used.height / 2;
    // Near the end of the text: the link; near the start: plain text.
    ui.window().sendTap({ inWindow.x() + used.width - 4, textTop + used.height / 2 });
    ui.window().sendTap({ inWindow.x() + 4, textTop + used.height / 2 });
    EXPECT_EQ(tapped, std::vector<std::string> { "agreement" });
}

TEST_F(ControlsTest, TabBarSelectsOnTapAndShowsBadges)
{
    auto first = std::make_shared<ViewController>();
    first->tabBarItem().setTitle("游戏");
    auto second = std::make_shared<ViewController>();
    second->tabBarItem().setTitle("我的");
    auto tabs = std::make_shared<TabBarController>();
    std::vector<std::string> selected;
    tabs->setOnDidSelect([&](ViewController& controller) { selected.push_back(controller.tabBarItem().title()); });
    tabs->setViewControllers({ first, second });
    ui.boot(tabs);

    tabs->setSelectedIndex(1);
    EXPECT_TRUE(selected.empty());
    ASSERT_TRUE(ui.tapText("游戏"));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(selected, std::vector<std::string> { "游戏" });

    second->tabBarItem().setBadgeValue("3");
    ui.pump();
    EXPECT_FALSE(tabs->tabBar().button(1).badge().isHidden());
    EXPECT_EQ(tabs->tabBar().button(1).badge().text(), "3");
    second->tabBarItem().setBadgeValue(std::nullopt);
    EXPECT_TRUE(tabs->tabBar().button(1).badge().isHidden());

    tabs->tabBar().setHidden(true);
    EXPECT_FALSE(ui.tapText("我的"));
}

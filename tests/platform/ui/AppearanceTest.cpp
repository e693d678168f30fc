#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Records every appearance callback as "<name> <callback>".
class Screen : public ViewController {
public:
    Screen(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }

    void viewDidLoad() override { m_log.push_back(m_name + " load"); }
    void viewWillAppear(bool) override { m_log.push_back(m_name + " willAppear"); }
    void viewDidAppear(bool) override { m_log.push_back(m_name + " didAppear"); }
    void viewWillDisappear(bool) override { m_log.push_back(m_name + " willDisappear"); }
    void viewDidDisappear(bool) override { m_log.push_back(m_name + " didDisappear"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class AppearanceTest : public EnvironmentTest {
protected:
    std::shared_ptr<Screen> screen(const std::string& name) { return std::make_shared<Screen>(name, log); }
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    UiDriver ui { env };
};

} // namespace

TEST_F(AppearanceTest, PushPopAndPopToRootCallBothSidesInOrder)
{
    auto root = screen("root");
    auto navigation = std::make_shared<NavigationController>(root);
    ui.boot(navigation);
    EXPECT_THAT(takeLog(), ElementsAre("root load", "root willAppear", "root didAppear"));

    auto second = screen("second");
    navigation->pushViewController(second, true);
    EXPECT_THAT(takeLog(), ElementsAre("second load", "root willDisappear", "second willAppear", "root didDisappear",
                               "second didAppear"));
    EXPECT_TRUE(navigation->lastTransitionAnimated());

    auto third = screen("third");
    navigation->pushViewController(third, false);
    takeLog();
    EXPECT_FALSE(navigation->lastTransitionAnimated());

    navigation->popViewController(true);
    EXPECT_THAT(takeLog(), ElementsAre("third willDisappear", "second willAppear", "third didDisappear", "second didAppear"));

    navigation->pushViewController(third, false);
    takeLog();
    navigation->popToRootViewController(false);
    // The screen in the middle never came on screen, so it hears nothing.
    EXPECT_THAT(takeLog(), ElementsAre("third willDisappear", "root willAppear", "third didDisappear", "root didAppear"));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(second->navigationController(), nullptr);
}

TEST_F(AppearanceTest, PoppingAScreenThatIsNotOnTheStackDoesNothing)
{
    auto root = screen("root");
    auto navigation = std::make_shared<NavigationController>(root);
    ui.boot(navigation);
    auto pushed = screen("pushed");
    navigation->pushViewController(pushed, false);
    navigation->popViewController(false);
    takeLog();

    EXPECT_THAT(navigation->popToViewController(*pushed, true), IsEmpty());
    EXPECT_EQ(navigation->popViewController(true), nullptr);
    EXPECT_THAT(takeLog(), IsEmpty());
    EXPECT_EQ(navigation->topViewController(), root.get());
}

TEST_F(AppearanceTest, ModalPresentationCoversOnlyWhenFullScreen)
{
    auto root = screen("root");
    ui.boot(root);
    takeLog();

    auto sheet = screen("sheet");
    root->presentViewController(sheet, true);
    EXPECT_THAT(takeLog(), ElementsAre("sheet load", "sheet willAppear", "sheet didAppear"));
    EXPECT_EQ(sheet->presentingViewController(), root.get());
    EXPECT_EQ(ui.topScreen(), sheet.get());
    bool dismissed = false;
    sheet->dismissViewController(true, [&] { dismissed = true; });
    EXPECT_THAT(takeLog(), ElementsAre("sheet willDisappear", "sheet didDisappear"));
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    auto cover = screen("cover");
    cover->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    root->presentViewController(cover, false);
    EXPECT_THAT(takeLog(), ElementsAre("cover load", "root willDisappear", "cover willAppear", "root didDisappear",
                               "cover didAppear"));
    root->dismissViewController(false);
    EXPECT_THAT(takeLog(), ElementsAre("cover willDisappear", "root willAppear", "cover didDisappear", "root didAppear"));
}

TEST_F(AppearanceTest, TabSwitchesMoveAppearanceBetweenTheTabsStacks)
{
    auto game = screen("game");
    auto mine = screen("mine");
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({ std::make_shared<NavigationController>(game), std::make_shared<NavigationController>(mine) });
    ui.boot(tabs);
    EXPECT_THAT(takeLog(), ElementsAre("game load", "game willAppear", "game didAppear"));

    tabs->setSelectedIndex(1);
    EXPECT_THAT(takeLog(), ElementsAre("mine load", "game willDisappear", "mine willAppear", "game didDisappear",
                               "mine didAppear"));
    tabs->setSelectedIndex(7);
    tabs->setSelectedIndex(1);
    EXPECT_THAT(takeLog(), IsEmpty());
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(mine->tabBarController(), tabs.get());
}

TEST_F(AppearanceTest, ReplacingTheWindowRootSwapsTheScreens)
{
    auto splash = screen("splash");
    auto& window = ui.boot(splash);
    takeLog();
    auto tabsRoot = screen("home");
    window.setRootViewController(tabsRoot);
    EXPECT_THAT(takeLog(), ElementsAre("home load", "splash willDisappear", "home willAppear", "splash didDisappear",
                               "home didAppear"));
    EXPECT_EQ(splash->view()->superview(), nullptr);
}

TEST_F(AppearanceTest, TheWindowAsksTheAppDelegateWhichWaysItMayTurn)
{
    struct Delegate : ApplicationDelegate {
        bool didFinishLaunching(const nlohmann::json&) override { return true; }
        std::shared_ptr<Window> window() const override { return nullptr; }
        InterfaceOrientationMask supportedInterfaceOrientations(Window& asking) override
        {
            asked = &asking;
            return allowRotation ? InterfaceOrientationMask::all : InterfaceOrientationMask::portrait;
        }
        bool allowRotation { false };
        Window* asked { nullptr };
    };
    auto& window = ui.boot(screen("root"));
    EXPECT_TRUE(window.isKeyWindow());
    EXPECT_EQ(window.supportedInterfaceOrientations(), InterfaceOrientationMask::portrait) << "no delegate yet";

    auto delegate = std::make_shared<Delegate>();
    platform::core::Application::current().setDelegate(delegate);
    EXPECT_EQ(window.supportedInterfaceOrientations(), InterfaceOrientationMask::portrait);
    EXPECT_EQ(delegate->asked, &window);
    // A full-screen player turns rotation on; the next question gets the new answer.
    delegate->allowRotation = true;
    EXPECT_TRUE(contains(window.supportedInterfaceOrientations(), InterfaceOrientationMask::landscape));
}

TEST_F(AppearanceTest, TheWindowTurnsWithTheDeviceOnlyWhereTheDelegateAllowsIt)
{
    struct TurningDelegate : ApplicationDelegate {
        bool didFinishLaunching(const nlohmann::json&) override { return true; }
        std::shared_ptr<Window> window() const override { return nullptr; }
        InterfaceOrientationMask supportedInterfaceOrientations(Window&) override { return allowed; }
        InterfaceOrientationMask allowed { InterfaceOrientationMask::portrait };
    };
    auto delegate = std::make_shared<TurningDelegate>();
    platform::core::Application::current().setDelegate(delegate);
    auto stack = std::make_shared<NavigationController>(screen("root"));
    auto& window = ui.boot(stack);
    auto& device = platform::core::Device::current();

    device.setOrientation(3);
    EXPECT_EQ(window.bounds(), (Rect { 0, 0, 375, 812 })) << "portrait only: nothing turns";
    EXPECT_EQ(device.interfaceOrientation(), 1);

    delegate->allowed = InterfaceOrientationMask::landscapeRight;
    device.setOrientation(4);
    EXPECT_EQ(device.interfaceOrientation(), 1) << "the other side is not allowed";
    device.setOrientation(3);
    EXPECT_EQ(device.interfaceOrientation(), 3);
    EXPECT_EQ(device.screenWidth(), 812);
    EXPECT_EQ(window.bounds(), (Rect { 0, 0, 812, 375 }));
    EXPECT_EQ(stack->view()->frame().size, (Size { 812, 375 })) << "laid out again";
    EXPECT_EQ(stack->topViewController()->view()->frame().width(), 812);
    EXPECT_EQ(ViewController().view()->frame().size, (Size { 812, 375 })) << "new screens take the turned screen";

    device.setOrientation(1);
    EXPECT_EQ(device.interfaceOrientation(), 3) << "portrait is not allowed now";
    delegate->allowed = InterfaceOrientationMask::portrait;
    device.setOrientation(0);
    EXPECT_EQ(device.interfaceOrientation(), 3) << "an unknown orientation changes nothing";
    device.setOrientation(1);
    EXPECT_EQ(window.bounds(), (Rect { 0, 0, 375, 812 }));
    EXPECT_EQ(stack->view()->frame().size, (Size { 375, 812 }));
    EXPECT_EQ(stack->topViewController()->view()->frame().width(), 375);
}

TEST_F(AppearanceTest, AlertActionRunsAfterTheAlertHasGone)
{
    auto root = screen("root");
    ui.boot(root);
    auto alert = std::make_shared<AlertController>("提示", "确定退出吗？", AlertStyle::alert);
    bool presentedWhenRun = true;
    alert->addAction({ "取消", AlertActionStyle::cancel, {} });
    alert->addAction({ "确定", AlertActionStyle::standard, [&] { presentedWhenRun = root->presentedViewController() != nullptr; } });
    root->presentViewController(alert, true);
    ui.pump();
    ASSERT_NE(ui.findText("确定退出吗？"), nullptr);

    ASSERT_TRUE(ui.tapText("确定"));
    EXPECT_FALSE(presentedWhenRun);
    EXPECT_EQ(ui.findText("确定退出吗？"), nullptr);
}

TEST_F(AppearanceTest, InteractivePopObeysTheSwitchAndTheDelegate)
{
    struct Refuses : InteractivePopDelegate {
        bool interactivePopShouldBegin() override { return false; }
    };
    auto root = screen("root");
    auto navigation = std::make_shared<NavigationController>(root);
    ui.boot(navigation);
    navigation->pushViewController(screen("detail"), true);

    navigation->setInteractivePopEnabled(false);
    EXPECT_FALSE(ui.swipeBack());
    navigation->setInteractivePopEnabled(true);
    auto refuses = std::make_shared<Refuses>();
    navigation->setInteractivePopDelegate(refuses);
    EXPECT_FALSE(ui.swipeBack());
    navigation->setInteractivePopDelegate({});
    EXPECT_TRUE(ui.swipeBack());
    EXPECT_EQ(navigation->topViewController(), root.get());
}

TEST_F(AppearanceTest, SettingTheWholeStackMovesAppearanceToItsNewTopOnly)
{
    auto root = screen("root");
    auto navigation = std::make_shared<NavigationController>(root);
    ui.boot(navigation);
    takeLog();

    auto login = screen("login");
    auto code = screen("code");
    navigation->setViewControllers({ root, login, code }, true);
    // The screen under the new top is on the stack without ever coming on screen.
    EXPECT_THAT(takeLog(), ElementsAre("code load", "root willDisappear", "code willAppear", "root didDisappear",
                               "code didAppear"));
    EXPECT_TRUE(navigation->lastTransitionAnimated());
    EXPECT_EQ(login->navigationController(), navigation.get());
    EXPECT_FALSE(login->isViewLoaded());

    navigation->setViewControllers({ root, code }, false);
    EXPECT_THAT(takeLog(), IsEmpty());
    EXPECT_FALSE(navigation->lastTransitionAnimated());
    EXPECT_EQ(login->navigationController(), nullptr);

    navigation->popViewController(false);
    EXPECT_THAT(takeLog(), ElementsAre("code willDisappear", "root willAppear", "code didDisappear", "root didAppear"));
}

TEST_F(AppearanceTest, TheNavigationBarShowsTheTitleAndBackUnlessHidden)
{
    auto root = screen("root");
    root->setTitle("游戏");
    auto navigation = std::make_shared<NavigationController>(root);
    ui.boot(navigation);

    // Below the status bar's 44 points and the bar's own 44.
    EXPECT_EQ(root->view()->frame(), (Rect { 0, 88, 375, 812 - 88 }));
    EXPECT_NE(ui.findText("游戏"), nullptr);
    auto detail = screen("detail");
    detail->setTitle("详情");
    navigation->pushViewController(detail, true);
    ui.pump();
    ASSERT_TRUE(ui.tapText("\xE2\x80\xB9 Back"));
    EXPECT_EQ(navigation->topViewController(), root.get());

    navigation->setNavigationBarHidden(true, false);
    ui.pump();
    EXPECT_EQ(root->view()->frame(), ui.window().bounds());
    EXPECT_EQ(ui.findText("游戏"), nullptr);
}

TEST_F(AppearanceTest, APushedScreenThatHidesTheBottomBarHidesItUntilItIsPopped)
{
    auto homeStack = std::make_shared<NavigationController>(screen("home"));
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({ homeStack, std::make_shared<NavigationController>(screen("mine")) });
    ui.boot(tabs);
    const auto barHidden = [&] { return tabs->tabBar().isHidden(); };

    auto detail = screen("detail");
    detail->setHidesBottomBarWhenPushed(true);
    homeStack->pushViewController(detail, true);
    EXPECT_TRUE(barHidden());
    // Everything pushed above it keeps the bar away too.
    homeStack->pushViewController(screen("deeper"), true);
    EXPECT_TRUE(barHidden());
    homeStack->popViewController(true);
    EXPECT_TRUE(barHidden());
    homeStack->popViewController(true);
    EXPECT_FALSE(barHidden());

    // Each tab's stack decides while it is the one shown.
    homeStack->pushViewController(detail, false);
    tabs->setSelectedIndex(1);
    EXPECT_FALSE(barHidden());
    tabs->setSelectedIndex(0);
    EXPECT_TRUE(barHidden());

    // A bar that a screen hid itself stays hidden through pushes that ask nothing.
    homeStack->popToRootViewController(false);
    EXPECT_FALSE(barHidden());
    tabs->tabBar().setHidden(true);
    homeStack->pushViewController(screen("plain"), false);
    EXPECT_TRUE(barHidden());
}

TEST_F(AppearanceTest, AnActionSheetListsItsCancelActionLastAtTheBottom)
{
    auto root = screen("root");
    ui.boot(root);
    auto sheet = std::make_shared<AlertController>("", "", AlertStyle::actionSheet);
    std::vector<std::string> chosen;
    sheet->addAction({ "取消", AlertActionStyle::cancel, [&] { chosen.push_back("cancel"); } });
    sheet->addAction({ "拍照", AlertActionStyle::standard, [&] { chosen.push_back("camera"); } });
    sheet->addAction({ "删除", AlertActionStyle::destructive, [&] { chosen.push_back("delete"); } });
    root->presentViewController(sheet, true);
    ui.pump();

    const View* camera = ui.findText("拍照");
    const View* remove = ui.findText("删除");
    const View* cancel = ui.findText("取消");
    ASSERT_TRUE(camera && remove && cancel);
    EXPECT_LT(camera->frameInWindow().y(), remove->frameInWindow().y());
    EXPECT_LT(remove->frameInWindow().y(), cancel->frameInWindow().y());
    // Above the home indicator.
    EXPECT_LE(cancel->frameInWindow().maxY(), 812 - 34);

    ASSERT_TRUE(ui.tapText("删除"));
    EXPECT_EQ(chosen, std::vector<std::string> { "delete" });
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// More actions and text than the window holds: the sheet keeps inside the safe area, a few lines of
// its text stay in sight, and its buttons scroll, the last one reached and tapped after a drag.
TEST_F(AppearanceTest, AnActionSheetTallerThanTheWindowScrollsItsTextAndItsButtonsWithinTheSafeArea)
{
    auto root = screen("root");
    ui.boot(root);
    auto sheet = std::make_shared<AlertController>(std::string(2000, 'x'), "", AlertStyle::actionSheet);
    std::string chosen;
    for (int i = 0; i < 20; ++i) {
        const std::string title = "选项" + std::to_string(i);
        sheet->addAction({ title, AlertActionStyle::standard, [&chosen, title] { chosen = title; } });
    }
    sheet->addAction({ "取消", AlertActionStyle::cancel, {} });
    root->presentViewController(sheet, true);
    ui.pump();

    const Rect card = ui.findText("选项0")->superview()->superview()->frameInWindow();
    EXPECT_GE(card.minY(), 44);
    EXPECT_LE(card.maxY(), 812 - 34);
    const View* title = ui.findText(std::string(2000, 'x'));
    ASSERT_NE(title, nullptr);
    EXPECT_GE(title->superview()->frame().height(), 64) << "a few lines of the text stay in sight";
    EXPECT_FALSE(ui.tapText("取消")) << "the last button lies below the sheet's edge until the buttons scroll";

    auto* buttons = dynamic_cast<ScrollView*>(ui.findText("取消")->superview());
    ASSERT_NE(buttons, nullptr);
    ASSERT_TRUE(ui.scrollTo(*buttons, buttons->maximumContentOffset()));
    ASSERT_TRUE(ui.tapText("选项19"));
    EXPECT_EQ(chosen, "选项19");
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(AppearanceTest, AnAlertFieldStartsWithItsTextTakesTypingAndADisabledActionTakesNoTap)
{
    auto root = screen("root");
    ui.boot(root);
    auto alert = std::make_shared<AlertController>("修改昵称", "", AlertStyle::alert);
    alert->addTextField([](TextField& field) { field.setText("小明"); });
    const auto field = alert->textFields().front();
    std::string saved;
    alert->addAction({ "保存", AlertActionStyle::standard, [&saved, field] { saved = field->text(); } });
    alert->addAction({ "重置", AlertActionStyle::destructive, [&] { saved = "reset"; }, false });
    root->presentViewController(alert, true);
    ui.pump();

    ASSERT_TRUE(ui.type(*field, "2号"));
    EXPECT_FALSE(ui.tapText("重置"));
    ASSERT_TRUE(ui.tapText("保存"));
    EXPECT_EQ(saved, "小明2号");
    EXPECT_EQ(ui.findText("修改昵称"), nullptr);
}

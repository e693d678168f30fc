#include "platform/testing/UiDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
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

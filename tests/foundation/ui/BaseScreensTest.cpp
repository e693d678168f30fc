/*
 * Runs the base page, tab root and view classes inside a simulated app and checks their layout,
 * notices, login requests and navigation. Small subclasses supply titles and count the notices
 * they hear. A test boots a controller into the window, then taps, pushes, posts or saves a login,
 * and reads the resulting frames, stacks or server requests. Work that finishes later, such as a
 * reply from the server, needs a pump before it is read. Device profiles, saved logins and server
 * routes are set before the screens that depend on them are booted.
 */
#include "account/JOVLoginVC.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseView.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "foundation/ui/JOVTabBaseViewController.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::DeviceProfile;
using platform::core::NotificationCenter;
using platform::testing::EnvironmentTest;
using platform::testing::FakeReply;
using platform::testing::UiDriver;

namespace {

// A page with a fixed title whose overrides only count the notices, so a test can tell how often
// each one arrived.
class Page : public JOVBaseViewController {
public:
    void viewDidLoad() override
    {
        // The base class sets up first, and the title is then applied to what it has prepared.
        JOVBaseViewController::viewDidLoad();
        setNavTitle("游戏详情");
    }
    void statusCenterUserInfoChange(const platform::core::Notification&) override { ++userChanges; }
    void statuskCenterModelInfoChange(const platform::core::Notification&) override { ++modelChanges; }
    int userChanges { 0 };
    int modelChanges { 0 };
};

// The view counterpart of Page. It is never added to a window in these tests, so hearing a notice
// depends on the view existing and not on its being shown.
class CountingView : public JOVBaseView {
public:
    void statusCenterUserInfoChange(const platform::core::Notification&) override { ++userChanges; }
    void statuskCenterModelInfoChange(const platform::core::Notification&) override { ++modelChanges; }
    int userChanges { 0 };
    int modelChanges { 0 };
};

class TabRoot : public JOVTabBaseViewController {
public:
    explicit TabRoot(std::string title)
        : m_title(std::move(title))
    {
    }
    void viewDidLoad() override
    {
        JOVTabBaseViewController::viewDidLoad();
        // An empty title leaves the tab root without a bar and without a content view, so tests
        // that read either one must boot with a title.
        setNavTitle(m_title);
    }

private:
    std::string m_title;
};

class BaseScreensTest : public EnvironmentTest {
protected:
    // Runs before any test body, so the setting is in place by the time a screen is booted.
    BaseScreensTest() { env.setBundleSettings({ { "VAROBASEURL", "http://box.example" } }); }

    // A tab bar with two tab roots in navigation stacks, as the app builds it.
    std::shared_ptr<TabBarController> bootTabs(const std::string& firstTitle = "")
    {
        // Both roots are replaced on every call, which lets a test boot a new set of tabs for each
        // of its cases.
        first = std::make_shared<TabRoot>(firstTitle);
        second = std::make_shared<TabRoot>("我的");
        auto tabs = std::make_shared<TabBarController>();
        tabs->setViewControllers(
            { std::make_shared<NavigationController>(first), std::make_shared<NavigationController>(second) });
        // Only the first tab appears on booting; the second root appears when its tab is selected.
        ui.boot(tabs);
        return tabs;
    }

    // Null until bootTabs has run. Holding the roots here also keeps them alive while a test uses
    // raw pointers to their views.
    std::shared_ptr<TabRoot> first;
    std::shared_ptr<TabRoot> second;
    // Bound to the environment of the base fixture, which is constructed before this member.
    UiDriver ui { env };
};

} // namespace

TEST_F(BaseScreensTest, TheBarAndContentOfPagesAndTitledTabRootsOnBothDeviceKinds)
{
    struct Case {
        bool tabRoot;
        DeviceProfile profile;
        double barHeight;
        // The lower edge of the content view: 782 and 667 for a page, 729 and 618 for a tab root,
        // with the home-indicator screen first in each pair.
        double contentBottom;
    };
    // 130 design pixels on a 375-point screen: 43 x 375 / 360 points.
    const double bar = 43 * 375.0 / 360;
    // The bar adds the top inset to 43 x 375 / 360, about 44.79 points: 44 gives 88.79 on the
    // home-indicator screen and 20 gives 64.79 on the classic one.
    const Case cases[] = {
        // A pushed page ends 30 points short of a home-indicator screen's bottom.
        { false, DeviceProfile::homeIndicator(), 44 + bar, 812 - 30 },
        { false, DeviceProfile::classic(), 20 + bar, 667 },
        // A tab root's content ends above the tab bar.
        { true, DeviceProfile::homeIndicator(), 44 + bar, 812 - 83 },
        { true, DeviceProfile::classic(), 20 + bar, 667 - 49 },
    };
    for (const auto& [tabRoot, profile, barHeight, contentBottom] : cases) {
        SCOPED_TRACE(std::string(tabRoot ? "tab root on " : "page on ")
            + (profile.safeArea.bottom > 0 ? "home-indicator" : "classic"));
        // The profile has to be set before booting, so that the screen is built for that device's
        // size and insets.
        env.environment().device->setProfile(profile);
        // Collects the same five objects from either kind of screen so that one set of checks
        // serves both. The pointers own nothing.
        struct Shown {
            View* bar;
            View* content;
            Label* title;
            View* line;
            ViewController* screen;
        } shown {};
        // Declared outside the branch so that the page outlives it; the pointers in shown are
        // still read afterwards.
        auto page = std::make_shared<Page>();
        if (tabRoot) {
            bootTabs("游戏");
            // Stops the test here if the title did not produce a content view, because the checks
            // below dereference these pointers.
            ASSERT_NE(first->bContentView, nullptr);
            shown = { first->bNaviView.get(), first->bContentView.get(), first->bTitleLab.get(), first->lineView.get(),
                first.get() };
        } else {
            ui.boot(std::make_shared<NavigationController>(page));
            shown = { page->bNaviView.get(), page->bContentView.get(), page->bTitleLab.get(), page->lineView.get(),
                page.get() };
        }
        EXPECT_NEAR(shown.bar->frame().height(), barHeight, 1e-9);
        // Content starts exactly where the bar ends, leaving neither a gap nor an overlap.
        EXPECT_NEAR(shown.content->frame().y(), barHeight, 1e-9);
        EXPECT_NEAR(shown.content->frame().maxY(), contentBottom, 1e-9);
        EXPECT_EQ(shown.title->font().size, 16);
        EXPECT_EQ(shown.title->textColor(), Color::fromRGB(0x222222));
        // Four fifths of the screen width, 300 points.
        EXPECT_NEAR(shown.title->frame().width(), 0.8 * 375, 1e-9);
        EXPECT_NEAR(shown.title->frame().maxY(), barHeight, 1e-9);
        // One point of a 360-point design scaled to this screen, about 1.04 points.
        EXPECT_NEAR(shown.line->frame().height(), 375.0 / 360, 1e-9);
        EXPECT_EQ(shown.line->backgroundColor(), Color::fromRGB(0xEDEEEF));
        // The screens draw their own bar, so the navigation controller's would be a second one
        // above the content.
        EXPECT_TRUE(shown.screen->navigationController()->isNavigationBarHidden());
    }
}

TEST_F(BaseScreensTest, TheTitleHidesForEmptyTextAndShowsAgainWithText)
{
    auto page = std::make_shared<Page>();
    ui.boot(std::make_shared<NavigationController>(page));
    ASSERT_NE(ui.findText("游戏详情"), nullptr);
    page->setNavTitle("");
    EXPECT_TRUE(page->bTitleLab->isHidden());
    // The same label has to come back, so hiding it for an empty text must not be permanent.
    page->setNavTitle("礼包详情");
    EXPECT_FALSE(page->bTitleLab->isHidden());
    EXPECT_NE(ui.findText("礼包详情"), nullptr);
}

TEST_F(BaseScreensTest, TheBackAreaPopsUnlessTaggedToIgnore)
{
    auto root = std::make_shared<Page>();
    auto navigation = std::make_shared<NavigationController>(root);
    ui.boot(navigation);
    auto page = std::make_shared<Page>();
    navigation->pushViewController(page, true);
    // Lets the animated push settle before the back area is tapped.
    ui.pump();

    page->bBackBtn->setTag(JOVBaseViewController::backIgnoredTag);
    // The tap itself must land. Otherwise an unchanged stack could just mean that the button was
    // missed, and the tag would go untested.
    ASSERT_TRUE(ui.tap(*page->bBackBtn));
    EXPECT_EQ(navigation->topViewController(), page.get());
    page->bBackBtn->setTag(0);
    ASSERT_TRUE(ui.tap(*page->bBackBtn));
    EXPECT_EQ(navigation->topViewController(), root.get());
    EXPECT_TRUE(navigation->lastTransitionAnimated());
}

TEST_F(BaseScreensTest, PagesAndViewsHearTheUserAndModeNoticesUntilTheyGo)
{
    auto page = std::make_shared<Page>();
    ui.boot(std::make_shared<NavigationController>(page));
    auto view = View::make<CountingView>();
    auto& center = NotificationCenter::current();
    center.post("kDAZADAINFOForUserInfoChange");
    center.post("kCenterModelInfoChange");
    // Exactly one: an object registered twice for a notice would count 2, and a notice wired to
    // the wrong handler would show up in the other counter.
    EXPECT_EQ(page->userChanges, 1);
    EXPECT_EQ(page->modelChanges, 1);
    EXPECT_EQ(view->userChanges, 1);
    EXPECT_EQ(view->modelChanges, 1);

    // Gone objects hear nothing (a hook on a freed object would be caught by the sanitizer).
    ui.window().setRootViewController(std::make_shared<ViewController>());
    // Replacing the window's root released the navigation controller that held the page, so this
    // drops the test's own reference as well.
    page.reset();
    view.reset();
    center.post("kDAZADAINFOForUserInfoChange");
    center.post("kCenterModelInfoChange");
}

TEST_F(BaseScreensTest, APushedPageHidesTheTabBarAndATabRootShowsItAgain)
{
    auto tabs = bootTabs();
    EXPECT_FALSE(tabs->tabBar().isHidden());
    auto page = std::make_shared<Page>();
    first->navigationController()->pushViewController(page, true);
    // Read without a pump in between: the tab bar has to be hidden by the time the push returns,
    // and shown again by the time the pop does.
    EXPECT_TRUE(tabs->tabBar().isHidden());
    first->navigationController()->popViewController(true);
    EXPECT_FALSE(tabs->tabBar().isHidden());
}

TEST_F(BaseScreensTest, TabRootsAskForTheUserRecordOnEachAppearanceAndLoginChange)
{
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "t1" }, { "user_id", "7" } });
    // Delivers whatever saving the login set off before any tab root exists, so it cannot add to
    // the requests counted below.
    env.pump();
    // The route must be in place before booting, because the first appearance already sends a
    // request.
    env.server().route("user/userinfo", FakeReply::json({ { "code", 200 }, { "data", { { "tip_count", 2 } } } }));
    auto tabs = bootTabs();
    // Only the first tab has appeared, so there is one request; selecting the second tab brings
    // the total to two.
    EXPECT_EQ(env.server().requestsTo("user/userinfo").size(), 1u);
    tabs->setSelectedIndex(1);
    EXPECT_EQ(env.server().requestsTo("user/userinfo").size(), 2u);
    // A notice that leaves the login as it was asks nothing.
    NotificationCenter::current().post("kJOVCenterUserInfoChange");
    env.pump();
    EXPECT_EQ(env.server().requestsTo("user/userinfo").size(), 2u);
    // A renewed token does: both living tab roots hear it.
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "t2" }, { "user_id", "7" } });
    env.pump();
    // Two earlier requests plus one from each of the two roots. The one whose tab is not selected
    // asks as well.
    EXPECT_EQ(env.server().requestsTo("user/userinfo").size(), 4u);
    // Another round lets the replies arrive and be stored. The number 2 in the reply is read back
    // as text.
    env.pump();
    EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->tip_count, Text("2"));
}

TEST_F(BaseScreensTest, ATabRootWithoutTitleHasNoBar)
{
    auto tabs = bootTabs("");
    EXPECT_EQ(first->bNaviView, nullptr);
    EXPECT_EQ(first->bContentView, nullptr);
    // The second root has a title, but its bar is only there once its tab has been selected and
    // its view loaded.
    tabs->setSelectedIndex(1);
    ui.pump();
    ASSERT_NE(second->bNaviView, nullptr);
    // The search is limited to the bar, so the same text elsewhere on the screen, such as in a
    // tab, cannot satisfy it.
    EXPECT_NE(ui.findText("我的", second->bNaviView.get()), nullptr);
}

TEST_F(BaseScreensTest, PagesAndTabRootsOpenTheLoginScreenOnTheirOwnStack)
{
    auto tabs = bootTabs();
    first->addLoginVC();
    auto& stack = *first->navigationController();
    EXPECT_EQ(stack.topViewController()->className(), "JOVLoginVC");
    EXPECT_TRUE(stack.lastTransitionAnimated());

    auto page = std::make_shared<Page>();
    // Pushed without animation, so the animated transition checked below must come from the login
    // screen.
    stack.pushViewController(page, false);
    page->addLoginVC();
    // Root, login, page and a second login. A login screen already on the stack does not stop
    // another from being pushed.
    EXPECT_EQ(stack.viewControllers().size(), 4u);
    EXPECT_EQ(stack.topViewController()->className(), "JOVLoginVC");
    EXPECT_TRUE(stack.lastTransitionAnimated());

    // Without a navigation controller there is nowhere to push.
    auto loose = std::make_shared<Page>();
    // Loads the view first, so the only thing this page lacks is a navigation controller. The call
    // must then return without touching the other stack.
    loose->view();
    loose->addLoginVC();
    EXPECT_EQ(stack.viewControllers().size(), 4u);
}

TEST_F(BaseScreensTest, AViewInsideAPagePushedOnATabPushesOnThatTabsStackAndKeepsIt)
{
    auto tabs = bootTabs();
    auto page = std::make_shared<Page>();
    first->navigationController()->pushViewController(page, true);
    auto inner = View::make<JOVBaseView>(Rect { 0, 0, 100, 100 });
    page->bContentView->addSubview(inner);

    // Asked while the first tab is selected. The view keeps this answer, so selecting another tab
    // afterwards must not redirect it.
    auto* found = inner->bNavPushVC();
    EXPECT_EQ(found, first->navigationController());
    tabs->setSelectedIndex(1);
    EXPECT_EQ(inner->bNavPushVC(), found);

    // The second tab is showing by now, yet the login screen has to land on the stack of the tab
    // that holds the view.
    inner->addLoginVC();
    EXPECT_EQ(first->navigationController()->topViewController()->className(), "JOVLoginVC");
}

TEST_F(BaseScreensTest, AViewFindsTheWindowsNavigationRootOrNothing)
{
    auto page = std::make_shared<Page>();
    auto navigation = std::make_shared<NavigationController>(page);
    ui.boot(navigation);
    auto inner = View::make<JOVBaseView>();
    // The view has no superview, so the answer can only come from the window's root.
    EXPECT_EQ(inner->bNavPushVC(), navigation.get());

    ui.window().setRootViewController(std::make_shared<ViewController>());
    // A new view is needed here, because the earlier one has already found a stack and would keep
    // it.
    auto loose = View::make<JOVBaseView>();
    EXPECT_EQ(loose->bNavPushVC(), nullptr);
    // With no stack found there is nothing to push on; the call only has to return normally.
    loose->addLoginVC();
}

TEST_F(BaseScreensTest, AViewUnderANeitherKindRootPushesOnItsOwnScreensStack)
{
    // A plain controller, neither a tab bar nor a navigation controller, so looking at the
    // window's root alone finds no stack.
    auto root = std::make_shared<ViewController>();
    ui.boot(root);
    auto page = std::make_shared<Page>();
    auto presented = std::make_shared<NavigationController>(page);
    root->presentViewController(presented, false);
    ui.pump();
    auto inner = View::make<JOVBaseView>(Rect { 0, 0, 100, 100 });
    // The view must be inside the page before it is asked, since its own screen is the only way to
    // the presented stack.
    page->bContentView->addSubview(inner);

    EXPECT_EQ(inner->bNavPushVC(), presented.get());
    inner->addLoginVC();
    EXPECT_EQ(presented->topViewController()->className(), "JOVLoginVC");

    // A stack handed in is the one used from then on.
    auto other = std::make_shared<NavigationController>(std::make_shared<Page>());
    // Replaces a stack that the view has already found and used, so a stack handed in wins over
    // the remembered one.
    inner->setBNavPushVC(other);
    EXPECT_EQ(inner->bNavPushVC(), other.get());
}

TEST_F(BaseScreensTest, TheLoginScreenOfAWebTabGoesToTheLastTabWhenLeftLoggedOut)
{
    auto tabs = bootTabs();
    auto login = std::make_shared<JOVLoginVC>();
    // Marks the screen before it is pushed. No login is saved in this test, so closing it counts
    // as leaving logged out.
    login->setIsTransaction(true);
    // An ordinary page between the root and the login screen shows that closing clears the whole
    // stack and not just the top screen.
    auto page = std::make_shared<Page>();
    first->navigationController()->pushViewController(page, false);
    first->navigationController()->pushViewController(login, false);
    ui.pump();

    ASSERT_TRUE(ui.tap(*login->closeBtn));
    // Index 1 is the last of the two tabs. The first tab's stack must shrink from three screens to
    // its root alone.
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(first->navigationController()->viewControllers().size(), 1u);
}

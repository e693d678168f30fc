/*
 * Checks the screen that joins three lists of games, cloud, recently played and collection, under
 * one tab strip with one shared delete button. `open` pushes the screen, and each page then loads
 * its own list. Choosing one of the two deletable tabs makes the screen request that list once
 * more, and this check decides whether the delete button is shown. The button switches delete mode
 * on both deletable pages at once, while an empty check or a delete-all notice ends it on one page
 * and leaves the button selected. Many tests therefore count requests, telling a page's own
 * loading from the screen's check.
 */
#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/KZAverageShowView.h"
#include "mine/JOVMyGameVC.h"
#include "platform/core/Device.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/mine/MyGamesTest.h"

using namespace platform::ui;
using namespace my_games_test;
using platform::core::DeviceProfile;
using platform::core::NotificationCenter;
using platform::testing::FakeReply;

namespace {

class MyGameVCTest : public MyGamesTest {
protected:
    JOVMyGameVC& open(const DeviceProfile& profile = DeviceProfile::homeIndicator())
    {
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack, profile);
        screen = std::make_shared<JOVMyGameVC>();
        stack->pushViewController(screen, false);
        ui.pump();
        return *screen;
    }

    Button& deleteButton() { return *screen->deleteBtn; }
    JOVMyDownloadView& recent() { return *screen->myDownloadView; }
    JOVMyCollectionView& collection() { return *screen->myCollectionView; }

    // `at` throws for a tab that does not exist, so a wrong index fails the test instead of
    // reading past the array.
    bool isSelectedTab(std::size_t index) { return screen->otherLoginSubView->controlArray.at(index).isSelect; }

    // The name is empty when the button has no image for that state, which lets tests compare for
    // "no image" directly.
    std::string imageOf(const Button& button, ControlState state = ControlState::normal)
    {
        const auto image = button.image(state);
        return image ? image->name() : std::string();
    }

    std::shared_ptr<JOVMyGameVC> screen;
};

TEST_F(MyGameVCTest, OpensOnTheCloudPageWithTheDeleteImageAndSendsNoRequestOfItsOwn)
{
    auto& games = open();
    // One request per page, each the page's own.
    EXPECT_EQ(requestsTo(YunGameSubView::listPath), 1u);
    EXPECT_EQ(requestsTo(JOVMyDownloadView::listPath), 1u);
    EXPECT_EQ(requestsTo(JOVMyCollectionView::listPath), 1u);

    EXPECT_TRUE(isSelectedTab(0));
    EXPECT_FALSE(isSelectedTab(1));
    EXPECT_FALSE(isSelectedTab(2));
    const auto& items = games.otherLoginSubView->controlArray;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "云游戏");
    EXPECT_EQ(items[1].name, "最近在玩");
    EXPECT_EQ(items[2].name, "我的收藏");
    EXPECT_EQ(games.scrollView->contentOffset().x, 0);
    // The pages cannot be dragged, so the offset changes through the tabs and stays in step with
    // the underlined one.
    EXPECT_FALSE(games.scrollView->isScrollEnabled());

    EXPECT_FALSE(deleteButton().isHidden());
    EXPECT_FALSE(deleteButton().isSelected());
    EXPECT_EQ(imageOf(deleteButton()), "common_btn_delate");
    EXPECT_EQ(imageOf(deleteButton(), ControlState::selected), "common_btn_delate");
    EXPECT_EQ(deleteButton().currentTitle(), "");
    // The button ends at the right edge of a screen 375 wide.
    EXPECT_NEAR(deleteButton().frame().maxX(), 375, 0.01);
    EXPECT_NEAR(deleteButton().frame().width(), JOVToolClass::weightWithPX(200), 0.01);
    EXPECT_FALSE(recent().isDelete());
    EXPECT_FALSE(collection().isDelete());
    ui.screenshotNamed("my-games-cloud");
}

TEST_F(MyGameVCTest, PagesAreOneScreenWideAndAsHighAsTheDeviceLeavesBelowTheBar)
{
    const double bar = JOVToolClass::heightWithPX(130);
    struct Case {
        DeviceProfile profile;
        double pageHeight;
    };
    // The expected heights are 812 - 44 - 30 = 738 less the bar for the first profile, and 667 -
    // 20 = 647 less the bar for the second, where nothing more is taken off. Both are 375 wide, so
    // the horizontal positions are the same.
    for (const auto& [profile, pageHeight] : { Case { DeviceProfile::homeIndicator(), 812 - 44 - bar - 30 },
             Case { DeviceProfile::classic(), 667 - 20 - bar } }) {
        auto& games = open(profile);
        // A page's x is its index times the width, 375 for the second and 750 for the third, which
        // is also the offset its tab scrolls to.
        EXPECT_NEAR(recent().frame().x(), 375, 0.01);
        EXPECT_NEAR(collection().frame().x(), 750, 0.01);
        EXPECT_NEAR(recent().frame().height(), pageHeight, 0.01);
        EXPECT_NEAR(games.scrollView->contentSize().width, 3 * 375, 0.01);
        EXPECT_NEAR(games.scrollView->contentSize().height, pageHeight, 0.01);
    }
}

TEST_F(MyGameVCTest, TheDeleteButtonSwitchesBothDeletablePagesAndShowsDoneWithoutImage)
{
    auto& games = open();
    ASSERT_TRUE(ui.tap(deleteButton()));
    EXPECT_TRUE(deleteButton().isSelected());
    EXPECT_EQ(deleteButton().currentTitle(), "完成");
    EXPECT_EQ(deleteButton().currentTitleColor(), JOVToolClass::getColorWithHexString("#222222", 1));
    // The image goes for both states, so that "完成" stands alone; the second tap has to put it
    // back.
    EXPECT_EQ(imageOf(deleteButton()), "");
    EXPECT_EQ(imageOf(deleteButton(), ControlState::selected), "");
    EXPECT_TRUE(recent().isDelete());
    EXPECT_TRUE(collection().isDelete());
    // Told on the cloud tab too; the cloud page is not told and asks nothing more.
    EXPECT_EQ(games.scrollView->contentOffset().x, 0);
    // One request from opening and one from entering delete mode make two for each deletable page.
    EXPECT_EQ(requestsTo(JOVMyDownloadView::listPath), 2u);
    EXPECT_EQ(requestsTo(JOVMyCollectionView::listPath), 2u);
    EXPECT_EQ(requestsTo(YunGameSubView::listPath), 1u);

    ASSERT_TRUE(ui.tapText("最近在玩"));
    EXPECT_FALSE(recent().bottomView->isHidden());
    ui.screenshotNamed("my-games-recent-delete-mode");

    ASSERT_TRUE(ui.tapText("完成"));
    EXPECT_FALSE(deleteButton().isSelected());
    EXPECT_EQ(imageOf(deleteButton()), "common_btn_delate");
    EXPECT_EQ(deleteButton().currentTitle(), "");
    EXPECT_FALSE(recent().isDelete());
    EXPECT_FALSE(collection().isDelete());
    EXPECT_TRUE(recent().bottomView->isHidden());
}

TEST_F(MyGameVCTest, ChoosingATabMovesThePageUnderlinesItAndChecksThatList)
{
    auto& games = open();
    ASSERT_TRUE(ui.tapText("最近在玩"));
    EXPECT_TRUE(isSelectedTab(1));
    EXPECT_FALSE(isSelectedTab(0));
    EXPECT_NEAR(games.scrollView->contentOffset().x, 375, 0.01);
    // One request from opening and one check of the chosen list make two; the collection, not
    // chosen yet, stays at one.
    EXPECT_EQ(requestsTo(JOVMyDownloadView::listPath), 2u);
    EXPECT_EQ(requestsTo(JOVMyCollectionView::listPath), 1u);
    ui.screenshotNamed("my-games-recent");

    ASSERT_TRUE(ui.tapText("我的收藏"));
    EXPECT_TRUE(isSelectedTab(2));
    EXPECT_NEAR(games.scrollView->contentOffset().x, 750, 0.01);
    EXPECT_EQ(requestsTo(JOVMyCollectionView::listPath), 2u);
    ui.screenshotNamed("my-games-collection");

    ASSERT_TRUE(ui.tapText("云游戏"));
    EXPECT_EQ(games.scrollView->contentOffset().x, 0);
    // Two for each deletable list make four. Going back to the cloud tab adds none, as that page
    // has no list to check for deleting.
    EXPECT_EQ(requestsTo(JOVMyDownloadView::listPath) + requestsTo(JOVMyCollectionView::listPath), 4u);
}

TEST_F(MyGameVCTest, AnEmptyCheckHidesTheButtonAndEndsThatPagesDeleteModeButKeepsTheButtonSelected)
{
    struct Case {
        const char* what;
        FakeReply reply;
    };
    // Four answers that yield no games. They must all count as empty, the failed request and the
    // object in place of an array included.
    const Case emptyLists[] = {
        { "an empty array", FakeReply::json(reply(200, nlohmann::json::array())) },
        { "no data", FakeReply::json({ { "code", 200 }, { "msg", "成功" } }) },
        { "data that is no array", FakeReply::json(reply(200, { { "list", threeGames } })) },
        { "a failed request", FakeReply::transportFailure() },
    };
    for (const bool isCollection : { false, true }) {
        for (const auto& [what, emptyReply] : emptyLists) {
            SCOPED_TRACE(std::string(what) + (isCollection ? " (collection)" : " (recently played)"));
            env.server().route(JOVMyDownloadView::listPath, FakeReply::json(reply(200, threeGames)));
            env.server().route(JOVMyCollectionView::listPath, FakeReply::json(reply(200, twoDays)));
            // Each round opens a new screen after the routes with games are back, so the emptiness
            // of the round before does not carry over.
            open();
            ASSERT_TRUE(ui.tap(deleteButton()));
            const char* path = isCollection ? JOVMyCollectionView::listPath : JOVMyDownloadView::listPath;
            // The route changes after loading and after delete mode is on, so it is the check made
            // by choosing the tab that meets the empty answer.
            env.server().route(path, emptyReply);
            ASSERT_TRUE(ui.tapText(isCollection ? "我的收藏" : "最近在玩"));
            EXPECT_TRUE(deleteButton().isHidden());
            // The button stays selected because it speaks for both pages, and the other one is
            // still in delete mode.
            EXPECT_TRUE(deleteButton().isSelected());
            // The two pages are different classes, so one branch is cast to their common base to
            // give the conditional expression a single type.
            MyGamesDeletablePage& checked = isCollection ? static_cast<MyGamesDeletablePage&>(collection()) : recent();
            MyGamesDeletablePage& other = isCollection ? static_cast<MyGamesDeletablePage&>(recent()) : collection();
            EXPECT_FALSE(checked.isDelete());
            EXPECT_TRUE(checked.bottomView->isHidden());
            EXPECT_TRUE(other.isDelete());

            // A list with games shows the button again, still "完成".
            env.server().route(path, FakeReply::json(reply(200, isCollection ? twoDays : threeGames)));
            // Going to the other tab and back makes the screen check this list again, now with
            // games in it.
            ASSERT_TRUE(ui.tapText(isCollection ? "最近在玩" : "我的收藏"));
            ASSERT_TRUE(ui.tapText(isCollection ? "我的收藏" : "最近在玩"));
            EXPECT_FALSE(deleteButton().isHidden());
            EXPECT_EQ(deleteButton().currentTitle(), "完成");
        }
    }
}

TEST_F(MyGameVCTest, AnOlderCheckThatANewerOneOvertookIsDropped)
{
    open();
    env.server().route(JOVMyDownloadView::listPath, FakeReply::json(reply(200, nlohmann::json::array())));
    // Replies are held from here on, after the pages have loaded, so what is held comes from the
    // two taps.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tapText("最近在玩"));
    ASSERT_TRUE(ui.tapText("我的收藏"));
    ASSERT_EQ(env.server().heldReplyCount(JOVMyDownloadView::listPath), 1u);
    env.server().deliverHeldReply(JOVMyCollectionView::listPath, 0);
    ui.pump();
    // The older check, of an empty list, comes last and no longer counts.
    env.server().deliverHeldReply(JOVMyDownloadView::listPath, 0);
    ui.pump();
    // Had the late empty answer counted, it would have hidden the button over a collection that
    // has games.
    EXPECT_FALSE(deleteButton().isHidden());
}

TEST_F(MyGameVCTest, TheDeleteAllNoticeEndsThePageItNamesDeleteModeAndChecksItsList)
{
    struct Case {
        const char* what;
        // Without a value the notice is posted with no user info at all, which is a different case
        // from an empty object.
        std::optional<nlohmann::json> userInfo;
        bool isCollection;
    };
    // "collect" alone means the collection. An empty, null or missing index, or no user info, is
    // treated like "down", so none of these may fail on the missing text.
    const Case notices[] = {
        { "collect", nlohmann::json { { "index", "collect" } }, true },
        { "down", nlohmann::json { { "index", "down" } }, false },
        { "empty", nlohmann::json { { "index", "" } }, false },
        { "null", nlohmann::json { { "index", nullptr } }, false },
        { "no index", nlohmann::json::object(), false },
        { "no user info", std::nullopt, false },
    };
    for (const auto& [what, userInfo, isCollection] : notices) {
        SCOPED_TRACE(what);
        open();
        ASSERT_TRUE(ui.tap(deleteButton()));
        // Opening and the delete button have already sent requests, so the counts are taken here
        // and just the difference is laid to the notice.
        const auto recentBefore = requestsTo(JOVMyDownloadView::listPath);
        const auto collectionBefore = requestsTo(JOVMyCollectionView::listPath);
        if (userInfo)
            NotificationCenter::current().post(MyGamesDeletablePage::kDELETEALLDATAInfoChange, nullptr, *userInfo);
        else
            NotificationCenter::current().post(MyGamesDeletablePage::kDELETEALLDATAInfoChange);
        ui.pump();
        // The page not named keeps its delete mode, and the button stays selected for it.
        EXPECT_EQ(collection().isDelete(), !isCollection);
        EXPECT_EQ(recent().isDelete(), isCollection);
        EXPECT_TRUE(deleteButton().isSelected());
        // The page's own reload and the screen's check.
        EXPECT_EQ(requestsTo(JOVMyCollectionView::listPath) - collectionBefore, isCollection ? 2u : 0u);
        EXPECT_EQ(requestsTo(JOVMyDownloadView::listPath) - recentBefore, isCollection ? 0u : 2u);
    }
}

TEST_F(MyGameVCTest, DeletingEveryRecentlyPlayedGameEndsDeleteModeAndTheCheckHidesTheButton)
{
    open();
    env.server().route(JOVMyDownloadView::deletePath, FakeReply::json(reply(200, {}, "删除成功")));
    ASSERT_TRUE(ui.tapText("最近在玩"));
    ASSERT_TRUE(ui.tap(deleteButton()));
    ASSERT_TRUE(ui.tap(*recent().chooseAllBtn));
    // The list becomes empty after the three games were chosen and before they are deleted, so the
    // reload and the check that follow find nothing.
    env.server().route(JOVMyDownloadView::listPath, FakeReply::json(reply(200, nlohmann::json::array())));
    ASSERT_TRUE(ui.tap(*recent().deleteBtn));
    // All three ids go out in a single request, joined by commas.
    EXPECT_EQ(sent(JOVMyDownloadView::deletePath, "ids"), std::vector<std::string>({ "11,12,13" }));
    EXPECT_EQ(toast(), "删除成功");
    // The page posts "down" itself, and the screen acts on that notice as on the ones posted by
    // hand in the test before.
    EXPECT_EQ(deleteAllNotices(), std::vector<nlohmann::json>({ "down" }));
    EXPECT_FALSE(recent().isDelete());
    EXPECT_TRUE(recent().bottomView->isHidden());
    EXPECT_FALSE(recent().chooseAllBtn->isSelected());
    EXPECT_TRUE(recent().dataArr.empty());
    EXPECT_TRUE(deleteButton().isHidden());
    EXPECT_TRUE(deleteButton().isSelected());
    // The collection, which has games, shows the button again in delete mode.
    ui.advance(1.1);
    ASSERT_TRUE(ui.tapText("我的收藏"));
    EXPECT_FALSE(deleteButton().isHidden());
    EXPECT_EQ(deleteButton().currentTitle(), "完成");
    EXPECT_TRUE(collection().isDelete());
}

TEST_F(MyGameVCTest, TheStripDoesNotKeepTheScreenAlive)
{
    open();
    // The weak pointer is taken while the screen still lives. After `screen` is reset and the
    // stack has popped, a strong reference from the strip back to its screen would form a cycle,
    // and the pointer would not expire.
    std::weak_ptr<JOVMyGameVC> weak = screen;
    screen.reset();
    stack->popViewController(false);
    // A second passes first, so that delayed work still holding the screen can finish before its
    // end is checked.
    ui.advance(1);
    EXPECT_TRUE(weak.expired());
    // A notice after the screen has gone reaches no one.
    NotificationCenter::current().post(MyGamesDeletablePage::kDELETEALLDATAInfoChange, nullptr, { { "index", "down" } });
    ui.pump();
}

} // namespace

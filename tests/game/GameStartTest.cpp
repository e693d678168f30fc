/*
 * Checks which start buttons the game detail page shows and what a tap on each leads to: a
 * request, an opened link or a pushed screen. Apart from the test that looks at the page before
 * any reply, each test lays changes over a native game record, has the server answer with it and
 * opens the page. Results are read from the requests the server received, the links the
 * application was told to open and the navigation stack. Requests and opened links add up through
 * a test, so expected counts include earlier steps.
 */
#include "foundation/ui/DesignUnits.h"
#include "platform/core/Application.h"
#include "platform/ui/Button.h"
#include "tests/game/GameDetailFixture.h"
#include "web/JOVCloudGameViewController.h"
#include "web/JOVPlayGameWkWebViewVC.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::core::Application;
using platform::testing::FakeReply;

namespace {

class GameStartTest : public GameDetailTest {
protected:
    // Merges `changes` key by key over the native record, so { "sdk_version": "3" } alters that
    // field and leaves the rest. The answer is set before the page opens, to be there when the
    // page asks, and the layout runs last so that callers can read frames at once.
    std::shared_ptr<JOVGameDetailVC> openGame(nlohmann::json changes)
    {
        auto game = nativeGame();
        // An empty `{}` arrives as a JSON null, which update() rejects by throwing, so null has to
        // mean "no changes".
        if (changes.is_object())
            game.update(changes);
        answerDetail(game);
        auto detail = open();
        detail->view()->layoutIfNeeded();
        return detail;
    }

    // In the order they were tried, including a scheme that could not be opened: the list holds
    // attempts, not successes.
    std::vector<std::string> openedURLs() const
    {
        std::vector<std::string> urls;
        for (const auto& opened : Application::current().openedURLs())
            urls.push_back(opened.url);
        return urls;
    }

    static double screenWidth() { return 375; }
    // The room from the play button's left edge at w(230) to the right margin of w(30): 375 -
    // w(230) - w(30).
    static double downloadBtnW() { return screenWidth() - design::w(230) - design::w(30); }
};

} // namespace

TEST_F(GameStartTest, TheRecordChoosesWhichStartButtonsShowAndHow)
{
    enum Look { blue, orange, pale };
    struct Case {
        const char* name;
        nlohmann::json record;
        bool play;
        double playWidth;
        bool download;
        const char* downloadTitle;
        Look look;
        double downloadWidth;
        bool cloud;
    };
    const double D = downloadBtnW();
    // With a client, play takes D/2 - w(15) from the left and download takes D/2 - w(10) from the
    // right, which leaves w(25) of the width D between them.
    const double half = D / 2 - design::w(10);
    // A kind of "9" or null counts as neither H5 nor native: play and download both show at the
    // full width D, in the same place. For "9" the cloud button stays hidden although
    // is_cloud_game is "1", and download stays enabled although down_status is "0".
    const Case cases[] = {
        { "an H5 game with its client", { { "sdk_version", "3" }, { "down_status", "1" } }, true, (D - design::w(30)) / 2, true,
            "下载微端", orange, half, false },
        { "an H5 game alone", { { "sdk_version", "3" }, { "down_status", "0" }, { "is_cloud_game", "1" } }, true, D, false,
            "立即下载", blue, D, false },
        { "a native game also in the cloud", { { "is_cloud_game", "1" } }, false, D, true, "立即下载", blue, half, true },
        { "a native game", {}, false, D, true, "立即下载", blue, D, false },
        { "a native game without a package but in the cloud", { { "down_status", "0" }, { "is_cloud_game", "1" } }, false, D,
            true, "立即下载", pale, half, true },
        { "a native game without a package", { { "down_status", "" } }, false, D, true, "立即下载", pale, D, false },
        { "a game of no known kind", { { "sdk_version", "9" }, { "down_status", "0" }, { "is_cloud_game", "1" } }, true, D, true,
            "立即下载", blue, D, false },
        { "a game without a kind", { { "sdk_version", nullptr } }, true, D, true, "立即下载", blue, D, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto detail = openGame(c.record);
        EXPECT_EQ(!detail->playGameBtn->isHidden(), c.play);
        EXPECT_EQ(!detail->downloadBtn->isHidden(), c.download);
        EXPECT_EQ(!detail->cloudGameBtn->isHidden(), c.cloud);
        EXPECT_DOUBLE_EQ(detail->playGameBtn->frame().x(), design::w(230));
        EXPECT_DOUBLE_EQ(detail->playGameBtn->frame().width(), c.playWidth);
        EXPECT_EQ(detail->downloadBtn->currentTitle(), c.downloadTitle);
        EXPECT_DOUBLE_EQ(detail->downloadBtn->frame().width(), c.downloadWidth);
        EXPECT_DOUBLE_EQ(detail->downloadBtn->frame().maxX(), screenWidth() - design::w(30));
        // Pale is the only look that also disables the button.
        EXPECT_EQ(detail->downloadBtn->isEnabled(), c.look != pale);
        const Color background = c.look == orange ? design::hex("#FFA229")
            : c.look == pale                      ? design::hex("#3C93FF").withAlpha(0.46)
                                                  : design::hex("#2089FE");
        EXPECT_EQ(detail->downloadBtn->backgroundColor(), background);
        EXPECT_EQ(detail->downloadBtn->layer().shadowColor, c.look == orange ? design::hex("#FFA229") : design::hex("#2089FE"));
        EXPECT_EQ(detail->downloadBtn->layer().cornerRadius, design::whole(design::w(59)));
        // Checked for hidden cloud buttons too: the width does not depend on the record.
        EXPECT_DOUBLE_EQ(detail->cloudGameBtn->frame().width(), half);
        // Takes this case's page off the stack, so that the next one opens from the same starting
        // point.
        navigation->popViewController(false);
    }
}

TEST_F(GameStartTest, BeforeTheRecordTheDownloadButtonLiesOverThePlayButtonAndTakesTheTap)
{
    // Held replies keep the page in the state it has before its record arrives.
    env.server().setHoldsReplies(true);
    auto detail = open();
    detail->view()->layoutIfNeeded();
    const Rect download = detail->downloadBtn->frame();
    const Rect play = detail->playGameBtn->frame();
    // The left edges may differ by rounding, hence the tolerance; size and top must match exactly.
    EXPECT_NEAR(download.x(), play.x(), 1e-9);
    EXPECT_EQ(download.size, play.size);
    EXPECT_EQ(download.y(), play.y());
    EXPECT_FALSE(detail->playGameBtn->isHidden());
    EXPECT_TRUE(detail->cloudGameBtn->isHidden());
    ASSERT_TRUE(ui.tapText("立即下载"));
    EXPECT_EQ(sent("downfile/down").size(), 1u);
    // The play button is not hidden, yet the tap fails because the download button covers it.
    EXPECT_FALSE(ui.tap(*detail->playGameBtn));
}

TEST_F(GameStartTest, AnInstalledGameStartsThroughItsSchemeAndAnyOtherFetchesItsPackage)
{
    answer("downfile/down", success({ { "url", "https://cdn.example/jxfy.apk" } }));
    auto detail = openGame({ { "scheme", "abc" } });
    Application::current().setCanOpenScheme("abc", true);
    ASSERT_TRUE(ui.tapText("立即下载"));
    EXPECT_EQ(openedURLs(), std::vector<std::string> { "abc://" });
    EXPECT_TRUE(sent("downfile/down").empty());

    // Not installed: the scheme is tried, then the package link is asked for and opened.
    Application::current().setCanOpenScheme("abc", false);
    ASSERT_TRUE(ui.tapText("立即下载"));
    ui.pump();
    ASSERT_EQ(sent("downfile/down").size(), 1u);
    EXPECT_EQ(sent("downfile/down")[0].field("game_id"), "1001");
    EXPECT_EQ(openedURLs(), (std::vector<std::string> { "abc://", "abc://", "https://cdn.example/jxfy.apk" }));

    // No scheme: straight to the package link.
    navigation->popViewController(false);
    openGame({ { "scheme", "" } });
    ASSERT_TRUE(ui.tapText("立即下载"));
    ui.pump();
    EXPECT_EQ(sent("downfile/down").size(), 2u);
    EXPECT_EQ(openedURLs().back(), "https://cdn.example/jxfy.apk");
    // Three earlier entries plus the package link. A fifth would mean that the empty scheme had
    // been tried as well.
    EXPECT_EQ(openedURLs().size(), 4u);
}

TEST_F(GameStartTest, AManifestGoesToTheInstallerUnescapedAndAnyOtherLinkAsItIs)
{
    struct Case {
        nlohmann::json data;
        std::vector<std::string> opened;
    };
    const std::string manifest = "https://cdn.example/ios/剑侠 风云.plist?v=1&sig=a%2Fb";
    // The second link has no .plist at the end of its path, only inside the file name and the
    // query, and still goes to the installer. A null url, or data that is an array instead of an
    // object, opens nothing.
    const Case cases[] = {
        { { { "url", manifest } }, { "itms-services://?action=download-manifest&url=" + manifest } },
        { { { "url", "https://cdn.example/dl?file=game.PLIST.zip&plist=1" } },
            { "itms-services://?action=download-manifest&url=https://cdn.example/dl?file=game.PLIST.zip&plist=1" } },
        { { { "url", "https://apps.example/app/id1234" } }, { "https://apps.example/app/id1234" } },
        { { { "url", nullptr } }, {} },
        { nlohmann::json::array({ "https://cdn.example/a.plist" }), {} },
    };
    auto detail = openGame({});
    for (const auto& [data, opened] : cases) {
        SCOPED_TRACE(data.dump());
        // The page and its list of opened links are shared by all cases, so only the entries added
        // after this count belong to the current one.
        const auto before = openedURLs().size();
        answer("downfile/down", success(data));
        ASSERT_TRUE(ui.tapText("立即下载"));
        const auto all = openedURLs();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), opened);
        // Even the replies without a usable link stay silent.
        EXPECT_EQ(toastText(), "");
    }
}

TEST_F(GameStartTest, AFailedPackageLinkToastsTheServersMessageAndOpensNothing)
{
    auto detail = openGame({});
    answer("downfile/down", { { "code", 0 }, { "msg", "该游戏暂未开放下载" } });
    ASSERT_TRUE(ui.tapText("立即下载"));
    EXPECT_EQ(toastText(), "该游戏暂未开放下载");
    ui.advance(1);
    // No reply means no message from the server, so the text expected below is the app's own.
    env.server().route("downfile/down", FakeReply::transportFailure());
    ASSERT_TRUE(ui.tapText("立即下载"));
    EXPECT_EQ(toastText(), "盒子开小差啦");
    EXPECT_TRUE(openedURLs().empty());
}

TEST_F(GameStartTest, PlayingAnH5GameNeedsALoginAndHandsTheGameToThePlayer)
{
    auto detail = openGame({ { "sdk_version", "3" }, { "down_status", "0" }, { "screen_type", "1" }, { "fullscreen", "1" } });
    ASSERT_TRUE(ui.tapText("去玩"));
    EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
    navigation->popViewController(false);

    logIn();
    // Whatever the player asks for stays unanswered, so no reply can change the screen while its
    // fields are read.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tapText("去玩"));
    // An owning pointer, since the block is called further down, after the player has been popped.
    auto player = std::dynamic_pointer_cast<JOVPlayGameWkWebViewVC>(ui.topScreen()->shared_from_this());
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(navigation->lastTransitionAnimated());
    EXPECT_EQ(player->game_id(), "1001");
    EXPECT_EQ(player->screen_type(), "1");
    EXPECT_EQ(player->fullscreen(), "1");
    // After the game asked for a new login, the player has gone and its block opens the login screen.
    ASSERT_TRUE(player->block());
    navigation->popViewController(false);
    player->block()();
    EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
}

TEST_F(GameStartTest, CloudPlayOpensTheCloudPageWithoutAnimationAndAsksForNoLoginItself)
{
    auto detail = openGame({ { "is_cloud_game", "1" }, { "cloud_game_url", "http://box.example/mobile/game/cloud_game/game_id/1001" } });
    ASSERT_TRUE(ui.tapText("开始云游"));
    const auto& stack = navigation->viewControllers();
    ASSERT_GE(stack.size(), 3u);
    // Found by its position, above the root and the detail page, because the login screen already
    // covers it.
    auto* cloud = dynamic_cast<JOVCloudGameViewController*>(stack[2].get());
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->webUrl(), "http://box.example/mobile/game/cloud_game/game_id/1001");
    EXPECT_TRUE(cloud->isFullScreen());
    EXPECT_FALSE(navigation->lastTransitionAnimated());
    // Without a login the cloud page asks for one itself.
    EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
}

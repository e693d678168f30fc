/*
 * Checks one full-screen video page the way a user meets it: a test fills the page with a record,
 * taps it, and reads back labels, toasts, delegate calls and the requests the fake server got. A
 * like runs from the button to a request on followPath, and its answer comes back as a new count,
 * a toast and a notification. The later tests hold that answer back to look at what happens in
 * between: a second tap, a lost reply, another game in the same page, a log-out. Time is moved by
 * ui.advance.
 */
#include "account/JOVLoginVC.h"
#include "foundation/ui/DesignUnits.h"
#include "game/JOVCusCommentListView.h"
#include "platform/core/Device.h"
#include "platform/graphics/Font.h"
#include "platform/testing/FakeServer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "tests/support/DoubleTap.h"
#include "tests/support/LostAnswers.h"
#include "tests/video/VideoScreenTest.h"
#include "video/JOVFollowBaseView.h"
#include "video/JOVVideoControlView.h"
#include "video/JOVVideoItemButton.h"

#include <gmock/gmock.h>

using namespace video_test;
using platform::testing::FakeReply;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Writes down which of the page's taps reached it.
class PageTaps : public JOVVideoControlViewDelegate {
public:
    // Kept in order of arrival; a test with several parts clears it between them.
    std::vector<std::string> taps;
    void videoControlViewDidClickFollow(JOVVideoControlView&) override { taps.push_back("follow"); }
    void videoControlViewDidClickShare(JOVVideoControlView&) override { taps.push_back("share"); }
    void videoControlViewDidClickDetail(JOVVideoControlView&) override { taps.push_back("detail"); }
    void videoControlViewDidClickPlayerStatus(JOVVideoControlView&) override { taps.push_back("status"); }
};

// Holds a page made with false, the variant the feed uses, already on screen when a test body
// starts. The layout test builds the pushed variant itself.
class VideoControlViewTest : public VideoScreenTest {
protected:
    // Members are initialised before this body runs, so page and taps exist here. The page gets no
    // record yet: a test must call fill or setModel before it reads labels.
    VideoControlViewTest()
    {
        page->setFrame(ui.window().bounds());
        page->setDelegate(taps);
        show(page);
    }

    // Starts from a new record of game 1001 on each call, so a change made by an earlier fill does
    // not carry over into the next one.
    void fill(const nlohmann::json& changes)
    {
        auto shown = video("1001");
        // fill({}) arrives as a null value, not as an empty object, and update throws on anything
        // that is not an object.
        if (changes.is_object())
            shown.update(changes);
        // Goes through the JSON reader, so a test can hand in numbers, nulls and empty strings and
        // see how the page copes with them once read.
        page->setModel(JsonRecord::read<JOVVideoListsModel>(shown));
        ui.pump();
    }

    // Sets the tags on the record directly. It does not touch the page, so the caller has to pass
    // the result to setModel and pump.
    JOVVideoListsModel withTags(std::vector<Text> tags)
    {
        auto model = record("1001");
        model.tag_name = std::move(tags);
        return model;
    }

    // Measures with a system font of the size w(30), rounded to whole. The expected tag widths
    // hold as long as the tag labels are measured with that same font.
    static double textWidth(const std::string& text)
    {
        return JOVToolClass::sizeWithString(text, platform::graphics::Font::system(design::whole(design::w(30))), {}).width;
    }

    std::shared_ptr<JOVVideoControlView> page = JOVVideoControlView::initWithType(false);
    std::shared_ptr<PageTaps> taps = std::make_shared<PageTaps>();
};

} // namespace

TEST_F(VideoControlViewTest, TheTypeLineShortensALongServerNameAndSaysSoWithDots)
{
    // line is the whole text of the label; coloured is the part after " | " that gets its own
    // colour. With neither server nor time that part is empty and the separator goes too.
    struct Case {
        const char* type;
        const char* server;
        const char* time;
        const char* line;
        const char* coloured;
    };
    const Case cases[] = {
        // 16 in all: nothing to give up, yet the name is followed by "...".
        { "角色扮演", "剑侠一服", "今日10:00", "角色扮演 | 剑侠一服...今日10:00", "剑侠一服...今日10:00" },
        // 30 with a name of 8: the name keeps 6.
        { "abcdefghij", "ServerAB", "000000000", "abcdefghij | Server...000000000", "Server...000000000" },
        // 38 with a name of 6: the whole name, no dots.
        { "abcdefghijklmnop", "Server", "0000000000000", "abcdefghijklmnop | Server0000000000000", "Server0000000000000" },
        { "", "剑侠一服", "10:00", "剑侠一服...10:00", "剑侠一服...10:00" },
        { "角色扮演", "", "", "角色扮演", "" },
        { "角色扮演", "", "10:00", "角色扮演 | 10:00", "10:00" },
        // A cut never splits a character: the emoji that would be halved goes whole.
        { "abcdefghijklmnopqrstuv", "😀😀😀", "", "abcdefghijklmnopqrstuv | 😀...", "😀..." },
    };
    // Each case is computed from the record alone, without filling the page. The type and server
    // in the failure message tell which row broke.
    for (const auto& each : cases) {
        auto model = record("1001");
        model.game_type_name = each.type;
        model.server_name = each.server;
        model.server_time = each.time;
        const auto line = JOVVideoControlView::typeLineFor(model);
        EXPECT_EQ(line.text, each.line) << each.type << "/" << each.server;
        EXPECT_EQ(line.serverText, each.coloured) << each.type << "/" << each.server;
    }
}

TEST_F(VideoControlViewTest, ThePageShowsItsGameWithTheServerPartInOrange)
{
    fill({ { "game_name", "剑侠风云" }, { "game_type_name", "角色扮演" }, { "server_name", "剑侠12服" }, { "server_time", "今日10:00" } });
    EXPECT_NE(ui.findText("剑侠风云"), nullptr);
    const auto& typeLine = page->game_type_nameLab();
    EXPECT_EQ(typeLine.text(), "角色扮演 | 剑侠12服...今日10:00");
    const auto styled = typeLine.displayedText();
    EXPECT_EQ(styled.attributesAt(0).color, design::hex("#ffffff"));
    // Character 7 is the first of the server part: four characters of type and three of " | " take
    // 0 to 6.
    EXPECT_EQ(styled.attributesAt(7).color, design::hex("#FF7E00"));
    EXPECT_EQ(page->followBtn().currentTitle(), "10");
    EXPECT_EQ(page->commentBtn().currentTitle(), "5");
    EXPECT_TRUE(page->playBtn().isHidden());

    // Without a server part the label must fall back to plain text. A styled text left over from
    // the fill above would go on showing the old server in orange.
    fill({ { "server_name", "" }, { "server_time", "" } });
    EXPECT_EQ(page->game_type_nameLab().text(), "角色扮演");
    EXPECT_FALSE(page->game_type_nameLab().attributedText().has_value());
}

TEST_F(VideoControlViewTest, TagsFillFromTheLeftAndTheFirstThatDoesNotFitTakesWhatIsLeftIfThatHoldsTwoCharacters)
{
    // These repeat the view's own sums: the room is the screen's width less a fixed share, a gap
    // stands between neighbouring tags, and a tag is as wide as its text plus the padding.
    const double gap = JOVToolClass::weightWithPX(30);
    const double room = platform::core::Device::current().profile().screenWidth - JOVToolClass::weightWithPX(460);
    const double padding = JOVToolClass::weightWithPX(10);
    const std::string longTag = "这是一个非常非常长的标签名称呀";

    // The result has three widths whatever the number of tags; 0 stands for a hidden label.
    EXPECT_EQ(JOVVideoControlView::tagWidthsFor({}), (std::vector<double> { 0, 0, 0 }));
    EXPECT_EQ(JOVVideoControlView::tagWidthsFor({ "仙侠", "热血", "国风" }),
        (std::vector<double> { textWidth("仙侠") + padding, textWidth("热血") + padding, textWidth("国风") + padding }));
    // The second tag gets the rest; the third finds none.
    const auto squeezed = JOVVideoControlView::tagWidthsFor({ longTag, "开放世界地图", "国风" });
    const double first = textWidth(longTag) + padding;
    // Guards the check below. If the test device left less than two characters of room here, the
    // second tag would be hidden and the expected width would be wrong for that reason alone.
    ASSERT_GE(room - 2 * gap - first, textWidth("测试"));
    EXPECT_EQ(squeezed, (std::vector<double> { first, room - 2 * gap - first, 0 }));
    // A rest of less than two characters stays hidden, and so does every tag after it.
    const auto crowded = JOVVideoControlView::tagWidthsFor({ longTag + "再长一点", "热血", "国风" });
    EXPECT_EQ(crowded[1], 0);
    EXPECT_EQ(crowded[2], 0);
    // The gaps of tags beyond the third count too.
    const auto many = JOVVideoControlView::tagWidthsFor({ longTag, "开放世界地图", "国风", "热血" });
    // Four tags have three gaps between them, so the second tag gets one gap less than it did with
    // three tags, although the fourth has no label to show it.
    EXPECT_DOUBLE_EQ(many[1], room - 3 * gap - first);

    page->setModel(withTags({ longTag, "开放世界地图", "国风" }));
    ui.pump();
    EXPECT_FALSE(page->tagLab(0).isHidden());
    EXPECT_FALSE(page->tagLab(1).isHidden());
    EXPECT_TRUE(page->tagLab(2).isHidden());
    // The label is made narrower, but its text stays whole: cutting it is left to the drawing.
    EXPECT_DOUBLE_EQ(page->tagLab(1).frame().width(), squeezed[1]);
    EXPECT_EQ(page->tagLab(1).text(), "开放世界地图");
    // Pages are refilled with other records, so labels shown for the last one must hide again when
    // the new one has no tags.
    page->setModel(withTags({}));
    ui.pump();
    EXPECT_TRUE(page->tagLab(0).isHidden());
    EXPECT_TRUE(page->tagLab(1).isHidden());
}

TEST_F(VideoControlViewTest, ABrowserGameSaysPlayAndEveryOtherDownload)
{
    // The version may come as a string or as a number: "3" and 3 both mean play, while "2", an
    // empty string and null fall to download.
    for (const auto& [version, mark] : std::vector<std::pair<nlohmann::json, std::string>> {
             { "3", "去玩" }, { "2", "下载" }, { "", "下载" }, { nullptr, "下载" }, { 3, "去玩" } }) {
        fill({ { "sdk_version", version } });
        EXPECT_EQ(page->downloadLab().text(), mark) << version;
    }
}

// Two taps in a row on each starting state show that the second counts from the result of the
// first. From liked with 10 the titles run 9, 10; from not liked they run 11, 10.
TEST_F(VideoControlViewTest, ALikeCountsFromTheRecordsOwnStateAndAnnouncesEachSuccess)
{
    logIn();
    env.server().route(JOVVideoControlView::followPath, FakeReply::json(reply(200, {}, "点赞成功")));
    int announced = 0;
    auto observation = platform::core::NotificationCenter::current().addObserver(JOVVideoControlView::kGameGameFollowNotification,
        [&](const platform::core::Notification& notice) {
            EXPECT_EQ(notice.sender, page.get());
            ++announced;
        });
    struct Case {
        const char* status;
        std::vector<std::string> titles;
        std::vector<bool> selected;
    };
    // The count moves by one in the direction of the toggle, and the last tap of each pair brings
    // back the number and state the record began with.
    for (const auto& each : { Case { "1", { "9", "10" }, { false, true } }, Case { "0", { "11", "10" }, { true, false } } }) {
        fill({ { "follow_status", each.status }, { "follow_num", "10" } });
        EXPECT_EQ(page->followBtn().isSelected(), std::string(each.status) == "1");
        for (std::size_t tap = 0; tap < 2; ++tap) {
            ASSERT_TRUE(ui.tap(page->followBtn()));
            EXPECT_EQ(page->followBtn().currentTitle(), each.titles[tap]) << each.status;
            EXPECT_EQ(page->followBtn().isSelected(), each.selected[tap]) << each.status;
            EXPECT_EQ(toast(), "点赞成功");
            ui.advance(1);
        }
    }
    // Two starting states with two successful taps each make four notices.
    EXPECT_EQ(announced, 4);
    EXPECT_EQ(env.server().lastRequestTo(JOVVideoControlView::followPath)->field("game_id"), "1001");
    // The record itself stays as the server sent it.
    EXPECT_EQ(page->model().follow_status, Text("0"));
}

TEST_F(VideoControlViewTest, AFailedLikeChangesNothingAndSaysWhy)
{
    logIn();
    // Starts liked with 10, so a button that toggled in spite of the failure would show 9 and lose
    // its selection.
    fill({ { "follow_status", "1" }, { "follow_num", "10" } });
    int announced = 0;
    auto observation = platform::core::NotificationCenter::current().addObserver(JOVVideoControlView::kGameGameFollowNotification,
        [&](const auto&) { ++announced; });
    // The message is the server's own where it gives one, a fixed text when the request does not
    // get through, and the tips view's default title when the refusal carries no message.
    const std::pair<FakeReply, std::string> cases[] = {
        { FakeReply::json(reply(0, {}, "操作太频繁")), "操作太频繁" },
        { FakeReply::transportFailure(), "盒子开小差啦" },
        { FakeReply::json({ { "code", 0 } }), JOVBaseTipsView::defaultTitle },
    };
    for (const auto& [answer, message] : cases) {
        env.server().route(JOVVideoControlView::followPath, answer);
        ASSERT_TRUE(ui.tap(page->followBtn()));
        EXPECT_EQ(toast(), message);
        EXPECT_EQ(page->followBtn().currentTitle(), "10");
        EXPECT_TRUE(page->followBtn().isSelected());
        ui.advance(1);
    }
    // The notice is for a like that took effect, so three refused ones post none.
    EXPECT_EQ(announced, 0);
}

// The login screen takes the place of the action: no like is sent and the share does not reach the
// delegate. Detail needs no account.
TEST_F(VideoControlViewTest, WithoutALoginLikeCommentAndShareAskForOneWhileDetailStillOpens)
{
    fill({});
    for (auto* button : { &page->followBtn(), &page->commentBtn() }) {
        ASSERT_TRUE(ui.tap(*button));
        EXPECT_EQ(firstTab->topViewController()->className(), "JOVLoginVC");
        // The login screen lies over the page, so it is popped without animation before the next
        // button can be tapped.
        firstTab->popToRootViewController(false);
        ui.pump();
    }
    ASSERT_TRUE(ui.tapTextOrName("sp_btn_share"));
    EXPECT_EQ(firstTab->topViewController()->className(), "JOVLoginVC");
    firstTab->popToRootViewController(false);
    ui.pump();
    EXPECT_THAT(taps->taps, IsEmpty());
    EXPECT_TRUE(env.server().requestsTo(JOVVideoControlView::followPath).empty());

    // The fixture's game name is on the page as text, and a tap on it counts as a tap for details.
    ASSERT_TRUE(ui.tapText("游戏1001"));
    EXPECT_THAT(taps->taps, ElementsAre("detail"));
}

TEST_F(VideoControlViewTest, LoggedInTheCommentSheetOfTheGameCoversTheWindowAndShareGoesToThePager)
{
    logIn();
    // An id other than the fixture's 1001 shows that the sheet takes its game from the record in
    // the page.
    fill({ { "game_id", "1007" } });
    ASSERT_TRUE(ui.tap(page->commentBtn()));
    auto* sheet = ui.find<JOVCusCommentListView>();
    ASSERT_NE(sheet, nullptr);
    // The sheet hangs on the window, not on the page, so it can cover what lies around the page as
    // well.
    EXPECT_EQ(sheet->superview(), &ui.window());
    EXPECT_EQ(sheet->game_id(), "1007");
    // The sheet shrinks away before it is gone.
    sheet->hideView();
    // Until the sheet has finished shrinking it still covers the share button.
    ui.advance(1);
    ASSERT_TRUE(ui.tapTextOrName("sp_btn_share"));
    EXPECT_THAT(taps->taps, ElementsAre("share"));
}

// The page waits 0.3 seconds before it reports a single tap, because a second tap within that time
// makes it a double tap, which must not toggle the player.
TEST_F(VideoControlViewTest, OneTapOnThePictureTogglesAfterAWhileAndASecondTapCancelsIt)
{
    fill({});
    const platform::ui::Point picture { 180, 300 };
    ASSERT_TRUE(ui.tapAt(picture));
    // 0.29 is just short of the wait; the next hundredth completes it.
    ui.advance(0.29);
    EXPECT_THAT(taps->taps, IsEmpty());
    ui.advance(0.01);
    EXPECT_THAT(taps->taps, ElementsAre("status"));

    taps->taps.clear();
    ASSERT_TRUE(ui.tapAt(picture));
    // The 2 is the tap count, which marks this as the second tap of a pair. The second that
    // follows is well past the wait, so a toggle that was merely late would show up.
    ASSERT_TRUE(ui.window().sendTap(picture, 2));
    ui.advance(1);
    EXPECT_THAT(taps->taps, IsEmpty());

    // A toggle due after the page is gone never comes.
    ASSERT_TRUE(ui.tapAt(picture));
    // Both the view tree and the fixture hold the page, so both have to let go of it before it is
    // really destroyed with the toggle still due.
    page->removeFromSuperview();
    page.reset();
    ui.advance(1);
    EXPECT_THAT(taps->taps, IsEmpty());
}

TEST_F(VideoControlViewTest, TheFeedsPageLeavesRoomForTheBarsAndThePushedPlayersDoesNot)
{
    fill({});
    ui.screenshotNamed("video-page");
    const double height = ui.window().bounds().height();
    // The picture starts at 40. In a window 812 high it would be 812 - 88 + 5 - 40 = 689 high and
    // end at 729, clear of the bars at the bottom.
    EXPECT_EQ(page->coverImgView().frame(), (platform::ui::Rect { 0, 40, 375, height - 88 + 5 - 40 }));
    EXPECT_DOUBLE_EQ(page->followBtn().frame().midY(), height / 2 + 140);
    EXPECT_DOUBLE_EQ(page->followBtn().frame().maxX(), 375 - JOVToolClass::weightWithPX(4));

    auto pushed = show(JOVVideoControlView::initWithType(true));
    pushed->setFrame(ui.window().bounds());
    ui.pump();
    // Without the 88 for the bars the same window gives 777, so the picture ends at 817, five past
    // the lower edge.
    EXPECT_EQ(pushed->coverImgView().frame(), (platform::ui::Rect { 0, 40, 375, height + 5 - 40 }));
}

// A like toggles at the server: a second tap before the answer would take it back unseen.
TEST_F(VideoControlViewTest, ADoubleTapOnTheLikeSendsItOnce)
{
    logIn();
    env.server().route(JOVVideoControlView::followPath, FakeReply::json(reply(200, {}, "点赞成功")));
    fill({ { "follow_status", "0" }, { "follow_num", "10" } });
    // The helper returns how many requests the two taps caused. One request also means one count
    // up, from 10 to 11.
    EXPECT_EQ(requestsOfADoubleTap(env, JOVVideoControlView::followPath, [&] { ASSERT_TRUE(ui.tap(page->followBtn())); }), 1u);
    EXPECT_TRUE(page->followBtn().isSelected());
    EXPECT_EQ(page->followBtn().currentTitle(), "11");
}

// The server toggles the like, or does not, and its answer goes missing: the liked list asked for
// next says which, the button shows it and the grid hears of a change; only a like the list shows
// not toggled is told as the failure. Until the list is in, the like of this game sends nothing more.
TEST_F(VideoControlViewTest, ALikeWhoseAnswerWasLostShowsWhatTheLikedListSays)
{
    logIn();
    int announced = 0;
    auto observation = platform::core::NotificationCenter::current().addObserver(JOVVideoControlView::kGameGameFollowNotification,
        [&](const auto&) { ++announced; });
    // Runs each kind of lost answer through all four pairs of liked or not before and toggled or
    // not at the server.
    for (const auto& lost : lostAnswers()) {
        for (const bool likedBefore : { false, true }) {
            for (const bool toggled : { true, false }) {
                SCOPED_TRACE(lost.what + (likedBefore ? ", liked" : ", not liked") + (toggled ? ", toggled" : ", kept"));
                // This is the server's view of the like. Both handlers below refer to it, so they
                // are set again in each round, before the next tap can reach ones from an earlier
                // round.
                bool liked = likedBefore;
                fill({ { "follow_status", likedBefore ? "1" : "0" }, { "follow_num", "10" } });
                env.server().route(JOVVideoControlView::followPath, [&](const platform::testing::FakeRequest&) {
                    // Unequal means flipped: with toggled true the value turns over, with false it
                    // stays as it was.
                    liked = liked != toggled;
                    return lost.reply;
                });
                env.server().route(JOVFollowBaseView::listPath, [&](const platform::testing::FakeRequest&) {
                    // Another game is in the list in each round, so a list that merely has entries
                    // is not enough to call 1001 liked.
                    auto list = nlohmann::json::array({ video("1005") });
                    if (liked)
                        list.push_back(video("1001"));
                    return FakeReply::json(reply(200, list));
                });
                announced = 0;
                // Holding the replies splits the exchange in two steps: first the lost answer is
                // delivered, then the list it causes.
                env.server().setHoldsReplies(true);
                ASSERT_TRUE(ui.tap(page->followBtn()));
                env.server().deliverHeldReply(JOVVideoControlView::followPath, 0);
                ui.pump();
                EXPECT_EQ(toast(), "") << "nothing is told before the list";
                ASSERT_EQ(env.server().heldReplyCount(JOVFollowBaseView::listPath), 1u);
                // The button still shows the old state here, so a user may well tap again; that
                // tap must not toggle a like whose state is unknown.
                ASSERT_TRUE(ui.tap(page->followBtn()));
                EXPECT_EQ(env.server().requestsTo(JOVVideoControlView::followPath).size(), 1u) << "nothing more goes before the list";

                env.server().setHoldsReplies(false);
                env.server().deliverHeldReply(JOVFollowBaseView::listPath, 0);
                ui.pump();
                EXPECT_EQ(page->followBtn().isSelected(), liked);
                // From 10, a like that took effect gives 11 and one taken back gives 9; a server
                // that kept the state leaves 10.
                const char* count = liked == likedBefore ? "10" : (liked ? "11" : "9");
                EXPECT_EQ(page->followBtn().currentTitle(), count);
                EXPECT_EQ(announced, toggled ? 1 : 0);
                EXPECT_EQ(toast(), toggled ? "" : lost.toast);
                // Empties the request log so that the next round's check for exactly one like
                // counts its own requests alone.
                env.server().clearRequests();
                ui.advance(1.1);
            }
        }
    }
}

// A swipe refills the page with the next video while the last one's like is on its way: the next
// game's like goes at once, and the late answer turns no button of a game it is not about.
TEST_F(VideoControlViewTest, ALikeAnsweredAfterTheSwipeToAnotherVideoLeavesThatVideosButton)
{
    logIn();
    env.server().route(JOVVideoControlView::followPath, FakeReply::json(reply(200, {}, "点赞成功")));
    int announced = 0;
    auto observation = platform::core::NotificationCenter::current().addObserver(JOVVideoControlView::kGameGameFollowNotification,
        [&](const auto&) { ++announced; });
    fill({ { "follow_status", "0" }, { "follow_num", "10" } });
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(page->followBtn()));
    // The same page object now shows another game, with a count of 30 that cannot be mistaken for
    // the first game's 10 or 11.
    auto next = video("1002");
    next["follow_num"] = "30";
    page->setModel(JsonRecord::read<JOVVideoListsModel>(next));
    ui.pump();
    ASSERT_TRUE(ui.tap(page->followBtn()));
    const auto likes = env.server().requestsTo(JOVVideoControlView::followPath);
    ASSERT_EQ(likes.size(), 2u);
    EXPECT_EQ(likes[1].field("game_id"), "1002");

    // This ends the holding for new requests. The two replies already held stay put until each is
    // delivered by hand.
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(JOVVideoControlView::followPath, 0);
    ui.pump();
    EXPECT_FALSE(page->followBtn().isSelected());
    EXPECT_EQ(page->followBtn().currentTitle(), "30");
    EXPECT_EQ(announced, 1) << "the liked grid hears of the first game all the same";
    // Index 0 again: the first game's reply has left the queue, so the second game's now stands at
    // its head.
    env.server().deliverHeldReply(JOVVideoControlView::followPath, 0);
    ui.pump();
    EXPECT_TRUE(page->followBtn().isSelected());
    EXPECT_EQ(page->followBtn().currentTitle(), "31");
    EXPECT_EQ(announced, 2);
}

// A like answered after a log-out belongs to the account left: the button stays, nothing is told.
TEST_F(VideoControlViewTest, ALikeAnsweredAfterALogOutChangesNothing)
{
    int announced = 0;
    auto observation = platform::core::NotificationCenter::current().addObserver(JOVVideoControlView::kGameGameFollowNotification,
        [&](const auto&) { ++announced; });
    // A plain success and a lost answer are both tried, since the second would otherwise lead to a
    // request for the liked list.
    for (const auto& answer : { FakeReply::json(reply(200, {}, "点赞成功")), lostAnswers().front().reply }) {
        // The round before ended logged out, so each one needs its own login.
        logIn();
        env.server().route(JOVVideoControlView::followPath, answer);
        fill({ { "follow_status", "0" }, { "follow_num", "10" } });
        env.server().setHoldsReplies(true);
        ASSERT_TRUE(ui.tap(page->followBtn()));
        // The log-out falls between the request and its answer, which is still held.
        JOVLoginInfoTools::removeLoginInfo();
        env.server().setHoldsReplies(false);
        env.server().deliverHeldReply(JOVVideoControlView::followPath, 0);
        ui.pump();
        EXPECT_FALSE(page->followBtn().isSelected());
        EXPECT_EQ(page->followBtn().currentTitle(), "10");
        EXPECT_EQ(toast(), "");
        // Asking for the list would be asking on behalf of an account that is no longer there.
        EXPECT_TRUE(env.server().requestsTo(JOVFollowBaseView::listPath).empty());
        env.server().clearRequests();
    }
    EXPECT_EQ(announced, 0);
}

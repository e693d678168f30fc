/*
 * Runs the comment sheet against a fake server: the paged list, the ways into the input bar,
 * posts, likes and closing. A test sets the replies, opens the sheet, drives it by taps and pulls,
 * and checks both what is shown and which requests went out. Setting a route again changes what
 * the server says from then on, which is how a list grows or shrinks between two requests. Where
 * order matters the server holds its replies and the test delivers them by index, so that one can
 * come late, overtake another or arrive after the sheet is gone.
 */
#include "foundation/net/TransportFailureReply.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVToolClass.h"
#include "game/JOVCusCommentListCell.h"
#include "game/JOVCusCommentReusableFooterView.h"
#include "platform/graphics/Font.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/TextView.h"
#include "tests/game/CommentFixture.h"
#include "tests/support/LostAnswers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;
using design::h;
using design::w;
using nlohmann::json;
using platform::testing::FakeReply;

namespace {

class CommentSheetTest : public CommentTest {
protected:
    // The list pulled up past its end, as a finger does.
    void pullUp(JOVCusCommentListView& sheet)
    {
        // Layout comes first so that the content size fits the comments now loaded. A list shorter
        // than its bounds, say 300 in 500, would give an end of -200; the max makes it 0, and the
        // pull still goes 80 past it. That is how an empty list can be pulled too.
        auto& list = *sheet.collectionView;
        list.layoutIfNeeded();
        const double end = std::max(0.0, list.contentSize().height - list.bounds().height());
        ASSERT_TRUE(ui.scrollTo(list, { 0, end + 80 }));
        ui.pump();
        list.layoutIfNeeded();
    }

    // Lists the pages in the order asked, repeats included, since the server's requests were last
    // cleared. A page asked for twice therefore shows up as two entries.
    std::vector<std::string> pagesAsked()
    {
        std::vector<std::string> pages;
        for (const auto& request : sent("game/get_all_comment"))
            pages.push_back(request.field("page"));
        return pages;
    }

    // The section's footer must be laid out on screen, which is why tests scroll back to the top
    // before they ask for section 0. EXPECT is used because gtest's ASSERT macros need a function
    // that returns void.
    JOVCusCommentReusableFooterView& footerOf(JOVCusCommentListView& sheet, int section)
    {
        sheet.collectionView->layoutIfNeeded();
        auto* footer = dynamic_cast<JOVCusCommentReusableFooterView*>(
            sheet.collectionView->supplementaryViewAt(SupplementaryKind::footer, section));
        EXPECT_NE(footer, nullptr) << ui.outline();
        return *footer;
    }

    // Writes into the open input bar and sends it.
    void writeAndSend(const std::string& text)
    {
        // Fits only a post that is accepted, since it ends by expecting the bar to be gone. Tests
        // of refused or lost posts type and tap for themselves.
        auto* bar = inputBar();
        ASSERT_NE(bar, nullptr) << ui.outline();
        ASSERT_TRUE(ui.type(*bar->textView, text));
        ASSERT_TRUE(ui.tap(*bar->sendButton));
        ui.advance(JOVCommentInputView::initialKeyboardDuration);
        EXPECT_EQ(inputBar(), nullptr);
    }

    // The expected height is measured with the sheet's text width: the screen less w(180), which
    // is the w(150) indent on the left and w(30) on the right.
    static double textHeight(const std::string& text)
    {
        const Rect screen = platform::core::Application::current().keyWindow()->bounds();
        return JOVToolClass::sizeWithString(text, platform::graphics::Font::named("PingFang-SC-Medium", w(38)),
            { screen.width() - w(180), screen.height() })
            .height;
    }
};

} // namespace

TEST_F(CommentSheetTest, AGameWithoutCommentsShowsTheEmptyPanelUnderAnEmptyTitleAndTheBottomBar)
{
    answerPages({});
    auto& sheet = openSheet("1002");
    const auto* asked = env.server().lastRequestTo("game/get_all_comment");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->field("game_id"), "1002");
    EXPECT_EQ(asked->field("page"), "1");

    // Without comments the title is blank; it does not read as a count of zero.
    EXPECT_EQ(sheet.titleLab->text(), "");
    EXPECT_TRUE(sheet.collectionView->isHidden());
    EXPECT_FALSE(sheet.emptyView->isHidden());
    EXPECT_NE(ui.findText("暂无评论，快来抢沙发~"), nullptr);
    EXPECT_NE(ui.findImage("sp_comment_kong"), nullptr);
    EXPECT_NE(ui.findText("  亲，点评内容不少于10个字~"), nullptr);
    EXPECT_NE(ui.findText("发表"), nullptr);
    EXPECT_NE(ui.findImage("sp_comment_btn_close"), nullptr);
    ui.screenshotNamed("comment-sheet-empty");

    // The sheet's geometry on a home-indicator device: B is 30 points.
    const Rect screen = ui.window().bounds();
    EXPECT_EQ(sheet.frame(), screen);
    // From the bottom up: 30 points for the home indicator, then h(120), h(120) and h(1000) lead
    // to the top of the title.
    const double top = screen.height() - h(1000) - h(120) - h(120) - 30;
    EXPECT_EQ(sheet.titleLab->frame(), (Rect { 0, top, screen.width(), h(120) }));
    // The list starts h(100) below the title's top although the title is h(120) tall, so the two
    // frames overlap a little.
    EXPECT_EQ(sheet.collectionView->frame(), (Rect { 0, top + h(100), screen.width(), h(1000) }));
    EXPECT_EQ(sheet.emptyView->frame(), sheet.collectionView->frame());
    EXPECT_EQ(sheet.backgroundColor(), design::hex("#000000").withAlpha(0.2));
}

TEST_F(CommentSheetTest, TheTitleCountsTheCommentsLoadedOverTwoPagesAndNotTheirReplies)
{
    auto first = comments(1, 10);
    // Ten comments and three replies are loaded, yet the title must say 10. In the list a comment
    // is a section and its replies are that section's items.
    first[0]["comment"] = { reply("51", "1", "amy"), reply("52", "1", "bob"), reply("53", "1", "cat") };
    answerPages({ { "1", first }, { "2", comments(11, 10) } });
    auto& sheet = openSheet();
    EXPECT_EQ(sheet.titleLab->text(), "10条评论");
    EXPECT_FALSE(sheet.collectionView->isHidden());
    EXPECT_TRUE(sheet.emptyView->isHidden());
    auto& list = *sheet.collectionView;
    ASSERT_EQ(list.sectionCount(), 10);
    EXPECT_EQ(list.itemCount(0), 3);
    EXPECT_EQ(list.itemCount(1), 0);
    // A comment without replies has no items but still needs its header and footer, which carry
    // its text and its buttons.
    ASSERT_NE(list.supplementaryViewAt(SupplementaryKind::header, 1), nullptr);
    ASSERT_NE(list.supplementaryViewAt(SupplementaryKind::footer, 1), nullptr);
    auto* row = dynamic_cast<JOVCusCommentListCell*>(list.cellForItemAt({ 0, 1 }));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->contentLab->text(), "bob：同意");
    ui.screenshotNamed("comment-sheet");

    // Rows stand under the comment's text, sized by their longest form in the exact 38 px.
    const double width = ui.window().bounds().width();
    const Rect item = list.rectForItem({ 0, 1 });
    EXPECT_DOUBLE_EQ(item.x(), w(150));
    EXPECT_DOUBLE_EQ(item.width(), width - w(180));
    // The row shows "bob：同意" but is measured with the longer "bob回复tom：同意", so it may be taller
    // than the text it shows needs.
    EXPECT_DOUBLE_EQ(item.height(), textHeight("bob回复tom：同意") + h(6));
    const auto* header = list.supplementaryViewAt(SupplementaryKind::header, 1);
    EXPECT_DOUBLE_EQ(header->frame().height(), textHeight("这游戏真好玩") + h(130) + h(10));
    EXPECT_DOUBLE_EQ(list.supplementaryViewAt(SupplementaryKind::footer, 1)->frame().height(), h(80));

    pullUp(sheet);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string> { "1", "2" }));
    EXPECT_EQ(sheet.page(), 2);
    EXPECT_EQ(sheet.titleLab->text(), "20条评论");
    EXPECT_EQ(list.sectionCount(), 20);
    // The control closes at once; a page that brings nothing leaves the list as it was.
    EXPECT_FALSE(list.loadMoreFooter()->isRefreshing());
    // No page 3 was set up, so this pull does send a request but brings no comments, and the title
    // stays at 20.
    pullUp(sheet);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string> { "1", "2", "3" }));
    EXPECT_EQ(sheet.titleLab->text(), "20条评论");
}

TEST_F(CommentSheetTest, AFailedPageChangesNothingAndIsAskedAgainAndNonArrayDataEmptiesTheList)
{
    env.server().route("game/get_all_comment", FakeReply::transportFailure());
    auto& sheet = openSheet();
    // The first page failed: an empty title over an empty list, no empty panel.
    EXPECT_EQ(sheet.titleLab->text(), "");
    EXPECT_FALSE(sheet.collectionView->isHidden());
    EXPECT_TRUE(sheet.emptyView->isHidden());

    // Pulling the empty list asks for the first page again.
    answerPages({ { "1", comments(1, 10) } });
    pullUp(sheet);
    ASSERT_EQ(sheet.titleLab->text(), "10条评论");

    // A reply with code 0 is a refusal: its message comes in place of comments, and the ten
    // already loaded must stay.
    answer("game/get_all_comment", { { "code", 0 }, { "msg", "服务器繁忙" } });
    pullUp(sheet);
    EXPECT_EQ(sheet.titleLab->text(), "10条评论");
    EXPECT_EQ(sheet.itemsMutListArr().size(), 10u);
    answerPages({ { "2", comments(11, 3) } });
    pullUp(sheet);
    // The page that failed is asked for again, not skipped.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string> { "1", "1", "2", "2" }));
    EXPECT_EQ(sheet.titleLab->text(), "13条评论");

}

TEST_F(CommentSheetTest, AFirstPageWhoseDataIsNoListEmptiesTheList)
{
    // A successful like makes the sheet ask for page 1 again. That gives this test a way to put a
    // bad first page over a list that is already filled.
    answer("game/comment_follow", success(json::object()));
    for (const json& data : { json::object(), json("评论"), json(nullptr), json(7) }) {
        SCOPED_TRACE(data.dump());
        answerPages({ { "1", comments(1, 10) } });
        auto& sheet = openSheet();
        ASSERT_EQ(sheet.titleLab->text(), "10条评论");
        answer("game/get_all_comment", success(data));
        ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followLab));
        // The request itself succeeded, so data of another type counts as a list without comments
        // and brings up the empty panel, unlike a failed request, which leaves the panel hidden.
        EXPECT_TRUE(sheet.itemsMutListArr().empty());
        EXPECT_EQ(sheet.titleLab->text(), "");
        EXPECT_TRUE(sheet.collectionView->isHidden());
        EXPECT_FALSE(sheet.emptyView->isHidden());
        // Each pass closes its sheet and waits for it to go, so that the next pass starts with one
        // sheet in the window.
        sheet.hideView();
        ui.advance(JOVCusCommentListView::hideDuration);
    }
}

TEST_F(CommentSheetTest, TheThreeWaysIntoTheInputBarAnswerWhatTheyWereOpenedFor)
{
    auto first = comment("88", json { reply("801", "88", "lily"), reply("802", "88", "sam") }, { { "user_account", "tom" } });
    answerPages({ { "1", json { first } } });
    answer("game/comment", success(json::object()));
    auto& sheet = openSheet();

    // `open` is a function because the views it taps are looked up at that moment, not when the
    // table is built. `commentId` and `account` are what the post must carry; both are empty for a
    // comment on the game itself.
    struct Way {
        const char* name;
        std::function<void()> open;
        const char* placeholder;
        const char* commentId;
        const char* account;
    };
    // A reply to a row names that reply, 801 by lily, and not the comment 88 it stands under. The
    // bottom bar's prompt has two leading blanks that the input bar's placeholder lacks.
    const Way ways[] = {
        { "the bottom bar", [&] { ASSERT_TRUE(ui.tapText("发表")); }, "亲，点评内容不少于10个字~", "", "" },
        { "the bottom bar's prompt", [&] { ASSERT_TRUE(ui.tapText("  亲，点评内容不少于10个字~")); }, "亲，点评内容不少于10个字~", "", "" },
        { "a comment's reply button", [&] { ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).commentLab)); }, "向Ta请教~", "88", "tom" },
        { "a reply row", [&] {
             sheet.collectionView->layoutIfNeeded();
             ASSERT_TRUE(ui.tap(*sheet.collectionView->cellForItemAt({ 0, 0 })));
         },
            "回复lily", "801", "lily" },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Cleared on each pass so that the single post counted below is the one from this way in.
        env.server().clearRequests();
        way.open();
        auto* bar = inputBar();
        ASSERT_NE(bar, nullptr) << ui.outline();
        EXPECT_EQ(bar->placeStr(), way.placeholder);
        EXPECT_EQ(bar->placeholderLab->text(), way.placeholder);
        writeAndSend("这个游戏的剧情非常精彩");
        const auto posts = sent("game/comment");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].fieldMap().at("content"), "这个游戏的剧情非常精彩");
        // Reading with at() asks that the field be in the body even where its value is empty.
        EXPECT_EQ(posts[0].fieldMap().at("comment_id"), way.commentId);
        EXPECT_EQ(posts[0].fieldMap().at("comment_account"), way.account);
        EXPECT_EQ(posts[0].field("game_id"), "1001");
        // The success toast holds the screen for its second.
        ui.advance(JOVBaseTipsView::lifetime);
    }
}

TEST_F(CommentSheetTest, APostToastsAndLeavesTheListAndAFailedOneKeepsItsTextForAnotherTry)
{
    answerPages({ { "1", comments(1, 3) } });
    auto& sheet = openSheet();
    answer("game/comment", success(json::object(), "评论成功"));
    ASSERT_TRUE(ui.tapText("发表"));
    writeAndSend("这个游戏的剧情非常精彩");
    EXPECT_EQ(toastText(), "评论发表成功，请等待平台审核~");
    // A new comment waits for the platform's approval, as the toast says, so a successful post
    // neither asks for the list again nor raises the count.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string> { "1" }));
    EXPECT_EQ(sheet.titleLab->text(), "3条评论");
    ui.advance(JOVBaseTipsView::lifetime);

    // Refused, then lost on the way: the text stays in the open bar each time, to be sent again.
    const std::string text = "这个游戏的剧情非常精彩，画面也很好看，推荐大家都来玩一玩";
    ASSERT_TRUE(ui.tapText("发表"));
    auto* bar = inputBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(ui.type(*bar->textView, text));
    // A refusal shows the server's own message, a lost answer the fixed text for transport
    // failures.
    const std::pair<FakeReply, std::string> failures[] = {
        { FakeReply::json({ { "code", 0 }, { "msg", "评论过于频繁" } }), "评论过于频繁" },
        { FakeReply::transportFailure(), TransportFailureReply::message },
    };
    for (const auto& [failure, shown] : failures) {
        SCOPED_TRACE(shown);
        env.server().route("game/comment", failure);
        ASSERT_TRUE(ui.tap(*bar->sendButton));
        ui.advance(JOVCommentInputView::initialKeyboardDuration);
        EXPECT_EQ(toastText(), shown);
        // Comparing pointers shows that this is still the bar the text was typed into, not a new
        // one opened with a copy.
        ASSERT_EQ(inputBar(), bar);
        EXPECT_EQ(bar->textView->text(), text);
        EXPECT_TRUE(bar->textView->isFirstResponder());
        ui.advance(JOVBaseTipsView::lifetime);
    }
    // Replies are not held here, so the list asked for after the lost post is already in and the
    // next tap may send.
    answer("game/comment", success(json::object(), "评论成功"));
    ASSERT_TRUE(ui.tap(*bar->sendButton));
    ui.advance(JOVCommentInputView::initialKeyboardDuration);
    EXPECT_EQ(toastText(), "评论发表成功，请等待平台审核~");
    EXPECT_EQ(inputBar(), nullptr);
    const auto posts = sent("game/comment");
    // One post from the first bar, two failures and the final success make four.
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts.back().fieldMap().at("content"), text);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string> { "1", "1" })) << "the list is asked again after the lost post only";
}

// A post whose answer was lost may be on its way to review all the same: "发送" pressed again with the
// same text sends nothing until the list has been asked for again, so that one text does not become
// two comments; the bar keeps the text. Once the list is in, the user may send it again. A like whose
// answer was lost likes nothing more until the list that tells its state is in.
TEST_F(CommentSheetTest, ALostPostOrLikeSendsNothingMoreUntilTheListHasBeenAsked)
{
    answerPages({ { "1", comments(1, 3) } });
    for (const auto& lost : lostAnswers()) {
        SCOPED_TRACE(lost.what);
        auto& sheet = openSheet();
        // Opening the sheet has already asked for the list, so the counts start afresh from here.
        env.server().clearRequests();
        env.server().route("game/comment", lost.reply);
        const std::string text = "这个游戏的剧情非常精彩，推荐大家都来玩";
        ASSERT_TRUE(ui.tapText("发表"));
        auto* bar = inputBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(ui.type(*bar->textView, text));
        // Holding must start before the tap: the lost answer sets off a request for the list, and
        // that request has to stay unanswered while the second tap is tried.
        env.server().setHoldsReplies(true);
        ASSERT_TRUE(ui.tap(*bar->sendButton));
        // Delivering the post's reply is what makes the sheet ask for the list; the check on held
        // replies below finds that request waiting.
        env.server().deliverHeldReply("game/comment", 0);
        ui.advance(JOVCommentInputView::initialKeyboardDuration);
        EXPECT_EQ(toastText(), lost.toast);
        ASSERT_EQ(inputBar(), bar);
        EXPECT_EQ(bar->textView->text(), text);
        ASSERT_EQ(env.server().heldReplyCount("game/get_all_comment"), 1u);
        ui.advance(JOVBaseTipsView::lifetime);
        ASSERT_TRUE(ui.tap(*bar->sendButton));
        ui.advance(JOVCommentInputView::initialKeyboardDuration);
        EXPECT_EQ(sent("game/comment").size(), 1u) << "the same text is not sent again before the list";
        EXPECT_EQ(bar->textView->text(), text);

        // Holding is switched off before the list is delivered, so that the post and the list
        // request that follow are answered at once.
        env.server().setHoldsReplies(false);
        env.server().deliverHeldReply("game/get_all_comment", 0);
        ui.pump();
        ASSERT_TRUE(ui.tap(*bar->sendButton));
        ui.advance(JOVCommentInputView::initialKeyboardDuration);
        EXPECT_EQ(sent("game/comment").size(), 2u) << "once the list is in, the user may send it again";
        ui.advance(JOVBaseTipsView::lifetime);
        // The second post was lost as well, so the bar is still open with its text. It is taken
        // away by hand to uncover the list for the like.
        if (auto* open = inputBar())
            open->removeFromSuperview();

        env.server().route("game/comment_follow", lost.reply);
        env.server().setHoldsReplies(true);
        // The first comment's footer has to be on screen before it can be tapped.
        ASSERT_TRUE(ui.scrollTo(*sheet.collectionView, { 0, 0 }));
        ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followImgView));
        env.server().deliverHeldReply("game/comment_follow", 0);
        ui.pump();
        ASSERT_EQ(env.server().heldReplyCount("game/get_all_comment"), 1u);
        ui.advance(JOVBaseTipsView::lifetime);
        // This tap falls between the lost like and the list that will tell its state, so the count
        // of likes sent must stay at one.
        ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followImgView));
        EXPECT_EQ(sent("game/comment_follow").size(), 1u) << "the like waits for the list";
        env.server().setHoldsReplies(false);
        env.server().deliverHeldReply("game/get_all_comment", 0);
        ui.pump();
        ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followImgView));
        EXPECT_EQ(sent("game/comment_follow").size(), 2u);
        ui.advance(JOVBaseTipsView::lifetime);
        // Removes the sheet without its closing animation, so the next kind of lost answer begins
        // with a new one.
        sheet.removeFromSuperview();
        ui.pump();
    }
}

TEST_F(CommentSheetTest, ADoubleTapOnSendPostsOneCommentAndALikeIsSentOnceUntilItsAnswer)
{
    answerPages({ { "1", comments(1, 3) } });
    auto& sheet = openSheet();
    answer("game/comment", success(json::object(), "评论成功"));
    answer("game/comment_follow", success(json::object(), "点赞成功"));
    // Set after the sheet has opened, so the first page is in and only the post and the like are
    // held.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tapText("发表"));
    auto* bar = inputBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(ui.type(*bar->textView, "这个游戏的剧情非常精彩"));
    ASSERT_TRUE(ui.tap(*bar->sendButton));
    ASSERT_TRUE(ui.tap(*bar->sendButton));
    EXPECT_EQ(sent("game/comment").size(), 1u);
    EXPECT_TRUE(bar->isSending());
    env.server().deliverHeldReply("game/comment", 0);
    ui.advance(JOVCommentInputView::initialKeyboardDuration);
    EXPECT_EQ(inputBar(), nullptr);
    ui.advance(JOVBaseTipsView::lifetime + 0.1);

    ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followImgView));
    ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followImgView));
    EXPECT_EQ(sent("game/comment_follow").size(), 1u);
    // Switched off first, because the like's reply asks for the list again and that request should
    // be answered at once.
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply("game/comment_follow", 0);
    ui.pump();
}

TEST_F(CommentSheetTest, ALikeAsksForTheListAgainFromItsFirstPage)
{
    answerPages({ { "1", comments(1, 10) }, { "2", comments(11, 10) } });
    auto& sheet = openSheet();
    pullUp(sheet);
    ASSERT_EQ(sheet.titleLab->text(), "20条评论");

    // The server's new count and state come with the list, which starts over from page 1.
    auto liked = comments(1, 10);
    liked[0]["follow_num"] = "13";
    liked[0]["follow_status"] = "1";
    answerPages({ { "1", liked }, { "2", comments(11, 10) } });
    answer("game/comment_follow", success(json::object(), "点赞成功"));
    ASSERT_TRUE(ui.scrollTo(*sheet.collectionView, { 0, 0 }));
    ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followImgView));
    const auto* like = env.server().lastRequestTo("game/comment_follow");
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(like->fieldMap().at("comment_id"), "1");
    EXPECT_EQ(like->fieldMap().at("comment_user_id"), "u1");
    EXPECT_EQ(pagesAsked(), (std::vector<std::string> { "1", "2", "1" }));
    EXPECT_EQ(sheet.page(), 1);
    // Starting over drops the second page too: the title falls from 20 to 10 until page 2 is
    // pulled again.
    EXPECT_EQ(sheet.titleLab->text(), "10条评论");
    auto& footer = footerOf(sheet, 0);
    EXPECT_EQ(footer.followLab->text(), "13");
    EXPECT_EQ(footer.followImgView->image()->name(), "sp_comment_btn_dzs");
    // A like that worked shows itself through the new count and icon; the server's "点赞成功" is not
    // shown.
    EXPECT_EQ(toastText(), "");
    // The next pull asks for page 2 again, which is appended once.
    pullUp(sheet);
    // Ten from the reloaded first page and ten from page 2 make 20. Had the old pages been kept,
    // there would be more.
    EXPECT_EQ(sheet.titleLab->text(), "20条评论");

    answer("game/comment_follow", { { "code", 0 }, { "msg", "操作太快了" } });
    ASSERT_TRUE(ui.scrollTo(*sheet.collectionView, { 0, 0 }));
    ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followLab));
    EXPECT_EQ(toastText(), "操作太快了");
    // The four are pages 1, 2, 1 and 2. A refused like changed nothing on the server, so it adds
    // no fifth request.
    EXPECT_EQ(pagesAsked().size(), 4u);
    ui.advance(JOVBaseTipsView::lifetime + 0.1);

    // A lost answer leaves open whether the like counted: the list, asked again, says.
    env.server().route("game/comment_follow", platform::testing::FakeReply::text("Service Unavailable", 503));
    ASSERT_TRUE(ui.scrollTo(*sheet.collectionView, { 0, 0 }));
    ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followLab));
    EXPECT_EQ(toastText(), "盒子开小差啦");
    EXPECT_EQ(pagesAsked(), (std::vector<std::string> { "1", "2", "1", "2", "1" }));
}

TEST_F(CommentSheetTest, AFootersButtonsForACommentTheListNoLongerHoldsDoNothing)
{
    answerPages({ { "1", comments(1, 3) } });
    answer("game/comment_follow", success(json::object()));
    auto& sheet = openSheet();
    // A copy of the third comment's block is kept while the list still holds three, to be called
    // once that comment is gone.
    const auto staleBlock = footerOf(sheet, 2).block();
    ASSERT_TRUE(staleBlock);

    answerPages({ { "1", comments(1, 1) } });
    // The like is only the means to load the list again, now with a single comment.
    ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followLab));
    ASSERT_EQ(sheet.itemsMutListArr().size(), 1u);
    env.server().clearRequests();
    // Both values of the flag are tried, since one would otherwise lead to a request and the other
    // to an input bar.
    staleBlock(true);
    staleBlock(false);
    ui.pump();
    EXPECT_TRUE(env.server().requests().empty());
    EXPECT_EQ(inputBar(), nullptr);
}

TEST_F(CommentSheetTest, APagePulledForTwiceIsAskedOnceAndAStartOverDropsThePagesOnTheirWay)
{
    answerPages({ { "1", comments(1, 10) }, { "2", comments(11, 10) } });
    answer("game/comment_follow", success(json::object()));
    auto& sheet = openSheet();
    env.server().setHoldsReplies(true);
    pullUp(sheet);
    // Page 2 is still on its way, so the second pull must not ask for it again or move on to page
    // 3.
    pullUp(sheet);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string> { "1", "2" }));
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(sheet.titleLab->text(), "20条评论");

    // From here two replies are held: page 3 at index 0 and, after the tap, the like at index 1.
    pullUp(sheet);
    ASSERT_TRUE(ui.scrollTo(*sheet.collectionView, { 0, 0 }));
    ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followLab));
    // The like's reply asks for the list from page 1 while page 3 is still on its way.
    env.server().deliverHeldReply(1);
    ui.pump();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string> { "1", "2", "3", "1" }));
    // The like's reply has left the queue and the new request for page 1 has taken index 1, so it
    // is delivered ahead of the older page 3.
    env.server().deliverHeldReply(1);
    ui.pump();
    EXPECT_EQ(sheet.titleLab->text(), "10条评论");
    // Page 3 comes in last, but it was asked for by the list before the start over, so it must
    // change nothing.
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(sheet.titleLab->text(), "10条评论");
    EXPECT_EQ(sheet.itemsMutListArr().size(), 10u);
}

TEST_F(CommentSheetTest, TheCloseButtonOrASwipeDownLowersTheListAndRemovesTheSheet)
{
    answerPages({ { "1", comments(1, 3) } });
    for (const bool bySwipe : { false, true }) {
        SCOPED_TRACE(bySwipe ? "swipe" : "close button");
        auto& sheet = openSheet();
        std::weak_ptr<View> weak = sheet.shared_from_this();
        // Only a swipe down may close the sheet; the other three directions are tried first on the
        // same one.
        for (const auto direction : { SwipeDirection::up, SwipeDirection::left, SwipeDirection::right })
            (void)ui.swipe(*sheet.collectionView, direction);
        // A tap on the dim layer does nothing either.
        (void)ui.tapAt({ 100, 100 });
        // Closing hides the title at once, so a visible title shows that none of these gestures
        // has begun it.
        ASSERT_FALSE(sheet.titleLab->isHidden());
        ASSERT_EQ(ui.find<JOVCusCommentListView>(), &sheet);

        // The gtest macros are built to stand as an unbraced branch, so the else below belongs to
        // this if.
        if (bySwipe)
            ASSERT_TRUE(ui.swipe(*sheet.collectionView, SwipeDirection::down));
        else
            ASSERT_TRUE(ui.tapTextOrName("sp_comment_btn_close"));
        EXPECT_TRUE(sheet.titleLab->isHidden());
        const Rect screen = ui.window().bounds();
        // Both panels sink to zero height at the bottom edge. As with the input bar, the frame has
        // its end value before the animation time has run.
        EXPECT_EQ(sheet.collectionView->frame(), (Rect { 0, screen.height(), screen.width(), 0 }));
        EXPECT_EQ(sheet.emptyView->frame(), sheet.collectionView->frame());
        // At half the time the sheet must still exist; the second half completes it and releases
        // the sheet.
        ui.advance(JOVCusCommentListView::hideDuration / 2);
        EXPECT_FALSE(weak.expired());
        ui.advance(JOVCusCommentListView::hideDuration / 2);
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(ui.find<JOVCusCommentListView>(), nullptr);
    }
}

TEST_F(CommentSheetTest, RepliesAfterTheSheetClosedShowNothingButTheirToasts)
{
    answerPages({ { "1", comments(1, 3) } });
    answer("game/comment_follow", { { "code", 0 }, { "msg", "操作太快了" } });
    auto& sheet = openSheet();
    std::weak_ptr<View> weak = sheet.shared_from_this();
    env.server().setHoldsReplies(true);
    // Page 2 is held first and the like second, and both are unanswered when the sheet closes.
    pullUp(sheet);
    ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followLab));
    ASSERT_TRUE(ui.tapTextOrName("sp_comment_btn_close"));
    ui.advance(JOVCusCommentListView::hideDuration);
    // The sheet is released although two requests are still out, so their callbacks must not own
    // it, and must cope with its being gone.
    ASSERT_TRUE(weak.expired());
    ASSERT_EQ(env.server().heldReplyCount(), 2u);
    // Index 0 is delivered twice because the queue closes up: first page 2, then the like. The
    // page has no list left to go to, but the refused like still shows its message.
    env.server().deliverHeldReply(0);
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(ui.find<JOVCusCommentListView>(), nullptr);
    EXPECT_EQ(toastText(), "操作太快了");
}

TEST_F(CommentSheetTest, TheDetailPagesCommentButtonOpensTheSheetForALoggedInUser)
{
    answerPages({ { "1", comments(1, 2) } });
    auto detail = open("1001");
    ASSERT_TRUE(ui.tap(*detail->commentBtn));
    auto* sheet = ui.find<JOVCusCommentListView>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLab->text(), "2条评论");
    // The game's id has to pass from the detail page through the sheet into the list request.
    EXPECT_EQ(env.server().lastRequestTo("game/get_all_comment")->field("game_id"), "1001");
}

#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVToolClass.h"
#include "game/JOVCusCommentListCell.h"
#include "game/JOVCusCommentListModel.h"
#include "game/JOVCusCommentReusableFooterView.h"
#include "game/JOVCusCommentReusableHeaderView.h"
#include "platform/core/FileIO.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/game/CommentFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

using namespace platform::ui;
using design::hex;
using nlohmann::json;
using platform::testing::FakeReply;

TEST(CommentRecordsTest, EveryFieldReadsByItsKeyAndNumbersAsTheirText)
{
    json reply = json::object();
    for (const auto& field : JOVCusCommentListModel::jsonFields())
        reply[field.key()] = field.key();
    json answer = json::object();
    for (const auto& field : CommentModel::jsonFields())
        answer[field.key()] = field.key();
    reply["comment"] = { answer, answer };
    const auto model = JsonRecord::read<JOVCusCommentListModel>(reply);
    EXPECT_EQ(JsonRecord::write(model), reply);
    ASSERT_EQ(model.comment.size(), 2u);
    EXPECT_EQ(model.comment[1].zi_id, Text("zi_id"));

    const auto counted = JsonRecord::read<JOVCusCommentListModel>(
        json::parse(R"({"follow_num": 12, "follow_status": 1, "comment_count": 0, "total_num": null,
            "comment": [{"zi_id": 7, "comment_level": 2}, "not a reply"]})"));
    EXPECT_EQ(counted.follow_num, Text("12"));
    EXPECT_EQ(counted.follow_status, Text("1"));
    EXPECT_EQ(counted.comment_count, Text("0"));
    EXPECT_FALSE(counted.total_num.isPresent());
    ASSERT_EQ(counted.comment.size(), 1u);
    EXPECT_EQ(counted.comment[0].zi_id, Text("7"));
    EXPECT_EQ(counted.comment[0].comment_level, Text("2"));

    // No replies, whichever way the server says so.
    for (const char* data : { R"({})", R"({"comment": []})", R"({"comment": null})", R"({"comment": {"zi_id": "1"}})" }) {
        SCOPED_TRACE(data);
        EXPECT_TRUE(JsonRecord::read<JOVCusCommentListModel>(json::parse(data)).comment.empty());
    }
}

TEST(CommentRowsTest, AReplyLineNamesTheWriterAndWhomItAnswersInBlueAtTheirOwnPlaces)
{
    struct Case {
        const char* name;
        CommentModel reply;
        const char* line;
        std::vector<std::pair<std::size_t, std::size_t>> blue; // UTF-16 location and length
    };
    const auto answer = [](const char* writer, const char* target, const char* commentId, const char* level) {
        return CommentModel { .comment_account = target, .comment_id = commentId, .content = "好玩", .user_account = writer,
            .zi_id = "90", .top_id = "88", .comment_level = level };
    };
    const Case cases[] = {
        { "an answer to another reply", answer("amy", "bob", "77", "3"), "amy回复bob：好玩", { { 0, 3 }, { 5, 3 } } },
        { "an answer to the comment itself", answer("amy", "bob", "88", "2"), "amy：好玩", { { 0, 3 } } },
        { "level 3 still names its target", answer("amy", "bob", "88", "3"), "amy回复bob：好玩", { { 0, 3 }, { 5, 3 } } },
        { "no target named", answer("amy", "", "77", "3"), "amy：好玩", { { 0, 3 } } },
        { "the writer answering herself", answer("amy", "amy", "77", "3"), "amy回复amy：好玩", { { 0, 3 }, { 5, 3 } } },
        { "names counted in UTF-16 units", answer("🐟鱼", "冷月", "77", "3"), "🐟鱼回复冷月：好玩", { { 0, 3 }, { 5, 2 } } },
        { "no writer", answer("", "bob", "77", "3"), "回复bob：好玩", { { 2, 3 } } },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto line = JOVCusCommentListCell::replyLineWithModel(each.reply);
        EXPECT_EQ(line.text(), each.line);
        for (std::size_t at = 0; at < line.length(); ++at) {
            bool named = false;
            for (const auto& [location, length] : each.blue)
                named |= at >= location && at < location + length;
            EXPECT_EQ(line.attributesAt(at).color, named ? hex("#618FC2") : hex("#333333")) << "at " << at;
        }
    }
}

namespace {

class CommentViewsTest : public CommentTest {
protected:
    JOVCusCommentReusableFooterView& footerOf(JOVCusCommentListView& sheet, int section)
    {
        auto* footer = dynamic_cast<JOVCusCommentReusableFooterView*>(
            sheet.collectionView->supplementaryViewAt(SupplementaryKind::footer, section));
        EXPECT_NE(footer, nullptr) << ui.outline();
        footer->layoutIfNeeded();
        footer->contentView().layoutIfNeeded();
        return *footer;
    }
    JOVCusCommentReusableHeaderView& headerOf(JOVCusCommentListView& sheet, int section)
    {
        auto* header = dynamic_cast<JOVCusCommentReusableHeaderView*>(
            sheet.collectionView->supplementaryViewAt(SupplementaryKind::header, section));
        EXPECT_NE(header, nullptr) << ui.outline();
        return *header;
    }
};

} // namespace

TEST_F(CommentViewsTest, TheHeadShowsTheAuthorAndTheTextAndAnAvatarThatFailsStaysAGreyRound)
{
    const auto picture = platform::core::FileIO::read(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures"
        / "images" / "comments" / "avatar-1.png");
    ASSERT_TRUE(picture);
    env.server().route("avatar-1.png", FakeReply::bytes(*picture, "image/png"));
    answerPages({ { "1", json { comment("1", json::array(), { { "user_account", "lily" }, { "total_num", 37 },
                                                              { "head_img", "http://img.example/avatar-1.png" } }),
                                 comment("2", json::array(), { { "head_img", "http://img.example/missing.png" } }) } } });
    auto& sheet = openSheet();

    auto& first = headerOf(sheet, 0);
    EXPECT_EQ(first.accountLab->text(), "lily");
    EXPECT_EQ(first.total_numLab->text(), "共发表37个评论");
    EXPECT_EQ(first.contentLab->text(), "这游戏真好玩");
    ASSERT_NE(first.iconImgView->image(), nullptr);

    auto& second = headerOf(sheet, 1);
    EXPECT_EQ(second.iconImgView->image(), nullptr);
    EXPECT_EQ(second.iconImgView->backgroundColor(), hex("#E2E2E2"));
    EXPECT_EQ(second.iconImgView->layer().cornerRadius, design::whole(design::w(90) / 2));
    EXPECT_TRUE(second.iconImgView->clipsToBounds());
}

TEST_F(CommentViewsTest, TheLikeIconFollowsTheUsersLike)
{
    answerPages({ { "1", json { comment("1", json::array(), { { "follow_status", "1" } }),
                                 comment("2", json::array(), { { "follow_status", "0" } }),
                                 comment("3", json::array(), { { "follow_status", "" } }) } } });
    auto& sheet = openSheet();
    const char* icons[] = { "sp_comment_btn_dzs", "sp_comment_btn_dzn", "sp_comment_btn_dzn" };
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(footerOf(sheet, section).followImgView->image()->name(), icons[section]);
    }
    // Filled again for a comment whose like is unknown, a footer shows it not liked.
    answerPages({ { "1", json { comment("1", json::array(), { { "follow_status", nullptr } }) } } });
    answer("game/comment_follow", success(json::object()));
    ASSERT_TRUE(ui.tap(*footerOf(sheet, 0).followLab));
    sheet.collectionView->layoutIfNeeded();
    EXPECT_EQ(footerOf(sheet, 0).followImgView->image()->name(), "sp_comment_btn_dzn");
}

TEST_F(CommentViewsTest, ALongLikeCountWidensItsLabelAndMovesTheIconsAndTheReplyCountLeft)
{
    answerPages({ { "1", json { comment("1", json::array(), { { "follow_num", "12" }, { "comment_count", "3" } }),
                                 comment("2", json::array(), { { "follow_num", "12345" }, { "comment_count", "3" } }) } } });
    auto& sheet = openSheet();
    auto& shortCount = footerOf(sheet, 0);
    auto& longCount = footerOf(sheet, 1);
    EXPECT_EQ(shortCount.timeLab->text(), "01-20 21:36");
    EXPECT_EQ(longCount.followLab->text(), "12345");
    EXPECT_EQ(shortCount.commentLab->text(), "3");

    const auto widthOf = [](const Label& label) {
        return JOVToolClass::sizeWithString(label.text(), label.font(), {}).width + design::w(20);
    };
    EXPECT_DOUBLE_EQ(shortCount.followLab->frame().width(), widthOf(*shortCount.followLab));
    EXPECT_DOUBLE_EQ(longCount.followLab->frame().width(), widthOf(*longCount.followLab));
    EXPECT_DOUBLE_EQ(longCount.commentLab->frame().width(), widthOf(*longCount.commentLab));
    // Both counts end 30 px from the right; everything left of the like count moves with its width.
    EXPECT_DOUBLE_EQ(shortCount.followLab->frame().maxX(), longCount.followLab->frame().maxX());
    const double moved = longCount.followLab->frame().width() - shortCount.followLab->frame().width();
    EXPECT_GT(moved, 0);
    EXPECT_DOUBLE_EQ(longCount.followImgView->frame().x(), shortCount.followImgView->frame().x() - moved);
    EXPECT_DOUBLE_EQ(longCount.commentLab->frame().x(), shortCount.commentLab->frame().x() - moved);
    auto* shortReplyIcon = ui.findImage("sp_comment_btn__pl", &shortCount);
    auto* longReplyIcon = ui.findImage("sp_comment_btn__pl", &longCount);
    ASSERT_TRUE(shortReplyIcon && longReplyIcon);
    EXPECT_DOUBLE_EQ(longReplyIcon->frame().x(), shortReplyIcon->frame().x() - moved);
}

TEST_F(CommentViewsTest, TheLikeAndTheReplyReportYesAndNoAndTheTimeNothing)
{
    answerPages({ { "1", json { comment("1") } } });
    auto& sheet = openSheet();
    auto& footer = footerOf(sheet, 0);
    std::vector<bool> reported;
    footer.setBlock([&](bool isFollow) { reported.push_back(isFollow); });

    ASSERT_TRUE(ui.tap(*footer.followImgView));
    ASSERT_TRUE(ui.tap(*footer.followLab));
    auto* replyIcon = ui.findImage("sp_comment_btn__pl", &footer);
    ASSERT_NE(replyIcon, nullptr);
    ASSERT_TRUE(ui.tap(*replyIcon));
    ASSERT_TRUE(ui.tap(*footer.commentLab));
    ASSERT_TRUE(ui.tap(*footer.timeLab));
    EXPECT_EQ(reported, (std::vector<bool> { true, true, false, false }));

    // Without a handler neither button does anything.
    footer.setBlock({});
    ASSERT_TRUE(ui.tap(*footer.followLab));
    ASSERT_TRUE(ui.tap(*footer.commentLab));
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_EQ(inputBar(), nullptr);
    EXPECT_TRUE(sent("game/comment_follow").empty());
}

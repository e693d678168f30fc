#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/OneRequestPerItem.h"
#include "foundation/net/PageCursor.h"
#include "foundation/net/RequestTypes.h"
#include "foundation/ui/JOVBaseView.h"
#include "game/JOVCommentInputView.h"
#include "game/JOVCusCommentListModel.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class CollectionView;
class CollectionReusableView;
class CollectionViewCell;
class Label;
class SwipeGestureRecognizer;
} // namespace platform::ui

// One game's comments over whatever screen is open: a dimmed layer on the key window with a white
// sheet at the bottom, holding a title with the number of comments loaded and a close button, the
// comments page by page (each its head, its replies and its foot with the like and reply buttons),
// or a panel when there are none, and a bar for writing a new comment. Likes, answers and new
// comments go to the server from here; the writing happens in an input bar opened above the sheet.
//
// Only the reply to the newest request for a page is applied: a like asks for the list again from
// its first page, which drops whatever was on its way. The close button or a downward swipe lowers
// the list and removes the sheet; a list reply that comes after that shows nothing. Main thread only.
class JOVCusCommentListView : public JOVBaseView {
public:
    static constexpr char cellIdentifier[] = "JOVCusCommentListCell";
    static constexpr char headerIdentifier[] = "JOVCusCommentReusableHeaderView";
    static constexpr char footerIdentifier[] = "JOVCusCommentReusableFooterView";
    // How long the list takes to sink away when the sheet closes.
    static constexpr double hideDuration = 0.2;
    // What a post whose answer was lost is told as: a comment awaiting review shows in no list.
    static constexpr char maybePosted[] = "网络异常，评论可能已提交，审核通过后显示";

    // The frame is not used: the sheet always covers the screen. It asks for its first page at once;
    // the caller adds it to the key window.
    static std::shared_ptr<JOVCusCommentListView> initWithFrame(platform::ui::Rect frame, const std::string& gameId);

    JOVCusCommentListView();
    std::string className() const override { return "JOVCusCommentListView"; }

    const std::string& game_id() const { return m_gameId; }
    // The comments loaded, one section each.
    const std::vector<JOVCusCommentListModel>& itemsMutListArr() const { return m_items; }
    // The page last asked for.
    int page() const { return m_page; }

    std::shared_ptr<platform::ui::Label> titleLab;
    std::shared_ptr<platform::ui::CollectionView> collectionView;
    std::shared_ptr<platform::ui::View> emptyView;

    // Rounds the right end of the "发表" label so that it closes the prompt's pill.
    static void changeLabelStyle(platform::ui::Label& label);

    // `answered`, when given, runs once the reply is in and applied, whatever it is.
    void requestForkGameGetAllComment(const PageCursor::Request& request, std::function<void()> answered = {});
    void setRequestDataWithData(const nlohmann::json& reply, const PageCursor::Request& request);
    // The pull at the list's end: the next page, the control closed at once.
    void loadMore();
    // Likes (or unlikes: the server decides) the comment of a section, then asks for the list again.
    void requestForkGameCommentFollowWithIndex(int section);
    // Posts a comment or an answer: `data` holds "content", "comment_id" and "comment_account".
    // `done` hears what became of the post (refused when it is not sent: another is still out).
    void requestForkGameCommentWithData(const RequestParameters& data, JOVCommentInputView::Done done = {});
    void clickSendMsgBtn();
    // Opens an input bar whose text answers `commentId` of `commentAccount` (both empty for a new
    // comment).
    void setCommentInputMainViewWithPlaceStr(const std::string& placeStr, const std::string& commentId,
        const std::string& commentAccount);
    void handleSwipe(platform::ui::SwipeGestureRecognizer& recognizer);
    void hideView();

    // The sheet shows what it loaded, whatever becomes of the user's record meanwhile.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }

private:
    void setMainView();
    void buildTitleBar(double top);
    void buildList(double top);
    void buildEmptyView();
    void buildBottomBar();
    void wireList();

    std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(platform::ui::CollectionView& list, int section, int item);
    std::shared_ptr<platform::ui::CollectionReusableView> headerForSection(platform::ui::CollectionView& list, int section);
    std::shared_ptr<platform::ui::CollectionReusableView> footerForSection(platform::ui::CollectionView& list, int section);
    // What a section's foot reported: YES the like, NO an answer to its comment.
    void footerTapped(int section, bool isFollow);
    void replyTapped(int section, int item);
    // The comment of a section, or null when the list no longer holds it.
    const JOVCusCommentListModel* commentAt(int section) const;
    const JOVCusCommentListModel* commentWithId(const std::string& commentId) const;

    std::string m_gameId;
    std::vector<JOVCusCommentListModel> m_items;
    PageCursor m_cursor;
    int m_page { 1 };
    bool m_isClosing { false };
    // A like per comment, so that one on its way holds no other comment's; one comment posted.
    OneRequestPerItem m_followRequests;
    OneRequestAtATime m_commentRequest;
};

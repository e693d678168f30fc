#pragma once

#include "foundation/ui/JOVBaseView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Timer.h"
#include "video/GKDYVideoPlayerDelegate.h"
#include "video/JOVVideoControlViewDelegate.h"
#include "video/JOVVideoListsModel.h"
#include "video/JOVVideoViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::ui {
class ScrollView;
}

class JOVVideoControlView;
class JOVVideoPlayerTools;
class QHDanmuManager;

// A list of feed videos, one page at a time, in a vertical pager of three recycled pages and one
// player, which moves to the page that comes to rest; the bullet comments of the playing video run
// over the pages. It asks its owner for page 1 again when the user comes back to the first video and
// for the next page when the last one starts ("kReloadWithScrollViewDidEnd", the pager as sender),
// and hands the taps on its pages to the owner.
//
// Every size, offset and settling test counts in pages of the scroll view's own height (H), so a
// pager shorter than the screen pages as well. In the feed of the tab, videos laid out before the
// first swipe wait paused on their first frame (a pull on a pager without videos is no swipe); from
// the first swipe on, and always in a pushed player, they play at once.
//
// A video starts, plays again after its end or goes on after a tap only while the pager is shown: its
// owner has not paused it, it is in a window and the app is in front. A start or loop that comes due
// meanwhile waits, and runs when the pager is shown again; one whose page has left (another start, a
// step of the pages, an empty list) is dropped. The player readies the next video while its start
// waits. Main thread only.
class JOVVideoView : public JOVBaseView, public GKDYVideoPlayerDelegate, public JOVVideoControlViewDelegate {
public:
    static constexpr const char* kReloadWithScrollViewDidEnd = "kReloadWithScrollViewDidEnd";
    static constexpr const char* kCommentsButtonStatus = "kCommentsButtonStatus";
    // The wait before a page's video starts, before an ended one plays again, and the comment clock.
    static constexpr double startDelay = 0.2;
    static constexpr double loopDelay = 0.1;
    static constexpr double commentTick = 1;
    // A bullet comment longer than this many characters is cut, "..." after it.
    static constexpr std::size_t longestComment = 20;

    // `isPush`: the pager of a pushed player rather than of the tab's feed.
    static std::shared_ptr<JOVVideoView> initWithType(bool isPush);
    explicit JOVVideoView(bool isPush);
    ~JOVVideoView() override;

    std::string className() const override { return "JOVVideoView"; }

    void setDelegate(std::weak_ptr<JOVVideoViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // Shows `list` at `index` (held to the list) and plays that record; an empty list changes nothing.
    void setModels(const std::vector<JOVVideoListsModel>& list, std::int64_t index);
    // Shows no video: the pages go, the player lets its video go, and the pager stays for a pull,
    // which asks the owner for page 1 again.
    void clearModels();
    // Appends without laying the pages out again.
    void resetModels(const std::vector<JOVVideoListsModel>& list);
    // After a change of login: the records and the pages show a game liked exactly when it is among
    // `likedGameIds`; nothing is laid out again and the video plays on.
    void setLikedGames(const std::set<std::string>& likedGameIds);
    // The owner hides the pager: pauses, remembering whether the video played (or was about to play
    // again); resume() shows it again and plays it again only then. Nothing starts in between.
    void pause();
    void resume();
    // The owner's teardown: the scroll view stops reporting, the player lets its video go, and a start
    // or loop still due does nothing.
    void destoryPlayer();

    platform::ui::ScrollView& scrollView() const { return *m_scrollView; }
    JOVVideoControlView& topView() const { return *m_topView; }
    JOVVideoControlView& ctrView() const { return *m_ctrView; }
    JOVVideoControlView& btmView() const { return *m_btmView; }
    const std::vector<JOVVideoListsModel>& videos() const { return m_videos; }
    std::int64_t index() const { return m_index; }
    std::int64_t currentPlayIndex() const { return m_currentPlayIndex; }
    const std::string& currentPlayId() const { return m_currentPlayId; }
    JOVVideoControlView* currentPlayView() const { return m_currentPlayView.get(); }
    std::int64_t playerIndex() const { return m_playerIndex; }
    int page() const { return m_page; }
    // The owner sets the page back when a next page it asked for did not come.
    void setPage(int page) { m_page = page; }
    bool canShowCommentsView() const { return m_canShowCommentsView; }
    // The strip the bullet comments roll in, over the picture.
    platform::ui::View& commentView() const { return *m_commentView; }
    // Moves the comment strip down so that its top lane starts at `top` or below: the owner's titles
    // and buttons over the pager stay clear of the comments.
    void keepCommentsBelow(double top);
    // Made on first use, with this pager as its delegate.
    JOVVideoPlayerTools& player();
    QHDanmuManager& danmuManager() const { return *m_danmuManager; }
    double countTime() const { return m_countTime; }
    // Where the comments' start steps come from; tests give a known sequence.
    void setRandomSource(std::function<std::uint32_t()> random) { m_random = std::move(random); }

    // GKDYVideoPlayerDelegate
    void player(JOVVideoPlayerTools& player, VideoPlayerStatus status) override;
    // JOVVideoControlViewDelegate
    void videoControlViewDidClickFollow(JOVVideoControlView& view) override;
    void videoControlViewDidClickShare(JOVVideoControlView& view) override;
    void videoControlViewDidClickDetail(JOVVideoControlView& view) override;
    void videoControlViewDidClickPlayerStatus(JOVVideoControlView& view) override;

    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    // What the pager has waiting on the clock, or owes for when it is shown again.
    enum class Due { nothing, start, loop };


    std::shared_ptr<JOVVideoView> self();
    // The height of one page: the scroll view's, or before the first layout the pager's or the screen's.
    double pageHeight() const;
    // The three pages in content order, and how many of them the list uses.
    void usePages(int count);
    // Offsets set by the pager itself, in pages.
    void showPageAt(int slot);

    void playVideoFrom(JOVVideoControlView& page);
    // Whether a video may start or play now: see the class comment.
    bool mayPlay() const;
    // The pager was hidden or shown: what is due waits, what is owed runs.
    void shownChanged();
    // The start of the current page after the wait, the loop of an ended video after its own.
    void scheduleStart();
    void scheduleLoop();
    void runDue(std::uint64_t ticket);
    // Forgets what is due or owed: its page has left.
    void dropDue();
    std::int64_t indexOfModel(const JOVVideoListsModel& model) const;
    void clickCommentsView();
    void progressVideo();
    void requestForReloadGameVideoList();
    void statuskCommentsButtonStatus(const platform::core::Notification& notice);
    void scrollViewDidScroll();
    void scrollViewDidEndDecelerating();

    std::weak_ptr<JOVVideoViewDelegate> m_delegate;
    bool m_isPush;
    std::shared_ptr<platform::ui::ScrollView> m_scrollView;
    std::shared_ptr<JOVVideoControlView> m_topView;
    std::shared_ptr<JOVVideoControlView> m_ctrView;
    std::shared_ptr<JOVVideoControlView> m_btmView;
    int m_pagesInUse { 3 };
    // The page height the content was last sized for; a new height keeps the page in view.
    double m_laidOutHeight { 0 };
    bool m_relayingOut { false };

    std::vector<JOVVideoListsModel> m_videos;
    std::int64_t m_index { 0 };
    std::int64_t m_currentPlayIndex { 0 };
    std::string m_currentPlayId;
    std::shared_ptr<JOVVideoControlView> m_currentPlayView;
    JOVVideoListsModel m_model;
    std::shared_ptr<JOVVideoPlayerTools> m_player;
    std::int64_t m_playerIndex { 0 };
    bool m_isPlayingBeforeScroll { false };
    bool m_playerDestroyed { false };
    bool m_heldByOwner { false };
    Due m_due { Due::nothing };
    Due m_owed { Due::nothing };
    // Bumped whenever what is due changes: a call on the clock with an older ticket does nothing.
    std::uint64_t m_dueTicket { 0 };
    int m_page { 1 };

    bool m_canShowCommentsView { true };
    std::shared_ptr<platform::ui::View> m_commentView;
    std::shared_ptr<QHDanmuManager> m_danmuManager;
    std::unique_ptr<platform::core::Timer> m_timer;
    double m_countTime { -1 };
    std::function<std::uint32_t()> m_random;
    platform::core::NotificationCenter::Observation m_commentsObservation;
    std::vector<platform::core::NotificationCenter::Observation> m_appObservations;
};

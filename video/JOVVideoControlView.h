#pragma once

#include "foundation/net/OneRequestPerItem.h"
#include "foundation/ui/JOVBaseView.h"
#include "platform/core/Timer.h"
#include "video/JOVVideoControlViewDelegate.h"
#include "video/JOVVideoListsModel.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class ImageView;
class Label;
}

class JOVVideoItemButton;

// One full-screen page of the video pager: the clip's cover (the player draws the picture into it),
// the game's icon, name, type and server line, up to three tags, the "下载"/"去玩" mark, the like,
// comment and share column, and the play icon while the video waits paused. A tap on the picture
// toggles play after 0.3 s unless a second tap follows; the like goes to the server from here, the
// rest to the pager. A like whose answer was lost asks for the liked list, which says whether it was
// made; an answer shows only while the page still shows its game. Main thread only.
class JOVVideoControlView : public JOVBaseView {
public:
    // How long a single tap waits for a second one.
    static constexpr double singleTapDelay = 0.3;
    static constexpr const char* kGameGameFollowNotification = "kGameGameFollowNotification";
    static constexpr const char* followPath = "game/game_follow";

    // The type and server line of a record, and the part of it shown in orange ("" for none).
    struct TypeLine {
        std::string text;
        std::string serverText;
    };
    static TypeLine typeLineFor(const JOVVideoListsModel& model);
    // The widths of the tag slots for `tags` (at most three), each 0 for a slot left hidden.
    static std::vector<double> tagWidthsFor(const std::vector<Text>& tags);

    // `isPush`: the page of a pushed player rather than of the tab's feed.
    static std::shared_ptr<JOVVideoControlView> initWithType(bool isPush);
    explicit JOVVideoControlView(bool isPush);

    std::string className() const override { return "JOVVideoControlView"; }

    const JOVVideoListsModel& model() const { return m_model; }
    void setModel(const JOVVideoListsModel& model);
    // The like of the login stored now, after a change of login: the heart and the server's count.
    void setLiked(bool liked);

    std::weak_ptr<JOVVideoControlViewDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<JOVVideoControlViewDelegate> delegate) { m_delegate = std::move(delegate); }

    void showPlayBtn();
    void hidePlayBtn();

    // The view the player draws into.
    platform::ui::ImageView& coverImgView() const { return *m_coverImgView; }
    JOVVideoItemButton& followBtn() const { return *m_followBtn; }
    JOVVideoItemButton& commentBtn() const { return *m_commentBtn; }
    platform::ui::Button& playBtn() const { return *m_playBtn; }
    platform::ui::Label& game_type_nameLab() const { return *m_typeLab; }
    platform::ui::Label& tagLab(int slot) const { return *m_tagLabs.at(static_cast<std::size_t>(slot)); }
    platform::ui::Label& downloadLab() const { return *m_downloadLab; }

    void clickFollowBtn();
    void clickCommentBtn();
    void clickShareBtn();
    void clickDetailBtn();
    void clickPlayerStatusBtn();
    void requestForkGameGameFollow();

    // The picture's taps: one toggles play after a short wait, a second cancels it.
    bool handleTap(const platform::ui::Touch& touch) override;
    void layoutSubviews() override;

private:
    void setMainView();
    // After a like whose answer was lost: the liked list, and what it says of the game.
    void requestForkLikeOfGame(const std::string& gameId, bool likedAtTap, std::string lostMessage);
    // The game's like has turned to `liked` on the server: shown while the page shows the game, and
    // told to the liked-videos grid.
    void likeToggled(const std::string& gameId, bool liked);
    // Runs `action` on this page with the page kept alive through it.
    std::function<void()> act(void (JOVVideoControlView::*action)());

    bool m_isPush;
    JOVVideoListsModel m_model;
    std::weak_ptr<JOVVideoControlViewDelegate> m_delegate;
    double m_downloadLabWH;
    std::vector<double> m_tagWidths;

    std::shared_ptr<platform::ui::ImageView> m_coverImgView;
    std::shared_ptr<JOVVideoItemButton> m_followBtn;
    std::shared_ptr<JOVVideoItemButton> m_commentBtn;
    std::shared_ptr<JOVVideoItemButton> m_shareBtn;
    std::shared_ptr<platform::ui::Button> m_playBtn;
    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
    std::shared_ptr<platform::ui::Label> m_nameLab;
    std::shared_ptr<platform::ui::Label> m_typeLab;
    std::vector<std::shared_ptr<platform::ui::Label>> m_tagLabs;
    std::shared_ptr<platform::ui::Label> m_downloadLab;
    std::shared_ptr<platform::ui::Button> m_detailBtn;
    // The single taps waiting out their 0.3 s; a second tap drops them all.
    std::vector<std::unique_ptr<platform::core::Timer>> m_pendingTaps;
    // A like per game: the page, refilled by a swipe, likes the next video's game while the last
    // one's answer is on its way.
    OneRequestPerItem m_followRequests;
};

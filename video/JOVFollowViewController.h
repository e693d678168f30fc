#pragma once

#include "foundation/ui/JOVBaseViewController.h"
#include "video/JOVVideoListsModel.h"
#include "video/JOVVideoViewDelegate.h"
#include "video/LikedGamesFollower.h"

#include <cstdint>
#include <memory>
#include <vector>

class JOVVideoView;

// The full-screen player of the liked videos: the list it was given, from the tapped video on, in a
// pager of its own that plays every video at once, with an image back button over it. It plays while
// in view, and gives up its player when it goes. Share opens the game's share sheet, detail the game's
// page; a like is sent by the page itself. Bullet comments start shown, whatever the tab's button
// shows. The status bar shows light over its black bar. The hearts follow the login: a change of login
// turns them off at once and on for the new login's liked games. Main thread only.
class JOVFollowViewController : public JOVBaseViewController, public JOVVideoViewDelegate {
public:
    ~JOVFollowViewController() override;

    std::string className() const override { return "JOVFollowViewController"; }

    // Set before the push.
    void setDataArr(std::vector<JOVVideoListsModel> list) { m_dataArr = std::move(list); }
    void setIndex(std::int64_t index) { m_index = index; }
    const std::vector<JOVVideoListsModel>& dataArr() const { return m_dataArr; }
    std::int64_t index() const { return m_index; }

    // Made on first use.
    JOVVideoView& videoView();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Light over the black bar: the window has turned light again as the video tab went.
    platform::ui::StatusBarStyle preferredStatusBarStyle() const override { return platform::ui::StatusBarStyle::lightContent; }

    void videoViewDidClickShare(JOVVideoView& view, const JOVVideoListsModel& model) override;
    void videoViewDidClickDetail(JOVVideoView& view, const JOVVideoListsModel& model) override;

private:
    void setMainView();

    std::vector<JOVVideoListsModel> m_dataArr;
    std::int64_t m_index { 0 };
    std::shared_ptr<JOVVideoView> m_videoView;
    std::unique_ptr<LikedGamesFollower> m_likes;
};

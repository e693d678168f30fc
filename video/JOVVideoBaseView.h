#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/ui/JOVBaseView.h"
#include "platform/core/NotificationCenter.h"
#include "video/JOVVideoListsModel.h"
#include "video/JOVVideoViewDelegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JOVVideoView;

// The recommend feed of the video tab: the operator's game videos, ten a page, in a full-screen
// pager. It loads page 1 when made, and page 1 again or the next page when its own pager asks; a
// reply to page 1 replaces the list, a later page's is appended, and the pager lays the list out
// again at the position it asked from. While a page is on its way, the pager's notices ask for no
// other next page and for that page not again (page 1 still starts the list over). An empty list
// shows a notice over the pager, emptied, which a pull asks for page 1 again. Share opens the invitation page, detail the game's page. Nothing is said
// of a failed load. Main thread only.
class JOVVideoBaseView : public JOVBaseView, public JOVVideoViewDelegate {
public:
    static constexpr const char* listPath = "game/video_list";
    static constexpr const char* emptyText = "暂时没有游戏视频哦~";

    // The feed at the size of the screen.
    static std::shared_ptr<JOVVideoBaseView> init();
    JOVVideoBaseView();

    std::string className() const override { return "JOVVideoBaseView"; }

    JOVVideoView& videoView();
    platform::ui::View& emptyView() const { return *m_emptyView; }
    const std::string& page() const { return m_page; }
    std::int64_t currentPlayIndex() const { return m_currentPlayIndex; }
    const std::vector<JOVVideoListsModel>& itemsMutListArr() const { return m_items; }

    void requestForkGameVideoList();
    // `requestedPage` is the page its request asked for.
    void setRequestDataWithData(const nlohmann::json& reply, const std::string& requestedPage);

    void pause();
    void resume();
    void destoryPlayer();

    void statuskCenterModelInfoChange(const platform::core::Notification& notice) override;
    void videoViewDidClickShare(JOVVideoView& view, const JOVVideoListsModel& model) override;
    void videoViewDidClickDetail(JOVVideoView& view, const JOVVideoListsModel& model) override;

private:
    void setMainView();
    void statuskReloadWithScrollViewDidEnd(const platform::core::Notification& notice);

    std::shared_ptr<JOVVideoView> m_videoView;
    std::shared_ptr<platform::ui::View> m_emptyView;
    std::string m_page { "1" };
    std::int64_t m_currentPlayIndex { 0 };
    std::vector<JOVVideoListsModel> m_items;
    // Each request for page 1 starts the list over: replies to what was asked before it are dropped.
    NewestRequest m_listStarts;
    NewestRequest::Ticket m_listTicket { 0 };
    // Every request, and the page of the newest: while it is on its way, the pager's notices ask
    // nothing more.
    NewestRequest m_requests;
    std::string m_pageOnItsWay;
    platform::core::NotificationCenter::Observation m_reloadObservation;
};

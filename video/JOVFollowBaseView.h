#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/ui/JOVBaseView.h"
#include "platform/core/NotificationCenter.h"
#include "video/JOVVideoListsModel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace platform::ui {
class CollectionView;
}

// The video tab's "点赞" page: the videos of the games the user likes, as a two-column grid of covers,
// from "game/follow_list" in one request. It asks when made, on every pull (down or up) unless the list
// is on its way already, whenever a like is toggled on any video page, and when a login is stored or
// removed (the list is the user's: a
// log-out must not leave the last user's likes shown, nor a login the empty list of nobody); each reply
// replaces the whole list, and only the reply to the newest request counts, so a late one cannot bring
// back a list without the newest like. A failed or empty reply shows the empty notice over the emptied
// grid, silently; the grid stays, so a pull can always ask again. A tap on a cover opens the
// full-screen player over the whole list at that video. Main thread only.
class JOVFollowBaseView : public JOVBaseView {
public:
    static constexpr const char* listPath = "game/follow_list";
    static constexpr const char* emptyText = "暂时没有喜欢的视频哦~";
    static constexpr const char* cellIdentifier = "JOVFollowBaseViewCell";

    explicit JOVFollowBaseView(platform::ui::Rect frame = {});

    std::string className() const override { return "JOVFollowBaseView"; }

    platform::ui::CollectionView& collectionView() const { return *m_collectionView; }
    platform::ui::View& emptyView() const { return *m_emptyView; }
    const std::vector<JOVVideoListsModel>& itemsMutListArr() const { return m_items; }

    void requestForkGameFollowLists();
    void setRequestDataWithData(const nlohmann::json& reply);
    void statusCenterkGameGameFollowNotification();

    // A new user record alone does not reload the list.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }

private:
    void setMainView();
    void makeEmptyView();
    void didSelectItem(int item);
    // A pull: the list again, unless it is on its way.
    void pullForList();

    std::shared_ptr<platform::ui::CollectionView> m_collectionView;
    std::shared_ptr<platform::ui::View> m_emptyView;
    std::vector<JOVVideoListsModel> m_items;
    NewestRequest m_requests;
    platform::core::NotificationCenter::Observation m_followObservation;
    platform::core::NotificationCenter::Observation m_loginObservation;
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/ui/JOVBaseView.h"
#include "home/JOVTabGameServerModel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class CollectionView;
class Label;
} // namespace platform::ui

// Today's servers ("今日开服"): one request, unpaged, whose reply the server groups by opening time;
// a section per group, headed by its time, two game tiles a row. A tap opens the game's detail page.
//
// It asks when built, on a pull-down and when the content mode changes. Every reply is applied
// whatever its code and shows no message, but only the reply to the newest request: an earlier
// request's reply that comes late (another mode's servers) is dropped. Main thread only.
class JOVTabGameServer1ListView : public JOVBaseView {
public:
    static constexpr char listPath[] = "game/server_list";
    static constexpr char emptyText[] = "暂无区服";

    explicit JOVTabGameServer1ListView(platform::ui::Rect frame = {});

    std::string className() const override { return "JOVTabGameServer1ListView"; }

    void requestForkGameServerList();
    // Replaces the groups with those of the reply; malformed groups and servers are skipped.
    void setRequestDataWithData(const nlohmann::json& reply);

    void statuskCenterModelInfoChange(const platform::core::Notification& notice) override;
    // Today's servers do not depend on who is logged in.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }

    const std::vector<std::string>& timeMutListArr() const { return m_timeMutListArr; }
    const std::vector<std::vector<JOVTabGameServerModel>>& itemsMutListArr() const { return m_itemsMutListArr; }
    const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return m_collectionView; }
    const std::shared_ptr<platform::ui::Label>& emptyLab() const { return m_emptyLab; }

private:
    void setMainView();
    void didSelectItem(int section, int item);

    std::vector<std::string> m_timeMutListArr;
    std::vector<std::vector<JOVTabGameServerModel>> m_itemsMutListArr;
    std::shared_ptr<platform::ui::CollectionView> m_collectionView;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
    NewestRequest m_requests;
    // Stands for this view in its requests' blocks: the first request leaves while the view is still
    // being made, before there is a weak pointer to it to hand out.
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

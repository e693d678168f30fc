#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/ui/JOVBaseView.h"
#include "home/JOVWelfareListModel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace platform::ui {
class CollectionView;
class Label;
} // namespace platform::ui

// The game tab's "折扣" page: a two-column grid of cards, one per game with recharge offers, from
// "game/discount_game", or "暂无折扣" when there is none. It asks when built, on a pull-down and when
// the content mode changes; every reply replaces the list, a failed one with nothing, and a tap on a
// card opens the game's detail page. Only the reply to the newest request counts: an older one that
// arrives late must not bring back the other mode's games.
class JOVTabGameDiscountView : public JOVBaseView {
public:
    static constexpr char listPath[] = "game/discount_game";
    static constexpr char emptyText[] = "暂无折扣";

    explicit JOVTabGameDiscountView(platform::ui::Rect frame = {});
    std::string className() const override { return "JOVTabGameDiscountView"; }

    std::shared_ptr<platform::ui::CollectionView> collectionView;
    std::shared_ptr<platform::ui::Label> emptyLab;
    std::vector<JOVWelfareListModel> dataListArr;

    void requestForkGameDiscountGame();
    void setRequestDataWithData(const nlohmann::json& reply);

    void statuskCenterModelInfoChange(const platform::core::Notification&) override;
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }

private:
    void setMainView();
    void didSelectItem(int item);

    NewestRequest m_requests;
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

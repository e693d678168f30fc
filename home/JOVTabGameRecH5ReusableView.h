#pragma once

#include "home/JOVRecGameListsModel.h"
#include "platform/ui/CollectionReusableView.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class Label;
}
class GameNameStrip;

// The H5 games section "精品游戏推荐", drawn entirely by the section's header: for now the section's
// card with a row of the games' names (its game cards come with the H5 grid). A tap reports the
// game's index; the feed opens it.
class JOVTabGameRecH5ReusableView : public platform::ui::CollectionReusableView {
public:
    static constexpr char emptyText[] = "暂无推荐";

    JOVTabGameRecH5ReusableView();

    std::string className() const override { return "JOVTabGameRecH5ReusableView"; }

    // An empty list shows the empty text and keeps the games it had.
    void setTabJOVTabGameRecH5ReusableViewWithArr(const std::vector<JOVRecGameListsModel>& games);
    void setBlock(std::function<void(int index)> block) { m_block = std::move(block); }

private:
    std::shared_ptr<GameNameStrip> m_list;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
    std::function<void(int)> m_block;
};

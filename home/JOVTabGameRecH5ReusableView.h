#pragma once

#include "home/JOVRecGameListsModel.h"
#include "platform/ui/CollectionReusableView.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class CollectionView;
class Label;
} // namespace platform::ui

// The H5 games section "精品游戏推荐", drawn entirely by the section's header: a white shadowed
// card with its title over one sideways-scrolling row of game cards, 300 px each, without gaps. A
// tap reports the card's index; the feed opens that game.
class JOVTabGameRecH5ReusableView : public platform::ui::CollectionReusableView {
public:
    static constexpr char emptyText[] = "暂无推荐";

    JOVTabGameRecH5ReusableView();

    std::string className() const override { return "JOVTabGameRecH5ReusableView"; }

    // Entries show in the row; an empty list shows the empty text instead and keeps, hidden, the
    // entries the row had.
    void setTabJOVTabGameRecH5ReusableViewWithArr(const std::vector<JOVRecGameListsModel>& games);
    void setBlock(std::function<void(int index)> block) { m_block = std::move(block); }

    const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return m_collectionView; }
    const std::vector<JOVRecGameListsModel>& itemsMutListArr() const { return m_itemsMutListArr; }
    const std::shared_ptr<platform::ui::Label>& emptyLab() const { return m_emptyLab; }

private:
    void setMainView();

    std::shared_ptr<platform::ui::CollectionView> m_collectionView;
    std::vector<JOVRecGameListsModel> m_itemsMutListArr;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
    std::function<void(int)> m_block;
};

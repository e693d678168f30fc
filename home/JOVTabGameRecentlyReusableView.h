#pragma once

#include "home/JOVRecGameListsModel.h"
#include "platform/ui/CollectionReusableView.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class CollectionView;
}

// The recently played H5 games "最近在玩", drawn entirely by the section's header: a sideways
// strip of the games' icons and names, 234 px each. A tap reports the game's index; the feed asks
// for a login or starts the game.
class JOVTabGameRecentlyReusableView : public platform::ui::CollectionReusableView {
public:
    JOVTabGameRecentlyReusableView();

    std::string className() const override { return "JOVTabGameRecentlyReusableView"; }

    void setTabGameRecentlyReusableViewWithArr(const std::vector<JOVRecGameListsModel>& games);
    void setBlock(std::function<void(int index)> block) { m_block = std::move(block); }

    const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return m_collectionView; }
    const std::vector<JOVRecGameListsModel>& itemsMutListArr() const { return m_itemsMutListArr; }

private:
    std::shared_ptr<platform::ui::CollectionView> m_collectionView;
    std::vector<JOVRecGameListsModel> m_itemsMutListArr;
    std::function<void(int)> m_block;
};

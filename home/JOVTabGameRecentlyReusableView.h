#pragma once

#include "home/JOVRecGameListsModel.h"
#include "platform/ui/CollectionReusableView.h"

#include <functional>
#include <memory>
#include <vector>

class GameNameStrip;

// The recently played H5 games "最近在玩", drawn entirely by the section's header: for now a row of
// the games' names (their icons come with the strip's own items). A tap reports the game's index;
// the feed asks for a login or starts the game.
class JOVTabGameRecentlyReusableView : public platform::ui::CollectionReusableView {
public:
    JOVTabGameRecentlyReusableView();

    std::string className() const override { return "JOVTabGameRecentlyReusableView"; }

    void setTabGameRecentlyReusableViewWithArr(const std::vector<JOVRecGameListsModel>& games);
    void setBlock(std::function<void(int index)> block) { m_block = std::move(block); }

private:
    std::shared_ptr<GameNameStrip> m_list;
    std::function<void(int)> m_block;
};

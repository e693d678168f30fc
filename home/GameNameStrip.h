#pragma once

#include "home/JOVRecGameListsModel.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>
#include <vector>

// A sideways row of game names, one tappable title each, reporting the tapped game's index: what
// the H5 grid and the recently-played strip show until their game cards come.
class GameNameStrip : public platform::ui::ScrollView {
public:
    GameNameStrip();

    std::string className() const override { return "GameNameStrip"; }

    void setGames(const std::vector<JOVRecGameListsModel>& games, double itemWidth);
    std::function<void(int index)> onTapIndex;
};

#pragma once

#include "home/JOVRecGameListsModel.h"
#include "home/PagedGameList.h"

#include <memory>
#include <string>
#include <vector>

// One ranking ("type" "1" to "4"), ten games a page: the first three on the podium, every further
// game a numbered row from "NO.4". A tap on either opens the game's detail page by the ranking's
// "id". Main thread only.
class JOVTabGameRankListsView : public PagedGameList<JOVRecGameListsModel> {
public:
    static constexpr char listPath[] = "game/rank_list";
    static constexpr char emptyText[] = "暂无排行";
    static constexpr char cellIdentifier[] = "JOVTabGameRankViewCell";
    static constexpr char headerIdentifier[] = "ZHTabGameRankReusableView";
    // Games on the podium.
    static constexpr std::size_t podiumPlaces = 3;

    // Asks for the first page at once.
    static std::shared_ptr<JOVTabGameRankListsView> initWithFrame(platform::ui::Rect frame, const std::string& type);

    using PagedGameList::PagedGameList;

    std::string className() const override { return "JOVTabGameRankListsView"; }

    const std::vector<JOVRecGameListsModel>& itemsMutListArr() const { return records(); }

    // Opens the detail page of entry `index`; an index outside the list does nothing.
    void clickToGameDetailWithIndex(int index);

private:
    void setMainView(const std::string& type);
};

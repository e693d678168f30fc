#pragma once

#include "mine/JOVMyCollectGameModel.h"
#include "mine/MyGamesDeletablePage.h"
#include "platform/ui/IndexPath.h"

#include <memory>
#include <vector>

namespace platform::ui {
class CollectionView;
}

// "我的收藏" of my games: the collected games by day, a header with the day over four games to a line;
// a tap opens a game's detail page (in delete mode too); in delete mode a choice mark per game and
// the bar to delete the chosen ones. The page asks "user/my_collect_game" as soon as it is made.
class JOVMyCollectionView : public MyGamesDeletablePage {
public:
    static constexpr const char* listPath = "user/my_collect_game";
    static constexpr const char* deletePath = "user/delete_collect_game";
    // A choice mark's tag: (day + 1) x 10000 + the game's place in its day.
    static constexpr int tagPerDay = 10000;

    // Builds the page and sends its first list request.
    static std::shared_ptr<JOVMyCollectionView> initWithFrame(platform::ui::Rect frame);

    explicit JOVMyCollectionView(platform::ui::Rect frame);
    std::string className() const override { return "JOVMyCollectionView"; }

    std::shared_ptr<platform::ui::CollectionView> collectionView;
    // The days, in the reply's order.
    std::vector<JOVMyCollectGameModel> dataArr;

    void requestForkUserMyCollectGame() { requestList(); }
    // Any reply: an array in "data" gives one day per element, anything else none; nothing chosen.
    void setRequestDataWithData(const nlohmann::json& reply) override;
    // A game's choice mark, its day and place in its tag; a tag outside the games does nothing.
    void clickChooseBtn(platform::ui::Button& button);

    // The size of a game's item on a screen `screenWidth` wide: four to a line.
    static platform::ui::Size gameItemSize(double screenWidth);

private:
    void setMainView();
    void placeListForDeleteMode(bool isDelete) override;
    std::vector<std::vector<Text>> recordIds() const override;
    void reloadList() override;
    void didSelectItem(platform::ui::IndexPath path);
};

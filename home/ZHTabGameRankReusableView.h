#pragma once

#include "home/JOVRecGameListsModel.h"
#include "platform/ui/CollectionReusableView.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace platform::ui

// The podium over a ranking: a blue gradient card holding three columns, place 2 on the left, place
// 1 raised in the middle, place 3 on the right, each with its badge, round icon, plate, name and a
// status mark that never acts. A tap anywhere on a column reports the index of its game in the list
// (0 for place 1, 1 for place 2, 2 for place 3).
class ZHTabGameRankReusableView : public platform::ui::CollectionReusableView {
public:
    // What one place of the podium is made of; index 0 is place 1.
    struct Place {
        std::shared_ptr<platform::ui::View> baseView;
        std::shared_ptr<platform::ui::ImageView> imgView;
        std::shared_ptr<platform::ui::Label> game_nameLab;
        std::shared_ptr<platform::ui::Button> downloadBtn;
        std::shared_ptr<platform::ui::Button> detailBtn;
    };

    ZHTabGameRankReusableView();

    std::string className() const override { return "ZHTabGameRankReusableView"; }

    // Fills place p from entry p - 1; a place without an entry is hidden.
    void setTabGameRankReusableViewWithArr(const std::vector<JOVRecGameListsModel>& list);
    void setBlock(std::function<void(int index)> block) { m_block = std::move(block); }
    void clickDownloadBtn(platform::ui::Button& button);

    // Lays a linear gradient over the view, from the lower left to the upper right.
    static void createBackColor(platform::ui::View& view, platform::graphics::Color from, platform::graphics::Color to);

    const Place& place(std::size_t index) const { return m_places.at(index); }
    const std::shared_ptr<platform::ui::View>& card() const { return m_card; }

private:
    void setMainView();
    void fillPlace(Place& place, const JOVRecGameListsModel& game);

    std::function<void(int)> m_block;
    std::vector<JOVRecGameListsModel> m_modelArr;
    std::shared_ptr<platform::ui::View> m_card;
    std::array<Place, 3> m_places;
};

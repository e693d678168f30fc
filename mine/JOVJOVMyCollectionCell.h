#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui

// An item of the collection grid: the game's icon over its name, a choice mark over the icon's
// corner in delete mode; or, alone in an empty collection, "~空空如也~". All four views are made with
// the item; the grid shows, hides and fills them.
class JOVJOVMyCollectionCell : public platform::ui::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "JOVJOVMyCollectionCell";
    static constexpr const char* emptyText = "~空空如也~";

    JOVJOVMyCollectionCell();
    std::string className() const override { return "JOVJOVMyCollectionCell"; }

    std::shared_ptr<platform::ui::ImageView> iconImgView;
    std::shared_ptr<platform::ui::Label> game_nameLab;
    std::shared_ptr<platform::ui::Button> chooseBtn;
    std::shared_ptr<platform::ui::Label> emptyLab;
};

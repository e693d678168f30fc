#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui
struct JOVVideoListsModel;

// A cover of the liked-videos grid: the video's cover picture, the game's name, and its type with how
// many play it (an H5 game) or downloaded it (any other).
class JOVFollowBaseViewCell : public platform::ui::CollectionViewCell {
public:
    JOVFollowBaseViewCell();

    std::string className() const override { return "JOVFollowBaseViewCell"; }

    void setTabGameDiscountCellWithModel(const JOVVideoListsModel& model);

    const platform::ui::ImageView& iconImgView() const { return *m_iconImgView; }
    const platform::ui::Label& game_nameLab() const { return *m_gameNameLab; }
    const platform::ui::Label& game_type_nameLab() const { return *m_gameTypeNameLab; }

private:
    void setMainView();

    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
    std::shared_ptr<platform::ui::Label> m_gameNameLab;
    std::shared_ptr<platform::ui::Label> m_gameTypeNameLab;
};

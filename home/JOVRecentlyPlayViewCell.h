#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui
struct JOVRecGameListsModel;

// One recently played game of the strip: its icon over its name, 234 x 220 px.
class JOVRecentlyPlayViewCell : public platform::ui::CollectionViewCell {
public:
    JOVRecentlyPlayViewCell();

    std::string className() const override { return "JOVRecentlyPlayViewCell"; }

    void setTabRecentlyPlayCellWithModel(const JOVRecGameListsModel& model);

    const std::shared_ptr<platform::ui::ImageView>& iconView() const { return m_iconView; }
    const std::shared_ptr<platform::ui::Label>& game_nameLab() const { return m_gameNameLab; }

private:
    std::shared_ptr<platform::ui::ImageView> m_iconView;
    std::shared_ptr<platform::ui::Label> m_gameNameLab;
};

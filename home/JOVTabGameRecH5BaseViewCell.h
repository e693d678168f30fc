#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui
struct JOVRecGameListsModel;

// One card of the H5 games' row: the game's icon, its name and its first tag in a grey pill, on a
// small shadowed white card. 300 x 400 px; the row puts the cards side by side without gaps.
class JOVTabGameRecH5BaseViewCell : public platform::ui::CollectionViewCell {
public:
    // A tag longer than this shows only its first characters, without an ellipsis.
    static constexpr std::size_t tagLimit = 8;

    JOVTabGameRecH5BaseViewCell();

    std::string className() const override { return "JOVTabGameRecH5BaseViewCell"; }

    void setTabGameRecH5ViewCellWithModel(const JOVRecGameListsModel& model);

    const std::shared_ptr<platform::ui::ImageView>& iconView() const { return m_iconView; }
    const std::shared_ptr<platform::ui::Label>& game_nameLab() const { return m_gameNameLab; }
    const std::shared_ptr<platform::ui::Label>& tagLab() const { return m_tagLab; }

private:
    void setMainView();

    std::shared_ptr<platform::ui::ImageView> m_iconView;
    std::shared_ptr<platform::ui::Label> m_gameNameLab;
    std::shared_ptr<platform::ui::Label> m_tagLab;
};

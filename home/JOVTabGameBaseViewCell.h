#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>

namespace platform::ui {
class ImageView;
}
struct JOVSlideScrollModel;

// The advert row placed into the hot and new games: the advert's picture, rounded, in the white card.
class JOVTabGameBaseViewCell : public platform::ui::CollectionViewCell {
public:
    JOVTabGameBaseViewCell();

    std::string className() const override { return "JOVTabGameBaseViewCell"; }

    void setTabGameBaseViewCellWithModel(const JOVSlideScrollModel& model);

    const platform::ui::ImageView& advImgView() const { return *m_advImgView; }

private:
    std::shared_ptr<platform::ui::ImageView> m_advImgView;
};

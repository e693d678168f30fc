#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui

// A row of a game's rebate page: a star and one offer's text, or, as the page's only row when the
// game has no offer, "该游戏暂无福利". The page fills it; the views are made on first use.
class JOVGameRebateCell : public JOVBaseCell {
public:
    static constexpr char reuseIdentifier[] = "JOVGameRebateCell";

    explicit JOVGameRebateCell(std::string identifier = reuseIdentifier)
        : JOVBaseCell(std::move(identifier))
    {
    }
    std::string className() const override { return "JOVGameRebateCell"; }

    platform::ui::ImageView& iconImgView();
    platform::ui::Label& titleLab();
    platform::ui::Label& emptyLab();

private:
    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
    std::shared_ptr<platform::ui::Label> m_titleLab;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
};

#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui

// A row of the account settings: the title at the left, a text or the avatar at the right, the arrow,
// the hairline under it, or the log-out button across the row. Each part is made on first access;
// the settings screen sets every part at each filling, so a reused row keeps nothing of its last one.
class JOVAccountSetCell : public JOVBaseCell {
public:
    static constexpr const char* reuseIdentifier = "JOVAccountSetCell";

    JOVAccountSetCell();
    std::string className() const override { return "JOVAccountSetCell"; }

    platform::ui::Label& leftTitleLab();
    platform::ui::Label& rightTitleLab();
    platform::ui::ImageView& arrowImgView();
    platform::ui::ImageView& headImgView();
    platform::ui::View& lineView();
    platform::ui::Button& exitBtn();

private:
    std::shared_ptr<platform::ui::Label> m_leftTitleLab;
    std::shared_ptr<platform::ui::Label> m_rightTitleLab;
    std::shared_ptr<platform::ui::ImageView> m_arrowImgView;
    std::shared_ptr<platform::ui::ImageView> m_headImgView;
    std::shared_ptr<platform::ui::View> m_lineView;
    std::shared_ptr<platform::ui::Button> m_exitBtn;
};

#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui

// The one row type of a gift pack's page: the header row (picture, name, share left, "领取"), the code
// row (the grey bar with "激活码：" and "复制") or a text block. Each subview is made, styled, added
// and placed on first access, in any order; the page touches all of them on every fill, hides them
// and shows what the row needs.
class JOVGiftDetailCell : public JOVBaseCell {
public:
    static constexpr const char* reuseIdentifier = "JOVGiftDetailCell";

    JOVGiftDetailCell();
    std::string className() const override { return "JOVGiftDetailCell"; }

    platform::ui::ImageView& iconView();
    platform::ui::Label& nameLab();
    platform::ui::Label& remain_numLab();
    platform::ui::Button& receiveBtn();
    platform::ui::View& baseView();
    platform::ui::Label& noviceLab();
    platform::ui::Button& copyyBtn();
    // Any number of lines; the page sets its height for each block.
    platform::ui::Label& contentLab();

    // All eight, hidden.
    void hideAll();
    // The block label's height, centred in the row.
    void setContentHeight(double height);

private:
    std::shared_ptr<platform::ui::ImageView> m_iconView;
    std::shared_ptr<platform::ui::Label> m_nameLab;
    std::shared_ptr<platform::ui::Label> m_remain_numLab;
    std::shared_ptr<platform::ui::Button> m_receiveBtn;
    std::shared_ptr<platform::ui::View> m_baseView;
    std::shared_ptr<platform::ui::Label> m_noviceLab;
    std::shared_ptr<platform::ui::Button> m_copyyBtn;
    std::shared_ptr<platform::ui::Label> m_contentLab;
};

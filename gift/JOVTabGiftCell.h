#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// A row of the gift list: a grey panel with the pack's name, its contents and the claim-or-copy
// button, or, when the list has no game at all, only "~暂无礼包~". The list fills it and takes the
// button's taps; each subview is made, styled, added and placed on first access, in any order.
class JOVTabGiftCell : public JOVBaseCell {
public:
    static constexpr const char* reuseIdentifier = "JOVTabGiftCell";
    static constexpr const char* emptyText = "~暂无礼包~";

    JOVTabGiftCell();
    std::string className() const override { return "JOVTabGiftCell"; }

    platform::ui::View& baseView();
    platform::ui::Label& gift_nameLab();
    platform::ui::Label& contentLab();
    platform::ui::Button& receiveBtn();
    platform::ui::Label& emptyLab();

private:
    std::shared_ptr<platform::ui::View> m_baseView;
    std::shared_ptr<platform::ui::Label> m_gift_nameLab;
    std::shared_ptr<platform::ui::Label> m_contentLab;
    std::shared_ptr<platform::ui::Button> m_receiveBtn;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
};

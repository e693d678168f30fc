#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui

struct JOVMyGiftListsModel;

// One row of a page of my gifts: a claimed gift (icon, "game and gift" title, validity, the grey code
// bar with "复制"), an expired one (icon, title, validity, "删除") or the empty list's "~空空如也~".
// Each subview is made and added on first access; each fill first hides all of them and then shows
// what the row needs, so a reused row never shows what it showed before.
class JOVMyGiftListsCell : public JOVBaseCell {
public:
    static constexpr const char* reuseIdentifier = "JOVMyGiftListsCell";
    static constexpr const char* emptyText = "~空空如也~";

    JOVMyGiftListsCell();
    std::string className() const override { return "JOVMyGiftListsCell"; }

    platform::ui::ImageView& iconImgView();
    platform::ui::Label& game_nameLab();
    platform::ui::Label& timeLab();
    platform::ui::View& baseView();
    platform::ui::Label& noviceLab();
    platform::ui::Button& copyyBtn();
    platform::ui::Button& deleteBtn();
    platform::ui::Label& emptyLab();

    void showEmpty();
    // A claimed gift; "复制" carries the row as its tag.
    void showReceived(const JOVMyGiftListsModel& gift, int row);
    // An expired gift; "删除" carries the row as its tag.
    void showOverdue(const JOVMyGiftListsModel& gift, int row);

private:
    void hideAll();
    void showGift(const JOVMyGiftListsModel& gift);

    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
    std::shared_ptr<platform::ui::Label> m_game_nameLab;
    std::shared_ptr<platform::ui::Label> m_timeLab;
    std::shared_ptr<platform::ui::View> m_baseView;
    std::shared_ptr<platform::ui::Label> m_noviceLab;
    std::shared_ptr<platform::ui::Button> m_copyyBtn;
    std::shared_ptr<platform::ui::Button> m_deleteBtn;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
};

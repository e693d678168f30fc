#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class ImageView;
class Label;
}

struct JOVBindBalanceModel;

// One row of the bound coins: the game's icon and name and its coins in orange over a grey line; or
// the empty list's "~空空如也~" below the row. Each subview is made on first access; each fill sets
// every one of them, so a row that showed a game shows nothing of it as the placeholder.
class JOVBingBalanceCell : public JOVBaseCell {
public:
    static constexpr const char* reuseIdentifier = "JOVBingBalanceCell";
    static constexpr const char* emptyText = "~空空如也~";

    JOVBingBalanceCell();
    std::string className() const override { return "JOVBingBalanceCell"; }

    platform::ui::ImageView& iconImgView();
    platform::ui::Label& game_nameLab();
    platform::ui::Label& bind_balanceLab();
    platform::ui::View& lineView();
    platform::ui::Label& emptyLab();

    void showGame(const JOVBindBalanceModel& game);
    void showEmpty();

private:
    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
    std::shared_ptr<platform::ui::Label> m_game_nameLab;
    std::shared_ptr<platform::ui::Label> m_bind_balanceLab;
    std::shared_ptr<platform::ui::View> m_lineView;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
};

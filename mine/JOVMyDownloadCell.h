#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>
#include <string>

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui

struct JOVMyGameListModel;

// The row of the recently played and the cloud-game lists: the icon, the name and a second line, a
// choice mark over the icon's corner in delete mode, "开始云游" on a cloud row; or the empty list's
// "~空空如也~". Each subview is made on first access, so one that a list never touches never
// exists. Every fill first hides what exists and then shows what the row needs, so a reused row
// never keeps what it showed before.
class JOVMyDownloadCell : public JOVBaseCell {
public:
    static constexpr const char* reuseIdentifier = "JOVMyDownloadCell";
    static constexpr const char* emptyText = "~空空如也~";

    JOVMyDownloadCell();
    std::string className() const override { return "JOVMyDownloadCell"; }

    platform::ui::ImageView& iconImgView();
    platform::ui::Label& game_nameLab();
    platform::ui::Label& featuresLab();
    platform::ui::Button& chooseBtn();
    platform::ui::View& lineView();
    platform::ui::Label& emptyLab();
    platform::ui::Button& yunGameBtn();

    void showEmpty();
    // A game with `secondLine` under its name (an empty text hides the line). The choice mark and
    // "开始云游" stay hidden; the list shows them when it needs them.
    void showGame(const JOVMyGameListModel& game, const std::string& secondLine);

private:
    void hideAll();

    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
    std::shared_ptr<platform::ui::Label> m_game_nameLab;
    std::shared_ptr<platform::ui::Label> m_featuresLab;
    std::shared_ptr<platform::ui::Button> m_chooseBtn;
    std::shared_ptr<platform::ui::View> m_lineView;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
    std::shared_ptr<platform::ui::Button> m_yunGameBtn;
};

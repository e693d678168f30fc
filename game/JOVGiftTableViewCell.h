#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <functional>
#include <memory>

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// A row of the "礼包" tab of a game's detail page: a grey card with the pack's name, the share of
// codes left, its contents, the instructions button and the claim button. The page fills it; the
// views are made on first use. Both buttons carry the row's index as their tag and hand themselves
// to the page's actions.
class JOVGiftTableViewCell : public JOVBaseCell {
public:
    static constexpr char reuseIdentifier[] = "JOVGiftTableViewCell";
    using ButtonAction = std::function<void(platform::ui::Button& sender)>;

    explicit JOVGiftTableViewCell(std::string identifier = reuseIdentifier)
        : JOVBaseCell(std::move(identifier))
    {
    }
    std::string className() const override { return "JOVGiftTableViewCell"; }

    // Set by the page when it makes the cell.
    ButtonAction onDesribe;
    ButtonAction onReceive;

    platform::ui::View& baseView();
    platform::ui::Label& giftbag_nameLab();
    platform::ui::Label& remain_numLab();
    platform::ui::Button& desribeBtn();
    platform::ui::Label& digestLab();
    platform::ui::Button& receiveBtn();
    platform::ui::Label& emptyLab();

private:
    std::shared_ptr<platform::ui::View> m_baseView;
    std::shared_ptr<platform::ui::Label> m_giftbagNameLab;
    std::shared_ptr<platform::ui::Label> m_remainNumLab;
    std::shared_ptr<platform::ui::Button> m_desribeBtn;
    std::shared_ptr<platform::ui::Label> m_digestLab;
    std::shared_ptr<platform::ui::Button> m_receiveBtn;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
};

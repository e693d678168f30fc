#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <memory>
#include <vector>

namespace platform::ui {
class Button;
class ScrollView;
} // namespace platform::ui

class JOVMyGiftListsView;

// My gifts: the title buttons "已领取" and "已过期" in the bar over two pages side by side, the
// claimed gifts and the expired ones (JOVMyGiftListsView). Only the title buttons turn the page. Its
// openers check the login; the screen never does.
class JOVMyGiftVC : public JOVBaseViewController {
public:
    static constexpr int firstTitleTag = 100;

    std::string className() const override { return "JOVMyGiftVC"; }

    std::shared_ptr<platform::ui::ScrollView> scrollView;
    // The selected title button.
    std::shared_ptr<platform::ui::Button> selectBtn;
    // The title buttons' underlines, in button order.
    std::vector<std::shared_ptr<platform::ui::View>> lineMutArr;

    void viewDidLoad() override;

    void setMainView();
    void clickTitleTypeBtn(platform::ui::Button& button);
    // Selects the button and shows its page; the selected one again changes nothing.
    void clickTopTitleExchange(platform::ui::Button& button);
    // The page the pager came to rest on selects its title.
    void scrollViewDidEndDecelerating();

    const std::vector<std::shared_ptr<platform::ui::Button>>& titleButtons() const { return m_titleButtons; }
    const std::vector<std::shared_ptr<JOVMyGiftListsView>>& pages() const { return m_pages; }

private:
    std::vector<std::shared_ptr<platform::ui::Button>> m_titleButtons;
    std::vector<std::shared_ptr<JOVMyGiftListsView>> m_pages;
};

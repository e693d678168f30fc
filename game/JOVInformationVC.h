#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <memory>
#include <vector>

namespace platform::ui {
class Button;
class ScrollView;
} // namespace platform::ui

class InformationListView;

// The information centre: the operator's activities, notices, news and guides on four pages side
// by side, chosen by the tabs in the bar or by a swipe, with the search a tap away. All four pages
// load when the centre opens, and keep what they show while it lives.
class JOVInformationVC : public JOVBaseViewController {
public:
    static constexpr int firstTitleTag = 100;

    std::string className() const override { return "JOVInformationVC"; }

    std::shared_ptr<platform::ui::ScrollView> scrollView;
    // The selected tab.
    std::shared_ptr<platform::ui::Button> selectBtn;
    // The tabs' underlines, in tab order.
    std::vector<std::shared_ptr<platform::ui::View>> lineMutArr;

    void viewDidLoad() override;
    void setMainView();

    void clickSearchBtn();
    void clickTitleTypeBtn(platform::ui::Button& button);
    // Selects the tab and shows its page; the selected tab again changes nothing.
    void clickTopTitleExchange(platform::ui::Button& button);
    // The page the pager came to rest on selects its tab.
    void scrollViewDidEndDecelerating();

    const std::shared_ptr<platform::ui::Button>& searchBtn() const { return m_searchBtn; }
    const std::vector<std::shared_ptr<platform::ui::Button>>& titleButtons() const { return m_titleButtons; }
    const std::vector<std::shared_ptr<InformationListView>>& pages() const { return m_pages; }

private:
    std::shared_ptr<platform::ui::Button> m_searchBtn;
    std::vector<std::shared_ptr<platform::ui::Button>> m_titleButtons;
    std::vector<std::shared_ptr<InformationListView>> m_pages;
};

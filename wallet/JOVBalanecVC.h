#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <memory>
#include <vector>

namespace platform::ui {
class Button;
}

// The balance screen: platform coins and bound coins on two pages under the title buttons "平台币"
// and "绑币" in the bar. For now the bar with the page chosen by `index` selected; the pages come with
// the wallet. Its opener checks the login and sets the index before the push.
class JOVBalanecVC : public JOVBaseViewController {
public:
    // Title button i carries the tag firstTitleTag + i.
    static constexpr int firstTitleTag = 10;

    std::string className() const override { return "JOVBalanecVC"; }

    // 0 platform coins, 1 bound coins; set before the screen loads.
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // The selected title button.
    std::shared_ptr<platform::ui::Button> selectBtn;
    // The title buttons' underlines, in button order.
    std::vector<std::shared_ptr<platform::ui::View>> lineMutArr;

    void viewDidLoad() override;

    void setMainView();

    const std::vector<std::shared_ptr<platform::ui::Button>>& titleButtons() const { return m_titleButtons; }

private:
    int m_index { 0 };
    std::vector<std::shared_ptr<platform::ui::Button>> m_titleButtons;
};

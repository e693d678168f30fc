#pragma once

#include "foundation/ui/ContentModeButtons.h"
#include "foundation/ui/JOVTabBaseViewController.h"

#include <memory>

class GiftPackListView;

namespace platform::ui {
class Button;
}

// The gift list as a tab root of its own: the bar titled "礼包" with a search icon, or, when the
// server offers both kinds of game, the content-mode buttons and a search box in its place, over the
// operator's gift packs by game (GiftPackListView), whose pages and login screen go on this screen's
// own stack. It asks for the list when it loads, and again from an empty list after every change of the
// login, every save of the user record and every change of the content mode.
class JOVTabPacksVC : public JOVTabBaseViewController {
public:
    std::string className() const override { return "JOVTabPacksVC"; }

    const std::shared_ptr<GiftPackListView>& listView() const { return m_listView; }
    // The selected content-mode button; none until one is.
    platform::ui::Button* topSelectedBtn() const { return m_modeButtons.selected(); }
    const ContentModeButtons& modeButtons() const { return m_modeButtons; }

    void viewDidLoad() override;

    // A mode button: the selected one does nothing; another is selected, stored and told to every
    // screen, this one included.
    void clickTopBtn(platform::ui::Button& button);
    void clickTopH5SyBtn(platform::ui::Button& button);
    void clickSearchBtn();

    void statuskCenterUserInfoChange(const platform::core::Notification& notice) override;
    void statusCenterUserInfoChange(const platform::core::Notification& notice) override;
    void statuskCenterModelInfoChange(const platform::core::Notification& notice) override;

private:
    void setNavTopMainView();
    void setMainView();

    ContentModeButtons m_modeButtons;
    std::shared_ptr<GiftPackListView> m_listView;
};

#pragma once

#include "foundation/ui/ContentModeButtons.h"
#include "foundation/ui/JOVTabBaseViewController.h"
#include "platform/core/Timer.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class ScrollView;
} // namespace platform::ui

// The game tab's root: a bar with the content-mode buttons (when the server offers both kinds of
// game) and the search box, a strip of sub-tab titles over a sideways pager of their pages, and, one
// second after it is built, the launch prompts: the privacy consent when due, then the update prompt.
// The sub-tabs are fixed when it is built, from the switches stored then.
class JOVTabGameVC : public JOVTabBaseViewController {
public:
    static constexpr int firstTitleTag = 100;
    static constexpr int mobileModeTag = ContentModeButtons::mobileModeTag;
    static constexpr int h5ModeTag = ContentModeButtons::h5ModeTag;

    std::string className() const override { return "JOVTabGameVC"; }

    std::vector<std::string> topTitleArr;

    void viewDidLoad() override;

    void setMainView();
    void setMainTopTypeView();
    void clickTitleTypeBtn(platform::ui::Button& button);
    void clickTopTitleExchange(platform::ui::Button& button);
    void scrollViewDidEndDecelerating();
    void clickTopBtn(platform::ui::Button& button);
    void clickTopH5SyBtn(platform::ui::Button& button);
    void statuskCenterModelInfoChange(const platform::core::Notification& notice) override;
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }
    void statuskTabBarSelectedIndex(const platform::core::Notification& notice);
    void clickSearchBtn();
    void setAgreeTipsView();
    void setUploadView();

    const std::shared_ptr<platform::ui::ScrollView>& pager() const { return m_scrollView; }
    platform::ui::Button* selectedTitleButton() const { return m_selectBtn; }
    platform::ui::Button* firstTitleButton() const { return m_firstSelectedBtn; }
    platform::ui::Button* selectedModeButton() const { return m_modeButtons.selected(); }
    const std::vector<std::shared_ptr<platform::ui::View>>& pages() const { return m_pages; }
    const std::vector<std::shared_ptr<platform::ui::View>>& indicators() const { return m_lineMutArr; }

private:
    static void styleTitle(platform::ui::Button& button, bool selected);

    std::shared_ptr<platform::ui::ScrollView> m_scrollView;
    std::vector<std::shared_ptr<platform::ui::View>> m_lineMutArr;
    std::vector<std::shared_ptr<platform::ui::Button>> m_titleButtons;
    std::vector<std::shared_ptr<platform::ui::View>> m_pages;
    platform::ui::Button* m_selectBtn { nullptr };
    platform::ui::Button* m_firstSelectedBtn { nullptr };
    ContentModeButtons m_modeButtons;
    std::unique_ptr<platform::core::Timer> m_promptTimer;
    platform::core::NotificationCenter::Observation m_selectedIndexObservation;
};

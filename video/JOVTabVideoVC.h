#pragma once

#include "foundation/ui/JOVTabBaseViewController.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::ui {
class Button;
class ScrollView;
} // namespace platform::ui

class JOVFollowBaseView;
class JOVVideoBaseView;

// The video tab's root, black and full-screen: two pages side by side, the recommend feed ("推荐")
// and the grid of liked videos ("点赞"), switched only by the titles over them, and a button that
// turns the bullet comments of every pager off and on. The feed plays only while it is in view; the
// tab tells the app each time it is shown or hidden, so the window and the tab bar turn dark meanwhile.
// Main thread only.
class JOVTabVideoVC : public JOVTabBaseViewController {
public:
    static constexpr const char* appearNotification = "kTabVideoViewDidAppear";
    static constexpr int firstTitleTag = 100;

    ~JOVTabVideoVC() override;

    std::string className() const override { return "JOVTabVideoVC"; }

    // Made with the screen's view.
    JOVVideoBaseView* videoBaseView() const { return m_videoBaseView.get(); }
    JOVFollowBaseView* followBaseView() const { return m_followBaseView.get(); }
    platform::ui::ScrollView& scrollView() const { return *m_scrollView; }
    platform::ui::Button* selectBtn() const { return m_selectBtn; }
    const std::vector<std::shared_ptr<platform::ui::View>>& lineMutArr() const { return m_lineMutArr; }
    platform::ui::Button& commentsBtn() const { return *m_commentsBtn; }
    // 0 the feed, 1 the liked grid.
    std::int64_t index() const { return m_index; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Light over the black screen, whatever style the window has.
    platform::ui::StatusBarStyle preferredStatusBarStyle() const override { return platform::ui::StatusBarStyle::lightContent; }

    void clickTitleTypeBtn(platform::ui::Button& button);
    // Shows the page of the title, without animation; the title shown already does nothing.
    void clickTopTitleExchange(platform::ui::Button& button);
    // Flips the button and tells every pager: "0" comments off, "1" on.
    void clickCommentsBtn(platform::ui::Button& button);
    void scrollViewDidEndDecelerating();

    // Neither a change of the user record nor of the content mode concerns this screen.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }
    void statuskCenterModelInfoChange(const platform::core::Notification&) override { }

private:
    void setMainView();
    void addTitle(int index, const std::string& title);

    std::shared_ptr<platform::ui::ScrollView> m_scrollView;
    std::shared_ptr<JOVVideoBaseView> m_videoBaseView;
    std::shared_ptr<JOVFollowBaseView> m_followBaseView;
    std::vector<std::shared_ptr<platform::ui::Button>> m_titleButtons;
    std::vector<std::shared_ptr<platform::ui::View>> m_lineMutArr;
    std::shared_ptr<platform::ui::Button> m_commentsBtn;
    platform::ui::Button* m_selectBtn { nullptr };
    std::int64_t m_index { 0 };
};

#pragma once

#include "game/JOVInfomationListModel.h"
#include "platform/core/Timer.h"
#include "platform/ui/CollectionReusableView.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class ImageView;
class Label;
class ScrollView;
} // namespace platform::ui

// The announcement ticker under the banners: a pill with one title at a time that rolls up a line
// every 1.5 s, from the last title on to a copy of the first so that it wraps without a visible
// jump. One announcement stands still; none hides the pill. A drag pauses the rolling until 1.5 s
// after the list comes to rest. A tap on a title is reported with its index; the feed opens it.
//
// The timer belongs to the ticker: a new list stops the old one first, and it stops with the view.
class JOVTabGameBaseGangGaoReusableView : public platform::ui::CollectionReusableView {
public:
    static constexpr double rotateInterval = 1.5;
    static constexpr int firstTitleTag = 1000;

    JOVTabGameBaseGangGaoReusableView();

    std::string className() const override { return "JOVTabGameBaseGangGaoReusableView"; }

    void setTabGameGangGaoReusableViewWithGangGaoArr(std::vector<JOVInfomationListModel> announcements);
    void setBlock(std::function<void(int index)> block) { m_block = std::move(block); }

    void reloadViewWithGangGao();
    // One line on: to the next title, or from the copy back round to the second.
    void changeView();
    void scrollTitleClick(const platform::ui::Label& title) const;

    const platform::ui::View& bottomView() const { return *m_bottomView; }
    const platform::ui::ImageView& imgView() const { return *m_imgView; }
    // Absent when there is nothing to show.
    const std::shared_ptr<platform::ui::ScrollView>& gonggaoScrollView() const { return m_gonggaoScrollView; }
    // Absent with fewer than two announcements.
    const platform::core::Timer* rotateTimer() const { return m_rotateTimer.get(); }
    const std::vector<JOVInfomationListModel>& gonggaoArr() const { return m_gonggaoArr; }
    double bottomViewH() const { return m_bottomViewH; }
    double rotateScrollViewW() const { return m_rotateScrollViewW; }

private:
    std::shared_ptr<platform::ui::Label> makeTitle(const std::string& text, int line, int tag) const;

    std::shared_ptr<platform::ui::View> m_bottomView;
    std::shared_ptr<platform::ui::ImageView> m_imgView;
    std::shared_ptr<platform::ui::ScrollView> m_gonggaoScrollView;
    std::unique_ptr<platform::core::Timer> m_rotateTimer;
    std::vector<JOVInfomationListModel> m_gonggaoArr;
    double m_bottomViewH { 0 };
    double m_rotateScrollViewW { 0 };
    std::function<void(int)> m_block;
};

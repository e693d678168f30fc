#pragma once

#include "home/TitlePagerView.h"

#include <memory>
#include <vector>

namespace platform::ui {
class Button;
}

// The game tab's "排行" page: four rankings ("热门榜", "新游榜", "推荐榜" and "下载榜" or "在玩榜") over
// a pager, one list each, all built, and asking for their first page, with the page. The fourth
// title follows the content mode: at creation from the server's switch "model", afterwards from the
// mode the user picks.
class JOVTabGameRankBaseView : public TitlePagerView {
public:
    explicit JOVTabGameRankBaseView(platform::ui::Rect frame = {});

    std::string className() const override { return "JOVTabGameRankBaseView"; }

    void statuskCenterModelInfoChange(const platform::core::Notification& notice) override;

    const std::vector<std::shared_ptr<platform::ui::View>>& viewMutArr() const { return m_viewMutArr; }
    platform::ui::Button* lastBtn() const { return m_lastBtn; }

private:
    void setMainView();

    std::vector<std::shared_ptr<platform::ui::View>> m_viewMutArr;
    platform::ui::Button* m_lastBtn { nullptr };
};

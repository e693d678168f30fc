#pragma once

#include "home/TitlePagerView.h"
#include "platform/core/NotificationCenter.h"

#include <memory>
#include <vector>

// The game tab's "开服" page: the titles "今日开服", "即将开服" and "已开服" over a pager of today's,
// the upcoming and the opened servers. All three lists are built, and ask for their servers, with
// the page. "kTabBarControllerSelectedIndex" brings back "今日开服"; a content-mode change reloads
// the lists and keeps the title.
class JOVTabGameServerBaseView : public TitlePagerView {
public:
    static constexpr char selectedIndexNotice[] = "kTabBarControllerSelectedIndex";

    explicit JOVTabGameServerBaseView(platform::ui::Rect frame = {});

    std::string className() const override { return "JOVTabGameServerBaseView"; }

    void statuskTabBarSelectedIndex(const platform::core::Notification& notice);

    const std::vector<std::shared_ptr<platform::ui::View>>& viewMutArr() const { return m_viewMutArr; }

private:
    void setMainView();

    std::vector<std::shared_ptr<platform::ui::View>> m_viewMutArr;
    platform::core::NotificationCenter::Observation m_selectedIndexObservation;
};

#pragma once

#include "home/JOVSlideScrollModel.h"
#include "platform/ui/CollectionReusableView.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class BannerCarousel;
}

// The banner carousel over the feed: one page per banner as wide as the screen, moving on every two
// seconds and going round when there are several; one grey page when there is none. A tap on a
// banner is reported with its index; the feed decides what it opens.
class JOVTabGameSliderReusableView : public platform::ui::CollectionReusableView {
public:
    static constexpr double autoScrollInterval = 2.0;

    JOVTabGameSliderReusableView();

    std::string className() const override { return "JOVTabGameSliderReusableView"; }

    void setTabGameSliderReusableViewWithArr(std::vector<JOVSlideScrollModel> banners);
    void setBlock(std::function<void(int index)> block) { m_block = std::move(block); }

    const std::shared_ptr<platform::ui::BannerCarousel>& pagerView() const { return m_pagerView; }
    const std::vector<JOVSlideScrollModel>& dataArr() const { return m_dataArr; }

private:
    void setPagerView();
    std::shared_ptr<platform::ui::View> pageForIndex(int index, std::shared_ptr<platform::ui::View> reusable) const;
    void didSelectPage(int index) const;

    std::shared_ptr<platform::ui::BannerCarousel> m_pagerView;
    std::vector<JOVSlideScrollModel> m_dataArr;
    std::function<void(int)> m_block;
};

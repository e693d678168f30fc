/*
 * Shows a carousel of banner pictures and reports taps on them.
 * setTabGameSliderReusableViewWithArr replaces m_dataArr and then has setPagerView reload the
 * carousel, whose closures read page count, pictures and tap targets from that same vector. The
 * vector must therefore be in place before the reload.
 */
#include "home/JOVTabGameSliderReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "home/JOVSlideScrollViewCell.h"
#include "platform/core/Device.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/ImageView.h"

using namespace platform::ui;
using namespace design;

JOVTabGameSliderReusableView::JOVTabGameSliderReusableView()
{
    setBackgroundColor(Color::white(0.7));
    m_pagerView = View::make<BannerCarousel>();
    m_pagerView->setBackgroundColor(Color::clear());
    // An empty list still counts as one page, so the carousel shows a grey placeholder instead of
    // nothing.
    m_pagerView->numberOfPages = [this] { return std::max<int>(1, static_cast<int>(m_dataArr.size())); };
    m_pagerView->pageForIndex = [this](int index, std::shared_ptr<View> reusable) { return pageForIndex(index, std::move(reusable)); };
    m_pagerView->onTapPage = [this](int index) { didSelectPage(index); };
    contentView().addSubview(m_pagerView);
    m_pagerView->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top(), h(10)).bottom(parent().bottom(), -h(10));
}

void JOVTabGameSliderReusableView::setTabGameSliderReusableViewWithArr(std::vector<JOVSlideScrollModel> banners)
{
    m_dataArr = std::move(banners);
    setPagerView();
}

// Each page is as wide as the screen, centred on the carousel, so it reaches 30 px past the
// carousel on each side; its picture is inset by the same 30 px.
void JOVTabGameSliderReusableView::setPagerView()
{
    // A single banner, or the placeholder, does not loop, as there is no other page to go to.
    m_pagerView->setLoops(m_dataArr.size() > 1);
    m_pagerView->setAutoScrollInterval(autoScrollInterval);
    m_pagerView->reloadData();
    const double screenWidth = platform::core::Device::current().profile().screenWidth;
    // The height takes off the same h(10) at top and bottom as the carousel's anchors, leaving
    // h(480) of h(500).
    m_pagerView->setPageSize({ screenWidth, h(500) - 2 * h(10) });
    m_pagerView->setPageSpacing(w(30));
}

std::shared_ptr<View> JOVTabGameSliderReusableView::pageForIndex(int index, std::shared_ptr<View> reusable) const
{
    // The cast gives null both when there is no page to reuse and when it is of another type;
    // either way a new one is made.
    auto page = std::dynamic_pointer_cast<JOVSlideScrollViewCell>(reusable);
    if (!page)
        page = View::make<JOVSlideScrollViewCell>();
    auto& picture = page->iconImgView();
    picture.setBackgroundColor(hex("#E2E2E2"));
    // The grey page of an empty list loads nothing.
    const bool isBanner = index >= 0 && static_cast<std::size_t>(index) < m_dataArr.size();
    imageViewWebImage(picture, isBanner ? m_dataArr[static_cast<std::size_t>(index)].data : Text(""), hex("#E2E2E2"));
    return page;
}

void JOVTabGameSliderReusableView::didSelectPage(int index) const
{
    // A tap on the placeholder has index 0 with an empty vector, so it fails the range check and
    // never reaches m_block.
    if (index >= 0 && static_cast<std::size_t>(index) < m_dataArr.size() && m_block)
        m_block(index);
}

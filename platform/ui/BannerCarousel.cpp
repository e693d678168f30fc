#include "platform/ui/BannerCarousel.h"

#include "platform/core/Environment.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

BannerCarousel::BannerCarousel(Rect frame)
    : TiledScrollView(frame)
{
    setPagingEnabled(true);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

void BannerCarousel::setLoops(bool loops)
{
    m_loops = loops;
    if (isLoaded())
        reloadData();
}

void BannerCarousel::setAutoScrollInterval(double seconds)
{
    m_interval = std::max(0.0, seconds);
    if (isLoaded())
        restartTimer();
}

Size BannerCarousel::pageSize() const
{
    return m_pageSize.width > 0 && m_pageSize.height > 0 ? m_pageSize : bounds().size;
}

void BannerCarousel::setPageSize(Size size)
{
    m_pageSize = size;
    if (isLoaded())
        reloadData();
}

void BannerCarousel::setPageSpacing(double spacing)
{
    m_spacing = spacing;
    if (isLoaded())
        reloadData();
}

int BannerCarousel::slotCount() const
{
    return isLooping() ? 3 * m_count : m_count;
}

double BannerCarousel::stride() const
{
    return pageSize().width + m_spacing;
}

Size BannerCarousel::pagingSize() const
{
    return { stride(), 0 };
}

Rect BannerCarousel::frameForSlot(int slot) const
{
    const Size page = pageSize();
    return { slot * stride(), (bounds().height() - page.height) / 2, page.width, page.height };
}

Point BannerCarousel::offsetForSlot(int slot) const
{
    return { slot * stride() - contentInset().left, 0 };
}

int BannerCarousel::currentSlot() const
{
    const int slots = slotCount();
    if (slots == 0 || stride() <= 0)
        return 0;
    const int slot = static_cast<int>(std::lround((contentOffset().x + contentInset().left) / stride()));
    return std::clamp(slot, 0, slots - 1);
}

int BannerCarousel::currentIndex() const
{
    return m_count > 0 ? currentSlot() % m_count : 0;
}

void BannerCarousel::placePages()
{
    m_placedFor = bounds().size;
    // Insets centre the first and last pages; negative when pages are wider than the carousel.
    const double side = (bounds().width() - pageSize().width) / 2;
    setContentInset({ 0, side, 0, side });
    const int slots = slotCount();
    setContentSize({ slots > 0 ? slots * stride() - m_spacing : 0, bounds().height() });
}

int BannerCarousel::slotShowing(int index) const
{
    return isLooping() ? m_count + index : index;
}

void BannerCarousel::giveBackEverything()
{
    m_pages.clear([this](std::shared_ptr<View> page) { keepForReuse(std::move(page)); });
}

void BannerCarousel::load()
{
    const int previous = isLoaded() ? currentIndex() : 0;
    m_count = numberOfPages ? std::max(0, numberOfPages()) : 0;
    placePages();
    setContentOffset(offsetForSlot(slotShowing(previous < m_count ? previous : 0)));
    restartTimer();
}

void BannerCarousel::placeContent()
{
    const int index = currentIndex();
    placePages();
    setContentOffset(offsetForSlot(slotShowing(index)));
}

void BannerCarousel::scrollToIndex(int index, bool animated)
{
    if (index < 0 || index >= m_count)
        return;
    setContentOffset(offsetForSlot(slotShowing(index)), animated);
}

void BannerCarousel::recentre()
{
    if (!isLooping())
        return;
    const int slot = currentSlot();
    if (slot < m_count || slot >= 2 * m_count)
        setContentOffset(offsetForSlot(m_count + slot % m_count));
}

void BannerCarousel::tileVisible(const Rect& visible)
{
    std::map<int, Rect> wanted;
    for (int slot = 0; slot < slotCount(); ++slot) {
        if (const Rect frame = frameForSlot(slot); frame.intersects(visible))
            wanted.emplace(slot, frame);
    }
    m_pages.update(
        wanted, [this](std::shared_ptr<View> page) { keepForReuse(std::move(page)); },
        [this](int slot) {
            std::shared_ptr<View> reusable;
            if (!m_reusable.empty()) {
                reusable = std::move(m_reusable.back());
                m_reusable.pop_back();
            }
            auto page = pageForIndex ? pageForIndex(slot % m_count, std::move(reusable)) : nullptr;
            if (page)
                insertSubview(page, 0);
            return page;
        });
}

void BannerCarousel::keepForReuse(std::shared_ptr<View> page)
{
    page->removeFromSuperview();
    m_reusable.push_back(std::move(page));
}

void BannerCarousel::didMoveToWindow()
{
    TiledScrollView::didMoveToWindow();
    if (isLoaded())
        restartTimer();
}

void BannerCarousel::restartTimer()
{
    m_timer.reset();
    // A carousel that no window shows (its tab not chosen, its screen under another) rests: each page
    // it moved on to would load and hold a picture that no one sees.
    if (m_count > 1 && m_interval > 0 && window())
        m_timer = core::Timer::scheduled(m_interval, core::Timer::Repeats::yes, [this] { advance(); });
}

void BannerCarousel::advance()
{
    if (isDragging() || isDecelerating() || m_count <= 1)
        return;
    recentre();
    int next = currentSlot() + 1;
    if (!isLooping() && next >= m_count)
        next = 0;
    setContentOffset(offsetForSlot(next), true);
}

void BannerCarousel::willBeginDragging()
{
    if (m_timer)
        m_timer->setFireDate(core::Timer::distantFuture);
}

void BannerCarousel::didEndDecelerating()
{
    recentre();
    if (m_timer)
        m_timer->setFireDate(core::Environment::current().runLoop->now() + m_interval);
}

void BannerCarousel::didEndScrollingAnimation()
{
    recentre();
}

std::vector<View*> BannerCarousel::visiblePages() const
{
    return m_pages.views();
}

bool BannerCarousel::handleTap(const Touch& touch)
{
    const Window* host = window();
    if (!host || !onTapPage || m_count == 0)
        return false;
    const Point point = host->convertPointToView(touch.locationInWindow, this);
    for (int slot : m_pages.keys()) {
        if (frameForSlot(slot).contains(point)) {
            auto keep = shared_from_this();
            onTapPage(slot % m_count);
            return true;
        }
    }
    return false;
}

std::string BannerCarousel::describe() const
{
    return ScrollView::describe() + " page=" + std::to_string(currentIndex()) + "/" + std::to_string(m_count);
}

} // namespace platform::ui

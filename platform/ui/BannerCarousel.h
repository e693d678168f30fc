#pragma once

#include "platform/core/Timer.h"
#include "platform/ui/ShownViews.h"
#include "platform/ui/TiledScrollView.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

// A horizontal row of pages that pages one at a time, with the current page centred: pages may be
// narrower than the carousel (the neighbours peek in at the sides) or wider (their edges are cut).
// Pages come from a count and a provider that fills a page for an index, given a page that scrolled
// out (or null) to reuse. With looping on and more than one page, the row goes round: after the last
// page comes the first again, by either drag or auto-scroll. Auto-scroll moves on one page every
// interval on the run loop's clock, through a timer the carousel owns; there is no timer with one page
// or fewer, nor while the carousel is in no window, and a drag pauses it until the drag has settled:
// after either a full interval runs again.
//
// The provider and tap closures may hold their owner plainly (see TableView). Main thread only.
class BannerCarousel : public TiledScrollView {
public:
    explicit BannerCarousel(Rect frame = {});

    std::string className() const override { return "BannerCarousel"; }

    std::function<int()> numberOfPages;
    std::function<std::shared_ptr<View>(int index, std::shared_ptr<View> reusable)> pageForIndex;
    // A tap on a page (not on the spacing between pages, nor on a control inside a page).
    std::function<void(int index)> onTapPage;

    bool loops() const { return m_loops; }
    void setLoops(bool loops);
    // Seconds between automatic moves; 0 turns auto-scroll off.
    double autoScrollInterval() const { return m_interval; }
    void setAutoScrollInterval(double seconds);
    // The size of each page; empty means the carousel's own size.
    Size pageSize() const;
    void setPageSize(Size size);
    double pageSpacing() const { return m_spacing; }
    void setPageSpacing(double spacing);

    // reloadData asks the count again, refills the pages and restarts auto-scroll; the current index
    // stays when it is still a page.
    int pageCount() const { return m_count; }
    int currentIndex() const;
    void scrollToIndex(int index, bool animated);
    bool isAutoScrolling() const { return m_timer && m_timer->isValid(); }
    // The page views shown now, left to right.
    std::vector<View*> visiblePages() const;

    bool handleTap(const Touch& touch) override;
    std::string describe() const override;

protected:
    void giveBackEverything() override;
    void load() override;
    void didMoveToWindow() override;
    bool needsPlacing() const override { return bounds().size != m_placedFor; }
    void placeContent() override;
    void tileVisible(const Rect& visible) override;
    void willBeginDragging() override;
    void didEndDecelerating() override;
    void didEndScrollingAnimation() override;
    Size pagingSize() const override;

private:
    int slotCount() const;
    // With looping the row holds three copies of the pages and rests in the middle one.
    bool isLooping() const { return m_loops && m_count > 1; }
    double stride() const;
    Rect frameForSlot(int slot) const;
    Point offsetForSlot(int slot) const;
    int currentSlot() const;
    int slotShowing(int index) const;
    void placePages();
    void recentre();
    void keepForReuse(std::shared_ptr<View> page);
    void restartTimer();
    void advance();

    bool m_loops { true };
    double m_interval { 0 };
    Size m_pageSize;
    double m_spacing { 0 };
    int m_count { 0 };
    Size m_placedFor;
    ShownViews<int, View> m_pages;
    std::vector<std::shared_ptr<View>> m_reusable;
    std::unique_ptr<core::Timer> m_timer;
};

} // namespace platform::ui

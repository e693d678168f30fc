#include "platform/ui/LoadMoreFooter.h"

#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace platform::ui {

namespace {

// The height the content would need to fill the view between its own insets.
double visibleHeight(const ScrollView& scroll, double heldExtent)
{
    const EdgeInsets insets = scroll.contentInset();
    return scroll.bounds().height() - insets.top - (insets.bottom - heldExtent);
}

} // namespace

Rect LoadMoreFooter::frameInScrollView(const ScrollView& scroll) const
{
    const double top = std::max(scroll.contentSize().height, visibleHeight(scroll, heldExtent()));
    return { 0, top, scroll.bounds().width(), frame().height() };
}

double LoadMoreFooter::pullDistanceIn(const ScrollView& scroll) const
{
    const EdgeInsets insets = scroll.contentInset();
    const double restingBottom = std::max(
        scroll.contentSize().height + insets.bottom - heldExtent() - scroll.bounds().height(), -insets.top);
    return scroll.contentOffset().y - restingBottom;
}

double LoadMoreFooter::openExtent(const ScrollView& scroll) const
{
    // Short content leaves a gap above the footer; the held inset covers it too.
    return frame().height() + std::max(0.0, visibleHeight(scroll, 0) - scroll.contentSize().height);
}

void LoadMoreFooter::holdOpen(ScrollView& scroll, double extent, bool reveal)
{
    EdgeInsets insets = scroll.contentInset();
    insets.bottom += extent;
    scroll.setContentInset(insets);
    if (reveal)
        scroll.setContentOffset({ scroll.contentOffset().x, scroll.maximumContentOffset().y });
    else
        scroll.comeBackInside();
}

} // namespace platform::ui

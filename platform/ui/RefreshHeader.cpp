#include "platform/ui/RefreshHeader.h"

#include "platform/ui/ScrollView.h"

namespace platform::ui {

Rect RefreshHeader::frameInScrollView(const ScrollView& scroll) const
{
    const double height = frame().height();
    return { 0, -height, scroll.bounds().width(), height };
}

double RefreshHeader::pullDistanceIn(const ScrollView& scroll) const
{
    const double restingTop = -(scroll.contentInset().top - heldExtent());
    return restingTop - scroll.contentOffset().y;
}

void RefreshHeader::holdOpen(ScrollView& scroll, double extent, bool reveal)
{
    EdgeInsets insets = scroll.contentInset();
    insets.top += extent;
    scroll.setContentInset(insets);
    if (reveal)
        scroll.setContentOffset({ scroll.contentOffset().x, -insets.top });
    else
        scroll.comeBackInside();
}

} // namespace platform::ui

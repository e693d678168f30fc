/*
 * Fills in the frame and the look of an empty overlay; the comments themselves are added by
 * others.
 */
#include "video/QHDanmuView.h"

std::shared_ptr<QHDanmuView> QHDanmuView::initWithFrame(platform::ui::Rect frame)
{
    return std::make_shared<QHDanmuView>(frame);
}

QHDanmuView::QHDanmuView(platform::ui::Rect frame)
    : View(frame)
{
    setBackgroundColor(platform::graphics::Color::clear());
    setClipsToBounds(true);
}

/*
 * Makes the two shared row decorations, adds each to the given cell view and pins it by anchors,
 * so it keeps its place whatever the row's height; each call adds a new view and returns it.
 */
#include "mine/JOVRowParts.h"

#include "foundation/ui/DesignUnits.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"

using namespace platform::ui;
using namespace design;

std::shared_ptr<ImageView> JOVRowParts::addArrow(View& contentView)
{
    auto arrow = View::make<ImageView>();
    arrow->setImage(platform::graphics::Image::named("common_btn_xiala"));
    contentView.addSubview(arrow);
    arrow->anchors().right(parent().right(), -w(30)).centerY(parent().centerY()).width(w(20)).height(h(36));
    return arrow;
}

std::shared_ptr<View> JOVRowParts::addBottomLine(View& contentView)
{
    auto line = View::make();
    line->setBackgroundColor(hex("#F1F1F1"));
    contentView.addSubview(line);
    line->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(3));
    return line;
}

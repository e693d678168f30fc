/*
 * Fixes colour, size and centring in the constructor and leaves the placing to `addTo`, which adds
 * the label to the row first because its anchors refer to the parent.
 */
#include "game/JOVEmptyRowLabel.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"

using namespace platform::ui;
using namespace design;

JOVEmptyRowLabel::JOVEmptyRowLabel(const std::string& text)
{
    labelText(*this, text, hex("#D2D2D2"), whole(w(42)));
    setTextAlignment(platform::graphics::TextAlignment::center);
}

std::shared_ptr<JOVEmptyRowLabel> JOVEmptyRowLabel::addTo(View& contentView, const std::string& text)
{
    auto label = View::make<JOVEmptyRowLabel>(text);
    contentView.addSubview(label);
    label->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(400));
    return label;
}

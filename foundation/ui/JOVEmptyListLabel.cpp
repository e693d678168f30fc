#include "foundation/ui/JOVEmptyListLabel.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"

using namespace platform::ui;
using namespace design;

JOVEmptyListLabel::JOVEmptyListLabel(const std::string& text)
{
    labelText(*this, text, hex("#D2D2D2"), whole(JOVToolClass::sizeWithPX(42)));
    setTextAlignment(platform::graphics::TextAlignment::center);
}

std::shared_ptr<JOVEmptyListLabel> JOVEmptyListLabel::addTo(View& contentView, const std::string& text)
{
    auto label = View::make<JOVEmptyListLabel>(text);
    contentView.addSubview(label);
    label->anchors().top(parent().top(), h(450)).left(parent().left()).right(parent().right()).height(h(50));
    return label;
}

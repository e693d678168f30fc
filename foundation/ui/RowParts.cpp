#include "foundation/ui/RowParts.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace RowParts {

std::shared_ptr<Label> addLabel(View& into, const char* color, int fontPx)
{
    auto label = View::make<Label>();
    labelText(*label, "", hex(color), fontPt(fontPx));
    into.addSubview(label);
    return label;
}

std::shared_ptr<View> addBottomLine(View& contentView)
{
    auto line = View::make();
    line->setBackgroundColor(hex("#F1F1F1"));
    contentView.addSubview(line);
    line->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(3));
    return line;
}

} // namespace RowParts

/*
 * Creates three empty tag labels and chains them from left to right, leaving their texts and
 * widths to the row.
 */
#include "home/GameTagLabels.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace {

// One colour for each label, by position; the array must be as long as Labels.
constexpr const char* gameTagColours[] = { "#FFAB47", "#21A9FF", "#FF6551" };

} // namespace

GameTagLabels::Labels GameTagLabels::addTo(View& host, const std::shared_ptr<View>& name, const std::shared_ptr<View>& icon)
{
    Labels tags;
    for (std::size_t index = 0; index < tags.size(); ++index) {
        auto tag = View::make<Label>();
        labelText(*tag, "", hex("#ffffff"), fontPt(30));
        tag->setTextAlignment(platform::graphics::TextAlignment::center);
        tag->setBackgroundColor(hex(gameTagColours[index]));
        labelRadiusPT(*tag, whole(w(10)));
        host.addSubview(tag);
        auto& anchors = tag->anchors();
        // Only the first tag is tied to the name. Each later one follows its neighbour's right
        // edge, so widening a tag moves those after it; at zero width the tags start 0, 25 and 50
        // design pixels from the name.
        if (index == 0)
            anchors.left(of(name).left());
        else
            anchors.left(of(tags[index - 1]).right(), w(25));
        anchors.bottom(of(icon).bottom(), -h(3)).height(h(44)).width(0);
        tags[index] = tag;
    }
    return tags;
}

#include "foundation/ui/JOVCardOverlay.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVCardOverlay::JOVCardOverlay(Rect frame, int cardWidthPx, int cardHeightPx)
    : JOVBaseView(frame)
{
    setBackgroundColor(JOVToolClass::getColorWithHexString("#000000", 0.6));
    card = View::make();
    viewRadiusPT(*card, whole(h(20)), hex("#ffffff"));
    addSubview(card);
    card->anchors().center(parent()).width(w(cardWidthPx)).height(h(cardHeightPx));
}

void JOVCardOverlay::close()
{
    auto keep = shared_from_this();
    removeFromSuperview();
}

std::shared_ptr<Label> JOVCardOverlay::addCardText(const std::string& text, int fontPx, const std::string& fontName, int topPx, int heightPx)
{
    auto label = View::make<Label>();
    if (fontName.empty())
        labelText(*label, text, hex("#222222"), fontPt(fontPx));
    else
        labelText(*label, text, hex("#222222"), fontPt(fontPx), fontName);
    label->setNumberOfLines(0);
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    card->addSubview(label);
    label->anchors().left(parent().left(), w(60)).right(parent().right(), -w(60)).top(parent().top(), h(topPx)).height(h(heightPx));
    return label;
}

std::shared_ptr<Button> JOVCardOverlay::addCardButton(const std::string& title, const char* colorHex)
{
    auto button = View::make<Button>();
    buttonTitle(*button, title, fontPt(42), hex(colorHex));
    card->addSubview(button);
    return button;
}

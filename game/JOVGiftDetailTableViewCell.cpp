/*
 * Makes the label for a section's text on first use, with a height of zero that its user must
 * replace before the text can show.
 */
#include "game/JOVGiftDetailTableViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

Label& JOVGiftDetailTableViewCell::contentLab()
{
    if (!m_contentLab) {
        m_contentLab = View::make<Label>();
        labelText(*m_contentLab, "", hex("#666666"), whole(w(36)));
        // Zero lifts the limit on lines, so long text wraps.
        m_contentLab->setNumberOfLines(0);
        contentView().addSubview(m_contentLab);
        m_contentLab->anchors().left(parent().left(), w(80)).right(parent().right(), -w(50)).top(parent().top()).height(0);
    }
    return *m_contentLab;
}

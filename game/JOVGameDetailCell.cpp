/*
 * Creates each of its two labels when first asked for and keeps it, so a row that shows only one
 * never builds the other.
 */
#include "game/JOVGameDetailCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "game/JOVEmptyRowLabel.h"
#include "platform/ui/Anchors.h"

using namespace platform::ui;
using namespace design;

Label& JOVGameDetailCell::contentLab()
{
    if (!m_contentLab) {
        m_contentLab = View::make<Label>();
        labelText(*m_contentLab, "", hex("#000000"), whole(w(46)));
        m_contentLab->setNumberOfLines(0);
        contentView().addSubview(m_contentLab);
        // Starts with no height, so the introduction takes no room until the page has measured it
        // and set one.
        m_contentLab->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top()).height(0);
    }
    return *m_contentLab;
}

Label& JOVGameDetailCell::emptyLab()
{
    if (!m_emptyLab)
        m_emptyLab = JOVEmptyRowLabel::addTo(contentView(), "~暂无简介~");
    return *m_emptyLab;
}

/*
 * Builds the label and the bottom rule once, in the constructor, because the accessors dereference
 * both without a check. Text, text colour and the rule's visibility are set from outside for each
 * row.
 */
#include "home/JOVSearchCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVSearchCell::JOVSearchCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
    m_titleLab = View::make<Label>();
    labelText(*m_titleLab, "", hex("#222222"), fontPt(45));
    m_titleLab->setNumberOfLines(1);
    contentView().addSubview(m_titleLab);
    m_titleLab->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top()).bottom(parent().bottom());

    m_lineView = View::make();
    m_lineView->setBackgroundColor(hex("#EDEEEF"));
    // Added after the label, which reaches the same bottom edge, so the rule is drawn on top.
    contentView().addSubview(m_lineView);
    m_lineView->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(3));
}

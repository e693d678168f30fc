/*
 * Draws one category name with a marker strip at its left edge. The constructor fixes the layout,
 * and setName supplies the text and all colours that depend on the highlight.
 */
#include "home/JOVTabHomeCategoryLeftCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVTabHomeCategoryLeftCell::JOVTabHomeCategoryLeftCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
    m_leftView = View::make();
    contentView().addSubview(m_leftView);
    m_leftView->anchors().left(parent().left()).centerY(parent().centerY()).width(w(8)).height(h(42));

    m_nameLab = View::make<Label>();
    labelText(*m_nameLab, "", hex("#222222"), fontPt(38), "Helvetica-Bold");
    m_nameLab->setTextAlignment(platform::graphics::TextAlignment::center);
    contentView().addSubview(m_nameLab);
    m_nameLab->anchors().left(of(m_leftView).right()).right(parent().right()).top(parent().top()).bottom(parent().bottom());
}

// Sets each colour for both states, because a reused row may still carry the other one. The marker
// turns clear but keeps its 8-unit width, so the name anchored to its right edge does not shift.
void JOVTabHomeCategoryLeftCell::setName(const std::string& name, bool highlighted)
{
    setBackgroundColor(highlighted ? hex("#ffffff") : hex("#F1F1F1"));
    contentView().setBackgroundColor(highlighted ? hex("#ffffff") : hex("#F1F1F1"));
    m_leftView->setBackgroundColor(highlighted ? hex("#2089FE") : Color::clear());
    m_nameLab->setTextColor(highlighted ? hex("#2089FE") : hex("#222222"));
    m_nameLab->setText(name);
}

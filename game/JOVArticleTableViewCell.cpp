/*
 * Builds the two labels of an article row on first use, so a row that nobody fills holds neither,
 * and each later call returns the same label. The title is laid out from the category's right
 * edge, which makes the category label the one that has to exist first.
 */
#include "game/JOVArticleTableViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

Label& JOVArticleTableViewCell::category_nameLab()
{
    if (!m_categoryNameLab) {
        m_categoryNameLab = View::make<Label>();
        labelText(*m_categoryNameLab, "", hex("#ffffff"), whole(w(30)));
        m_categoryNameLab->setTextAlignment(platform::graphics::TextAlignment::center);
        labelRadiusPT(*m_categoryNameLab, whole(w(20)));
        contentView().addSubview(m_categoryNameLab);
        m_categoryNameLab->anchors().left(parent().left(), w(54)).centerY(parent().centerY()).width(w(80)).height(h(40));
    }
    return *m_categoryNameLab;
}

Label& JOVArticleTableViewCell::post_titleLab()
{
    if (!m_postTitleLab) {
        // Called for its side effect: the left anchor below dereferences m_categoryNameLab, which
        // is null until this has run.
        category_nameLab();
        m_postTitleLab = View::make<Label>();
        labelText(*m_postTitleLab, "", hex("#333333"), whole(w(40)));
        contentView().addSubview(m_postTitleLab);
        m_postTitleLab->anchors()
            .left(of(m_categoryNameLab).right(), w(30))
            .right(parent().right(), -w(60))
            .centerY(parent().centerY())
            .height(h(44));
    }
    return *m_postTitleLab;
}

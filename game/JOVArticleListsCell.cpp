/*
 * Fills one row with an article's cover, title and time, or with the empty text alone. The views
 * are built on demand in a chain, time after title after cover, because each is placed by the one
 * before it. Both fill methods reset visibility, as a reused row may come from either state.
 */
#include "game/JOVArticleListsCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "game/ArticlePicture.h"
#include "game/JOVEmptyRowLabel.h"
#include "game/JOVInfomationListModel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVArticleListsCell::JOVArticleListsCell(std::string identifier)
    : JOVBaseCell(std::move(identifier))
{
    // The row does not light up when tapped; the list handles the tap itself.
    setSelectionStyle(TableViewCellSelectionStyle::none);
}

void JOVArticleListsCell::setArticleWithModel(const JOVInfomationListModel& model)
{
    emptyLab().setHidden(true);
    ArticlePicture::show(iconImgView(), model.thumbnail);
    titleLab().setText(model.post_title.str());
    timeLab().setText(model.create_time.str());
    iconImgView().setHidden(false);
    titleLab().setHidden(false);
    timeLab().setHidden(false);
}

void JOVArticleListsCell::showEmpty()
{
    emptyLab().setHidden(false);
    // Only parts already built are hidden, so a row that has never shown an article makes nothing
    // but the empty text.
    for (View* part : { static_cast<View*>(m_iconImgView.get()), static_cast<View*>(m_titleLab.get()),
             static_cast<View*>(m_timeLab.get()) }) {
        if (part)
            part->setHidden(true);
    }
}

Label& JOVArticleListsCell::emptyLab()
{
    if (!m_emptyLab)
        m_emptyLab = JOVEmptyRowLabel::addTo(contentView(), "~空空如也~");
    return *m_emptyLab;
}

ImageView& JOVArticleListsCell::iconImgView()
{
    if (!m_iconImgView) {
        m_iconImgView = View::make<ImageView>();
        // The whole picture shows, stretched to the box: a banner's text reaches to its edges.
        m_iconImgView->setBackgroundColor(hex("#F2F2F2"));
        imageViewRadiusPT(*m_iconImgView, whole(w(10)));
        contentView().addSubview(m_iconImgView);
        // Centred in a row of h(216), a cover of h(174) leaves h(21) above and below it.
        m_iconImgView->anchors().left(parent().left(), w(30)).centerY(parent().centerY()).width(w(338)).height(h(174));
    }
    return *m_iconImgView;
}

Label& JOVArticleListsCell::titleLab()
{
    if (!m_titleLab) {
        // The title's anchors dereference the cover, so it has to be built first.
        iconImgView();
        m_titleLab = View::make<Label>();
        labelText(*m_titleLab, "", hex("#333333"), fontPt(40));
        m_titleLab->setNumberOfLines(2);
        contentView().addSubview(m_titleLab);
        // The text starts at w(30) + w(338) + w(20) = w(388) from the row's left edge.
        m_titleLab->anchors().top(of(m_iconImgView).top(), h(10)).left(of(m_iconImgView).right(), w(20)).right(parent().right(), -w(30));
    }
    return *m_titleLab;
}

Label& JOVArticleListsCell::timeLab()
{
    if (!m_timeLab) {
        titleLab();
        m_timeLab = View::make<Label>();
        labelText(*m_timeLab, "", hex("#939393"), fontPt(34));
        contentView().addSubview(m_timeLab);
        // The time stands on the cover's bottom edge, not under the title's text, so it keeps its
        // place whether the title takes one line or two.
        m_timeLab->anchors().left(of(m_titleLab).left()).right(of(m_titleLab).right()).bottom(of(m_iconImgView).bottom()).height(h(30));
    }
    return *m_timeLab;
}

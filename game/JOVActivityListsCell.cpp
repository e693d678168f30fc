/*
 * Fills one timeline row, either with an article or with the empty text. Each getter builds its
 * view on first use and first calls the getter of the view it is anchored to, so parts can be
 * asked for in any order. Since a row is reused, both fill methods set the visibility of whatever
 * the other may have left behind.
 */
#include "game/JOVActivityListsCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "game/ArticlePicture.h"
#include "game/JOVEmptyRowLabel.h"
#include "game/JOVInfomationListModel.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace {

// Shared by the two line pieces, above and below the circle, so that they read as one line.
constexpr char timelineBlue[] = "#2089FE";

} // namespace

JOVActivityListsCell::JOVActivityListsCell(std::string identifier)
    : JOVBaseCell(std::move(identifier))
{
    // A tap leaves no highlight on the card, though the list still opens the article.
    setSelectionStyle(TableViewCellSelectionStyle::none);
}

// Every part is shown again because showEmpty may have hidden it on this same row. Of three
// articles, the first hides the upper line, the middle one hides nothing, and the last hides the
// lower line and the band; a single article hides all three.
void JOVActivityListsCell::setActivityWithModel(const JOVInfomationListModel& model, bool isFirst, bool isLast)
{
    emptyLab().setHidden(true);
    timeLab().setText("发布时间：" + model.create_time.str());
    ArticlePicture::show(iconImgView(), model.thumbnail);
    titleLab().setText(model.post_title.str());
    leftCircleImgView().setHidden(false);
    timeLab().setHidden(false);
    iconImgView().setHidden(false);
    titleLab().setHidden(false);
    horLineView().setHidden(isLast);
    verLine1View().setHidden(isLast);
    verLine2View().setHidden(isFirst);
}

void JOVActivityListsCell::showEmpty()
{
    emptyLab().setHidden(false);
    // The members are read directly, not through the getters, which would build views just to hide
    // them; a part not made yet is null and is skipped. The casts give the braced list the single
    // element type it needs.
    for (View* part : { static_cast<View*>(m_leftCircleImgView.get()), static_cast<View*>(m_timeLab.get()),
             static_cast<View*>(m_iconImgView.get()), static_cast<View*>(m_titleLab.get()), m_horLineView.get(),
             m_verLine1View.get(), m_verLine2View.get() }) {
        if (part)
            part->setHidden(true);
    }
}

Label& JOVActivityListsCell::emptyLab()
{
    if (!m_emptyLab)
        m_emptyLab = JOVEmptyRowLabel::addTo(contentView(), "~空空如也~");
    return *m_emptyLab;
}

ImageView& JOVActivityListsCell::leftCircleImgView()
{
    if (!m_leftCircleImgView) {
        m_leftCircleImgView = View::make<ImageView>();
        m_leftCircleImgView->setImage(platform::graphics::Image::named("information_img_time"));
        // Half of the w(54) side, which rounds the square picture into a circle. Both sides are
        // measured with w so that it stays square.
        imageViewRadiusPT(*m_leftCircleImgView, whole(w(27)));
        contentView().addSubview(m_leftCircleImgView);
        m_leftCircleImgView->anchors().left(parent().left(), w(48)).top(parent().top(), h(40)).width(w(54)).height(w(54));
    }
    return *m_leftCircleImgView;
}

Label& JOVActivityListsCell::timeLab()
{
    if (!m_timeLab) {
        // Called only to make sure the circle exists, since the anchors below dereference it.
        leftCircleImgView();
        m_timeLab = View::make<Label>();
        labelText(*m_timeLab, "", hex("#999999"), fontPt(32));
        contentView().addSubview(m_timeLab);
        m_timeLab->anchors()
            .left(of(m_leftCircleImgView).right(), w(32))
            .centerY(of(m_leftCircleImgView).centerY())
            .right(parent().right(), -w(100))
            .height(h(44));
    }
    return *m_timeLab;
}

ImageView& JOVActivityListsCell::iconImgView()
{
    if (!m_iconImgView) {
        // Builds the time label, and through it the circle, before the picture is hung under it.
        timeLab();
        m_iconImgView = View::make<ImageView>();
        // The whole picture shows, stretched to the box: a banner's text reaches to its edges.
        m_iconImgView->setBackgroundColor(hex("#F2F2F2"));
        imageViewRadiusPT(*m_iconImgView, whole(w(30)));
        contentView().addSubview(m_iconImgView);
        // Taking w and h units as equal, the circle's centre is at 40 + 27 = 67, the time ends at
        // 89, and the picture runs from 119 to 563. The title then starts at 593, with 141 left
        // above the band in a row of 754. A change to one height moves everything under it.
        m_iconImgView->anchors()
            .left(of(m_timeLab).left())
            .top(of(m_timeLab).bottom(), h(30))
            .right(parent().right(), -w(86))
            .height(h(444));
    }
    return *m_iconImgView;
}

Label& JOVActivityListsCell::titleLab()
{
    if (!m_titleLab) {
        // The picture's getter has already built the time label, so both views anchored to below
        // exist.
        iconImgView();
        m_titleLab = View::make<Label>();
        labelText(*m_titleLab, "", hex("#333333"), fontPt(40));
        m_titleLab->setNumberOfLines(2);
        contentView().addSubview(m_titleLab);
        m_titleLab->anchors().top(of(m_iconImgView).bottom(), h(30)).left(of(m_timeLab).left()).right(parent().right(), -w(64));
    }
    return *m_titleLab;
}

View& JOVActivityListsCell::horLineView()
{
    if (!m_horLineView) {
        m_horLineView = View::make();
        m_horLineView->setBackgroundColor(hex("#F9FAFC"));
        contentView().addSubview(m_horLineView);
        m_horLineView->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(20));
    }
    return *m_horLineView;
}

View& JOVActivityListsCell::verLine1View()
{
    if (!m_verLine1View) {
        leftCircleImgView();
        m_verLine1View = View::make();
        m_verLine1View->setBackgroundColor(hex(timelineBlue));
        contentView().addSubview(m_verLine1View);
        // Runs to the row's very bottom, across the band, to meet the upper piece of the next row.
        m_verLine1View->anchors()
            .centerX(of(m_leftCircleImgView).centerX())
            .top(of(m_leftCircleImgView).bottom())
            .bottom(parent().bottom())
            .width(w(3));
    }
    return *m_verLine1View;
}

View& JOVActivityListsCell::verLine2View()
{
    if (!m_verLine2View) {
        leftCircleImgView();
        m_verLine2View = View::make();
        m_verLine2View->setBackgroundColor(hex(timelineBlue));
        contentView().addSubview(m_verLine2View);
        // Covers only the gap between the row's top and the circle, h(40) tall.
        m_verLine2View->anchors()
            .centerX(of(m_leftCircleImgView).centerX())
            .top(parent().top())
            .bottom(of(m_leftCircleImgView).top())
            .width(w(3));
    }
    return *m_verLine2View;
}

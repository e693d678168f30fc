/*
 * Lays out an article row inside a FeedCard and fills it from a record. The constructor builds the
 * views once; each fill then picks either the empty label or the picture, title and date. Because
 * rows are reused, a fill sets the visibility of all four views and resets the picture before
 * asking for a new one.
 */
#include "home/JOVTabGameZiXunBaseViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "game/JOVInfomationListModel.h"
#include "home/FeedCard.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebImage.h"

using namespace platform::ui;
using namespace design;

namespace {

constexpr char articleThumbnailGrey[] = "#E8E8E8";

} // namespace

JOVTabGameZiXunBaseViewCell::JOVTabGameZiXunBaseViewCell()
{
    setBackgroundColor(Color::clear());
    auto card = FeedCard::addCard(contentView());
    m_emptyLab = FeedCard::addEmptyLabel(*card, emptyText);

    m_iconImgView = View::make<ImageView>();
    m_iconImgView->setBackgroundColor(hex(articleThumbnailGrey));
    m_iconImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFill);
    imageViewRadiusPT(*m_iconImgView, whole(w(10)));
    card->addSubview(m_iconImgView);
    m_iconImgView->anchors().left(parent().left(), w(30)).centerY(parent().centerY()).width(w(276)).height(h(142));

    m_postTitleLab = View::make<Label>();
    labelText(*m_postTitleLab, "", hex("#333333"), fontPt(42), "Helvetica-Bold");
    m_postTitleLab->setNumberOfLines(2);
    card->addSubview(m_postTitleLab);
    // The title box is 120 units high and centred on the card; the date is anchored to its bottom
    // right corner, so the two share that box.
    m_postTitleLab->anchors().left(of(m_iconImgView).right(), w(16)).right(parent().right(), -w(10)).centerY(parent().centerY()).height(h(120));

    m_createTimeLab = View::make<Label>();
    labelText(*m_createTimeLab, "", hex("#999999"), fontPt(32));
    m_createTimeLab->setTextAlignment(platform::graphics::TextAlignment::right);
    card->addSubview(m_createTimeLab);
    m_createTimeLab->anchors().right(of(m_postTitleLab).right()).bottom(of(m_postTitleLab).bottom()).width(w(200)).height(h(40));
}

void JOVTabGameZiXunBaseViewCell::setTabGameZiXunBaseViewCellWithModel(const JOVInfomationListModel& model)
{
    // Either field missing is enough to make the row empty. The early return leaves the old texts
    // in place, but their labels are hidden.
    const bool empty = model.post_title.isEmpty() || model.article_id.isEmpty();
    m_emptyLab->setHidden(!empty);
    m_postTitleLab->setHidden(empty);
    m_createTimeLab->setHidden(empty);
    if (empty) {
        m_iconImgView->setHidden(true);
        return;
    }

    // A reused row never shows the picture of the article it showed before: the box is emptied and
    // grey at every fill (a late load of the old picture is called off), as a fresh row's is.
    WebImage::cancel(*m_iconImgView);
    m_iconImgView->setImage(nullptr);
    m_iconImgView->setBackgroundColor(hex(articleThumbnailGrey));
    m_iconImgView->setHidden(false);
    // Without a thumbnail the plain grey box set above stays.
    if (!model.thumbnail.isEmpty())
        imageViewWebImage(*m_iconImgView, model.thumbnail, hex("#E2E2E2"));

    std::string title = model.post_title.str();
    // A title of exactly 24 units is kept whole; one of 30 shows its first 24 and "...", 27 in
    // all.
    if (Utf16Text::length(model.post_title) > titleLimit)
        title = Utf16Text::prefix(model.post_title, titleLimit) + "...";
    // Line spacing needs a paragraph style, so the title is set as attributed text, with the
    // label's font and colour given again in its attributes.
    platform::graphics::TextAttributes attributes;
    attributes.font = m_postTitleLab->font();
    attributes.color = hex("#333333");
    platform::graphics::ParagraphStyle paragraph;
    paragraph.lineSpacing = h(10);
    attributes.paragraph = paragraph;
    m_postTitleLab->setAttributedText(platform::graphics::AttributedString(title, attributes));

    m_createTimeLab->setText(model.create_time.str());
}

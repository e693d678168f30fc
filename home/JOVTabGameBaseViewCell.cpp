/*
 * Lays out its single picture once, then only swaps the image for each advert, so a reused cell
 * keeps its views.
 */
#include "home/JOVTabGameBaseViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "home/FeedCard.h"
#include "home/JOVSlideScrollModel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"

using namespace platform::ui;
using namespace design;

JOVTabGameBaseViewCell::JOVTabGameBaseViewCell()
{
    setBackgroundColor(Color::clear());
    auto strip = FeedCard::addCard(contentView());

    m_advImgView = View::make<ImageView>();
    m_advImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFill);
    imageViewRadiusPT(*m_advImgView, whole(w(15)));
    strip->addSubview(m_advImgView);
    // The feed gives this row h(380), so the picture leaves about 24 design units of it free.
    m_advImgView->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).centerY(parent().centerY()).height(h(356));
}

void JOVTabGameBaseViewCell::setTabGameBaseViewCellWithModel(const JOVSlideScrollModel& model)
{
    // An advert with empty data never gets here from the feed: withAdvert() leaves it out.
    imageViewWebImage(*m_advImgView, model.data, hex("#E2E2E2"));
}

/*
 * Rounds and clips the page in the constructor but makes the picture view only when iconImgView is
 * first called. Later calls return that same view, so a reused page doesn't gather a second one.
 */
#include "home/JOVSlideScrollViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"

using namespace platform::ui;
using namespace design;

JOVSlideScrollViewCell::JOVSlideScrollViewCell()
{
    contentView().layer().cornerRadius = w(30);
    contentView().setClipsToBounds(true);
}

ImageView& JOVSlideScrollViewCell::iconImgView()
{
    if (!m_iconImgView) {
        m_iconImgView = View::make<ImageView>();
        m_iconImgView->layer().cornerRadius = w(16);
        // An aspect-fill picture can be larger than its view; clipping cuts it to the rounded
        // frame.
        m_iconImgView->setClipsToBounds(true);
        m_iconImgView->setBackgroundColor(hex("#E2E2E2"));
        m_iconImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFill);
        contentView().addSubview(m_iconImgView);
        m_iconImgView->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top()).bottom(parent().bottom());
    }
    return *m_iconImgView;
}

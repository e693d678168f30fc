/*
 * Builds a fixed header once, with an icon, a title and a button, and passes taps on the button to
 * the block its owner has set. There is nothing to fill in on reuse except that block.
 */
#include "home/JOVTabGameBaseZiXunReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "home/FeedCard.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVTabGameBaseZiXunReusableView::JOVTabGameBaseZiXunReusableView()
{
    setBackgroundColor(Color::clear());
    auto card = FeedCard::addCard(contentView(), h(3));
    roundCorners(*card, w(20), platform::graphics::CornerMask::top());

    auto icon = View::make<ImageView>();
    icon->setImage(platform::graphics::Image::named("my_list_ico_announcement"));
    contentView().addSubview(icon);
    icon->anchors().left(parent().left(), w(58)).top(parent().top(), h(40)).width(w(49)).height(h(46));

    auto title = View::make<Label>();
    labelText(*title, "活动公告", hex("#333333"), fontPt(48), "Helvetica-Bold");
    contentView().addSubview(title);
    // Title, button and arrow all centre on the icon, so moving the icon moves the whole row.
    title->anchors().left(of(icon).right(), w(24)).centerY(of(icon).centerY()).width(w(300)).height(h(50));

    auto more = View::make<Button>();
    buttonTitle(*more, "更多", fontPt(40), hex("#999999"));
    more->addAction([this] { clickMoreBtn(); });
    contentView().addSubview(more);
    more->anchors().right(parent().right(), -w(30)).centerY(of(icon).centerY()).width(w(164)).height(h(50));

    // Inside the button's right end; it takes no touches, so a tap on it is the button's.
    auto arrow = View::make<ImageView>();
    arrow->setImage(platform::graphics::Image::named("my_list_btn_more"));
    contentView().addSubview(arrow);
    // The arrow covers 50 to 70 design units from the right edge, and the button 30 to 194, so it
    // lies wholly within the button.
    arrow->anchors().right(parent().right(), -w(50)).centerY(of(icon).centerY()).width(w(20)).height(h(35));
}

// Calling an empty std::function throws, so a tap before setBlock() has to be caught here.
void JOVTabGameBaseZiXunReusableView::clickMoreBtn() const
{
    if (m_block)
        m_block();
}
